// velmora_rights FOLDER GROUP [AUTHORS]: gives a laid-out program folder the
// rights of an installation whose stations' users are the members of GROUP,
// and among them its authors the members of AUTHORS (group names or numbers;
// without AUTHORS every station's user is one); run by its administrator
// (root) after the layout. What each entry gets is in folder_rights.h.
//
// Every entry is changed through a descriptor opened without following a
// link, so a link a station's user put anywhere in the folder changes
// nothing outside it; a link itself only changes its group.
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "folder_rights.h"

namespace {

using velmora::layout::Part;

// The names in the folder open at `dir`, "." and ".." left out; an empty
// list when it cannot be listed.
std::vector<std::string> namesIn(int dir, bool* listed = nullptr) {
  std::vector<std::string> names;
  DIR* d = ::fdopendir(::dup(dir));
  if (listed) *listed = d != nullptr;
  if (!d) return names;
  while (dirent* e = ::readdir(d))
    if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names.emplace_back(e->d_name);
  ::closedir(d);
  return names;
}

struct Rights {
  velmora::layout::Groups groups;
  std::string failure;  // the first entry that could not be given its rights

  bool fail(const std::string& entry) {
    if (failure.empty()) failure = entry + ": " + std::strerror(errno);
    return false;
  }

  // Owner and group (-1 keeps either) and mode of the entry open at `fd`.
  bool give(int fd, const std::string& entry, const velmora::layout::Rights& r) { return give(fd, entry, r.owner, r.group, r.mode); }
  bool give(int fd, const std::string& entry, uid_t owner, gid_t toGroup, mode_t mode) {
    if (::fchownat(fd, "", owner, toGroup, AT_EMPTY_PATH) != 0) return fail(entry);
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (::chmod(self.c_str(), mode) != 0) return fail(entry);
    return true;
  }

  // Everything in the shared folder open at `dir` (an O_RDONLY descriptor),
  // at `path` below the program folder, folders taken in turn.
  bool shareContents(int dir, const std::string& at, const std::string& path, const Part& part) {
    bool listed = false;
    const std::vector<std::string> names = namesIn(dir, &listed);
    if (!listed) return fail(at);
    bool good = true;
    for (const std::string& name : names) good = shareEntry(dir, name, at + "/" + name, path, part) && good;
    return good;
  }

  // The folder `name` of `dir`, one the layout makes, with all in it.
  bool laidOut(int dir, const std::string& name, const std::string& entry, const std::string& path, const Part& part) {
    const int fd = ::openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return fail(entry);
    bool good = give(fd, entry, velmora::layout::laidOutFolderRights(part));
    good = shareContents(fd, entry, path, part) && good;
    ::close(fd);
    return good;
  }

  bool shareEntry(int dir, const std::string& name, const std::string& entry, const std::string& folder,
                  const Part& part) {
    const std::string path = folder + "/" + name;
    if (const std::optional<Part> own = velmora::layout::laidOutFolder(groups, path))
      return laidOut(dir, name, entry, path, *own);
    struct stat st {};
    if (::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT || fail(entry);
    if (S_ISLNK(st.st_mode))
      return ::fchownat(dir, name.c_str(), static_cast<uid_t>(-1), part.group, AT_SYMLINK_NOFOLLOW) == 0 || fail(entry);
    if (S_ISDIR(st.st_mode)) {
      const int fd = ::openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (fd < 0) return fail(entry);
      bool good = give(fd, entry, velmora::layout::entryRights(part, st));
      good = shareContents(fd, entry, path, part) && good;
      ::close(fd);
      return good;
    }
    if (!S_ISREG(st.st_mode)) return true;  // nothing the program writes
    const int fd = ::openat(dir, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return fail(entry);
    const bool good =
        give(fd, entry, velmora::layout::entryRights(velmora::layout::partOfFile(groups, part, folder, name), st));
    ::close(fd);
    return good;
  }

  bool topFile(int top, const std::string& name, const std::string& entry) {
    const int fd = ::openat(top, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return fail(entry);
    struct stat st {};
    bool good = ::fstat(fd, &st) == 0 || fail(entry);
    if (good && S_ISREG(st.st_mode)) good = give(fd, entry, velmora::layout::topFileRights(groups, name, st.st_mode));
    ::close(fd);
    return good;
  }

  bool apply(const std::string& folder) {
    const int top = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (top < 0) return fail(folder);
    bool good = give(top, folder, velmora::layout::programFolderRights(groups));
    for (const std::string& name : namesIn(top)) {
      const std::string entry = folder + "/" + name;
      if (const std::optional<Part> part = velmora::layout::laidOutFolder(groups, name))
        good = laidOut(top, name, entry, name, *part) && good;
      else
        good = topFile(top, name, entry) && good;
    }
    ::close(top);
    return good;
  }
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
  Rights rights{};
  for (int i = 2; i < argc; ++i)
    if (!groupOf(argv[i], i == 2 ? rights.groups.stations : rights.groups.authors)) {
      std::fprintf(stderr, "velmora_rights: no group %s\n", argv[i]);
      return 2;
    }
  if (argc == 3) rights.groups.authors = rights.groups.stations;
  if (!rights.apply(argv[1])) {
    std::fprintf(stderr, "velmora_rights: %s\n", rights.failure.c_str());
    return 1;
  }
  return 0;
}
