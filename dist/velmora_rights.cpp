// velmora_rights FOLDER GROUP [AUTHORS]: gives a laid-out program folder the
// rights of an installation whose stations' users are the members of GROUP,
// and among them its authors the members of AUTHORS (group names or numbers;
// without AUTHORS every station's user is one); run by its administrator
// (root) after the layout. What each entry gets is in folder_rights.h.
//
// The stations' users may write the shared folders while this runs: rename,
// exchange, link. So every entry is opened once without following a link,
// what it is and its mode are read on that descriptor, and its owner, group
// and mode are changed on that very descriptor, never by name again. What is
// neither a regular file of one name nor a folder (a link, a named pipe, a
// socket, a device, a second name of a file that may be anyone's) is left as
// it is and named. Folders deeper than the programs ever make are not
// entered, and named, so that the walk holds few descriptors however deep a
// tree a user nested.
//
// At the top, once it is root's and no station's user can add to it, what
// the layout does not know there and is not root's alone (a user's file or
// folder, a link; folder_rights.h, atTop) is set aside: moved whole, from
// the top's descriptor, into a folder "set-aside-<time>" of root's that no
// one else may enter, and named. Nothing of a user's then stays where the
// programs or the toolkit under them read or load anything, and nothing is
// lost: the administrator looks at it there.
#include <grp.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "folder_rights.h"
#include "platform/sys/held_folder.h"

namespace {

using velmora::layout::Groups;
using velmora::layout::Part;
using velmora::layout::Rights;
using velmora::sys::Descriptor;
using velmora::sys::EntryKind;
using velmora::sys::HeldFolder;
using velmora::sys::Status;

// Folders below the program folder deeper than this are not entered (the
// programs make two levels: PROJECT/<project>/, DOCUM/STD/).
constexpr int kDeepest = 16;

class Walk {
 public:
  explicit Walk(const Groups& groups) : groups_(groups) {}

  // True when every entry that is to have rights has them.
  bool apply(const std::string& folder) {
    Status opened;
    const HeldFolder top = HeldFolder::openDisk(folder, "", &opened);
    if (!top.ok()) return fail(folder, opened);
    give(top.fd(), folder, velmora::layout::programFolderRights(groups_));
    for (const std::string& name : top.entries()) {
      if (const std::optional<Part> part = velmora::layout::laidOutFolder(groups_, name)) {
        laidOut(top, name, name, *part, 1);
        continue;
      }
      Descriptor entry;
      struct stat st {};
      if (!openEntry(top, name, entry, st)) continue;
      switch (velmora::layout::atTop(name, st)) {
        case velmora::layout::AtTop::Give:
          give(entry.get(), top.pathOf(name), velmora::layout::topFileRights(groups_, name, st.st_mode));
          break;
        case velmora::layout::AtTop::Keep: break;
        case velmora::layout::AtTop::LeaveNamed:
          leftAlone(Status::refusal(top.pathOf(name), velmora::sys::entryKindOf(st.st_mode, st.st_nlink)));
          break;
        case velmora::layout::AtTop::SetAside: setAside(top, name); break;
      }
    }
    return good_;
  }

 private:
  // Moves the entry `name` of the top, whatever it is, into this layout's
  // set-aside folder, made at the first one.
  void setAside(const HeldFolder& top, const std::string& name) {
    if (!aside_.ok()) {
      char stamp[32];
      const std::time_t now = std::time(nullptr);
      std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
      for (int n = 1; n < 100 && !aside_.ok(); ++n) {
        const std::string folder = "set-aside-" + std::string(stamp) + (n > 1 ? "-" + std::to_string(n) : "");
        Status made = top.makeFolder(folder, &aside_);
        if (made && !(made = velmora::sys::setOwnerAndMode(aside_.fd(), 0, 0, 0700))) aside_ = HeldFolder();
        if (!made && made.error != EEXIST) {
          fail(top.pathOf(folder), made);
          return;
        }
      }
      if (!aside_.ok()) {
        fail(top.pathOf(name), Status::systemFailure("no set-aside folder could be made beside it", EEXIST));
        return;
      }
    }
    if (Status moved = top.rename(name, name, &aside_); !moved) {
      fail(top.pathOf(name), moved);
      return;
    }
    std::fprintf(stderr, "velmora_rights: %s: not one of the layout's and not root's alone: set aside in %s\n",
                 top.pathOf(name).c_str(), aside_.pathOf(name).c_str());
  }

  // The folder `name` of `parent`, one the layout makes, at `path` below the
  // program folder, `depth` levels down, with all in it.
  void laidOut(const HeldFolder& parent, const std::string& name, const std::string& path, const Part& part,
               int depth) {
    Status opened;
    const HeldFolder folder = parent.child(name, &opened);
    if (!folder.ok()) {
      if (opened.refusesEntry()) leftAlone(opened);
      else if (opened.error != ENOENT) fail(parent.pathOf(name), opened);
      return;
    }
    give(folder.fd(), parent.pathOf(name), velmora::layout::laidOutFolderRights(part));
    contents(folder, path, part, depth);
  }

  void contents(const HeldFolder& folder, const std::string& path, const Part& part, int depth) {
    for (const std::string& name : folder.entries()) {
      const std::string below = path + "/" + name, shown = folder.pathOf(name);
      if (const std::optional<Part> own = velmora::layout::laidOutFolder(groups_, below)) {
        laidOut(folder, name, below, *own, depth + 1);
        continue;
      }
      Descriptor entry;
      struct stat st {};
      if (!openEntry(folder, name, entry, st)) continue;
      const EntryKind kind = velmora::sys::entryKindOf(st.st_mode, st.st_nlink);
      if (kind == EntryKind::Regular) {
        give(entry.get(), shown,
             velmora::layout::entryRights(velmora::layout::partOfFile(groups_, part, path, name), st));
      } else if (kind != EntryKind::Folder) {
        leftAlone(Status::refusal(shown, kind));
      } else if (depth + 1 > kDeepest) {
        note(shown + " is deeper than " + std::to_string(kDeepest) + " folders");
      } else {
        Status opened;
        const HeldFolder sub = folder.child(name, &opened);
        if (!sub.ok() || !velmora::sys::examine(sub.fd(), st)) {
          // Replaced meanwhile by something else, or gone.
          if (opened.refusesEntry()) leftAlone(opened);
          else if (opened.error != ENOENT) fail(shown, opened);
          continue;
        }
        give(sub.fd(), shown, velmora::layout::entryRights(part, st));
        contents(sub, below, part, depth + 1);
      }
    }
  }

  // Opens the entry `name` itself, no link followed, and reads what it is;
  // false when it is gone or cannot be opened (then told).
  bool openEntry(const HeldFolder& folder, const std::string& name, Descriptor& entry, struct stat& st) {
    Status s = folder.openEntry(name, entry);
    if (s) s = velmora::sys::examine(entry.get(), st);
    if (!s && s.error != ENOENT) fail(folder.pathOf(name), s);
    return s.ok();
  }

  void give(int fd, const std::string& shown, const Rights& r) {
    if (Status s = velmora::sys::setOwnerAndMode(fd, r.owner, r.group, r.mode); !s) fail(shown, s);
  }

  void note(const std::string& what) { std::fprintf(stderr, "velmora_rights: %s: left as it is\n", what.c_str()); }
  void leftAlone(const Status& refused) { note(refused.text); }
  bool fail(const std::string& entry, const Status& s) {
    std::fprintf(stderr, "velmora_rights: %s: %s (%s)\n", entry.c_str(), s.text.c_str(), std::strerror(s.error));
    good_ = false;
    return false;
  }

  Groups groups_;
  HeldFolder aside_;  // this layout's set-aside folder, once made
  bool good_ = true;
};

// A group's number from its name, or the number given.
bool groupOf(const char* text, gid_t& gid) {
  if (const group* g = ::getgrnam(text)) {
    gid = g->gr_gid;
    return true;
  }
  char* end = nullptr;
  errno = 0;
  const unsigned long n = std::strtoul(text, &end, 10);
  if (errno != 0 || end == text || *end != 0) return false;
  gid = static_cast<gid_t>(n);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: velmora_rights FOLDER GROUP [AUTHORS]\n");
    return 2;
  }
  Groups groups;
  for (int i = 2; i < argc; ++i)
    if (!groupOf(argv[i], i == 2 ? groups.stations : groups.authors)) {
      std::fprintf(stderr, "velmora_rights: no group %s\n", argv[i]);
      return 2;
    }
  if (argc == 3) groups.authors = groups.stations;
  return Walk(groups).apply(argv[1]) ? 0 : 1;
}
