// velmora_rights FOLDER GROUP: gives a laid-out program folder the rights of
// an installation whose stations' users are the members of GROUP (a group
// name or number); run by its administrator (root) after the layout.
//
//   the folder itself      the administrator's and GROUP's, mode 2755: no
//                          station user may make, remove or replace a file
//                          at its top
//   std.dvr, tst.dvr, Velmora.ini, projectlog.txt, projectlog.html
//                          the administrator's and GROUP's, mode 0664: the
//                          stations write them in place
//   every other file at the top (the programs, the modules, Velmora.png,
//                          installation.cfg): the administrator's, writable
//                          by him alone, readable by the group
//   WRK, DOCUM, TESTS, PROJECT
//                          the administrator's and GROUP's, mode 2775, and
//                          everything in them GROUP's and writable by it
//                          (folders 2770 at least, files 0660 at least)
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
#include <string>
#include <string_view>
#include <vector>

#include "edition51/frame/settings_line.h"
#include "edition51/results/results_tables.h"
#include "edition51/testfiles/test_builder.h"
#include "edition61/builder/builder.h"

namespace {

const std::string_view kStationFiles[] = {velmora::edition51::kRunTableFile, velmora::edition51::kAnswerTableFile,
                                          velmora::edition51::kSettingsFile, velmora::edition61::kBuildLogFile,
                                          velmora::edition51::kBuildLogFile};
const char* const kSharedFolders[] = {"WRK", "DOCUM", "TESTS", "PROJECT"};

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
  uid_t admin;
  gid_t group;
  std::string failure;  // the first entry that could not be given its rights

  bool fail(const std::string& entry) {
    if (failure.empty()) failure = entry + ": " + std::strerror(errno);
    return false;
  }

  // Owner and group (-1 keeps either) and mode of the entry open at `fd`.
  bool give(int fd, const std::string& entry, uid_t owner, gid_t toGroup, mode_t mode) {
    if (::fchownat(fd, "", owner, toGroup, AT_EMPTY_PATH) != 0) return fail(entry);
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (::chmod(self.c_str(), mode) != 0) return fail(entry);
    return true;
  }

  // Everything in the shared folder open at `dir` (an O_RDONLY descriptor),
  // folders taken in turn.
  bool shareContents(int dir, const std::string& at) {
    bool listed = false;
    const std::vector<std::string> names = namesIn(dir, &listed);
    if (!listed) return fail(at);
    bool good = true;
    for (const std::string& name : names) good = shareEntry(dir, name, at + "/" + name) && good;
    return good;
  }

  bool shareEntry(int dir, const std::string& name, const std::string& entry) {
    struct stat st {};
    if (::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT || fail(entry);
    if (S_ISLNK(st.st_mode))
      return ::fchownat(dir, name.c_str(), static_cast<uid_t>(-1), group, AT_SYMLINK_NOFOLLOW) == 0 || fail(entry);
    if (S_ISDIR(st.st_mode)) {
      const int fd = ::openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (fd < 0) return fail(entry);
      bool good = give(fd, entry, static_cast<uid_t>(-1), group, (st.st_mode & 07777) | 02770);
      good = shareContents(fd, entry) && good;
      ::close(fd);
      return good;
    }
    if (!S_ISREG(st.st_mode)) return true;  // nothing the program writes
    const int fd = ::openat(dir, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return fail(entry);
    const bool good = give(fd, entry, static_cast<uid_t>(-1), group, (st.st_mode & 07777) | 0660);
    ::close(fd);
    return good;
  }

  bool topFile(int top, const std::string& name, const std::string& entry, bool stations) {
    const int fd = ::openat(top, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return fail(entry);
    struct stat st {};
    bool good = ::fstat(fd, &st) == 0 || fail(entry);
    if (good && S_ISREG(st.st_mode)) {
      const mode_t mode = stations ? 0664 : ((st.st_mode & 07777 & ~mode_t(022)) | S_IRGRP);
      // Only the files the stations write are given to the group.
      good = give(fd, entry, admin, stations ? group : static_cast<gid_t>(-1), mode);
    }
    ::close(fd);
    return good;
  }

  bool apply(const std::string& folder) {
    const int top = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (top < 0) return fail(folder);
    bool good = ::fchown(top, admin, group) == 0 || fail(folder);
    good = good && (::fchmod(top, 02755) == 0 || fail(folder));
    for (const std::string& name : namesIn(top)) {
      const std::string entry = folder + "/" + name;
      bool shared = false, stations = false;
      for (const char* f : kSharedFolders) shared = shared || name == f;
      for (std::string_view f : kStationFiles) stations = stations || name == f;
      if (shared) {
        const int fd = ::openat(top, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
          good = fail(entry);
          continue;
        }
        good = give(fd, entry, admin, group, 02775) && good;
        good = shareContents(fd, entry) && good;
        ::close(fd);
      } else {
        good = topFile(top, name, entry, stations) && good;
      }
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
  if (argc != 3) {
    std::fprintf(stderr, "usage: velmora_rights FOLDER GROUP\n");
    return 2;
  }
  Rights rights{::geteuid(), 0, {}};
  if (!groupOf(argv[2], rights.group)) {
    std::fprintf(stderr, "velmora_rights: no group %s\n", argv[2]);
    return 2;
  }
  if (!rights.apply(argv[1])) {
    std::fprintf(stderr, "velmora_rights: %s\n", rights.failure.c_str());
    return 1;
  }
  return 0;
}
