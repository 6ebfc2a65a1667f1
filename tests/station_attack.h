// Two station users of one program folder, one attacking the other, as the
// tests play them as root: the folder laid out as the layout lays it out for
// the stations' group (the top root's and closed, the shared folders
// group-writable with the set-group-ID bit), and a private folder of the
// user attacked with files of theirs that a link may lead to.
#pragma once
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "planted_names.h"
#include "station_user.h"

namespace velmora::testutil {

// The attacker and the user attacked, both in the stations' group.
inline constexpr gid_t kAttackStations = 4242;
inline const StationUser kAttacker{4241, kAttackStations}, kAttacked{4243, kAttackStations};

class AttackedFolder {
 public:
  AttackedFolder() {
    std::string t = (std::filesystem::temp_directory_path() / "velmora-attack-XXXXXX").string();
    root_ = ::mkdtemp(t.data());
    ::chmod(root_.c_str(), 0755);
    program = root_ + "/program";
    home = root_ + "/home";
    ::mkdir(program.c_str(), 0755);
    giveTo(program, 0, kAttackStations, 02755);
    for (const char* sub : {"DOCUM", "DOCUM/STD", "DOCUM/TST", "TESTS", "PROJECT", "WRK"}) {
      const std::string folder = program + "/" + sub;
      ::mkdir(folder.c_str(), 0755);
      giveTo(folder, 0, kAttackStations, 02775);
    }
    ::mkdir(home.c_str(), 0700);
    giveTo(home, kAttacked.uid, kAttacked.uid, 0700);
    ::mkdir((home + "/autostart").c_str(), 0700);
    giveTo(home + "/autostart", kAttacked.uid, kAttacked.uid, 0700);
  }
  ~AttackedFolder() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  AttackedFolder(const AttackedFolder&) = delete;
  AttackedFolder& operator=(const AttackedFolder&) = delete;

  // A file of the user attacked in their private folder.
  std::string victimFile(const std::string& name, const std::string& bytes, mode_t mode) const {
    const std::string path = home + "/" + name;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    (void)!::write(fd, bytes.data(), bytes.size());
    ::close(fd);
    giveTo(path, kAttacked.uid, kAttacked.uid, mode);
    return path;
  }
  // A file of root's (the layout's) in the program folder, readable by all.
  void layoutFile(const std::string& below, const std::string& bytes) const {
    const std::string path = program + "/" + below;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    (void)!::write(fd, bytes.data(), bytes.size());
    ::close(fd);
    giveTo(path, 0, kAttackStations, 0644);
  }
  // Plants, as the attacker, a symbolic link at `below` leading to `target`.
  std::string plantLink(const std::string& below, const std::string& target) const {
    const std::string at = program + "/" + below;
    return runAsUser(kAttacker, [&]() -> std::string {
      return ::symlink(target.c_str(), at.c_str()) == 0 ? "" : "the attacker cannot plant " + at;
    });
  }

  std::string program;  // the program folder
  std::string home;     // the private folder of the user attacked (with "autostart/" in it)

 private:
  static void giveTo(const std::string& path, uid_t owner, gid_t group, mode_t mode) {
    (void)!::chown(path.c_str(), owner, group);
    ::chmod(path.c_str(), mode);
  }
  std::string root_;
};

}  // namespace velmora::testutil
