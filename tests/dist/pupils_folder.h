// A program folder laid out by root for pupils and authors (`--group
// STATIONS --authors AUTHORS`), and its users as a test plays them: a pupil
// (in STATIONS only) and an author (in both), each with a home of his own,
// which is also his runtime folder, for what the programs keep there.
#pragma once
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "station_folder.h"
#include "station_user.h"

namespace velmora::testing {

struct PupilsFolder {
  testutil::StationUser pupil, author;
  StationFolder station;
  std::filesystem::path folder;
  bool ready = false;  // laid out, reachable, the homes made

  // The users' numbers: the pupil's uid, then the stations' group, the
  // author's uid and the authors' group the three numbers after it.
  explicit PupilsFolder(uid_t first)
      : pupil{first, first + 1},
        author{first + 2, first + 1, first + 3},
        station({"--group", std::to_string(first + 1), "--authors", std::to_string(first + 3)}),
        folder(station.folder) {
    if (!station.laidOut || ::chmod(station.root.c_str(), 0755) != 0) return;
    for (const testutil::StationUser& u : {pupil, author}) {
      const std::filesystem::path home = homeOf(u);
      std::filesystem::create_directories(home / "Desktop");
      if (::chown(home.c_str(), u.uid, u.uid) != 0 || ::chown((home / "Desktop").c_str(), u.uid, u.uid) != 0 ||
          ::chmod(home.c_str(), 0700) != 0)
        return;
    }
    ready = true;
  }

  std::filesystem::path homeOf(const testutil::StationUser& u) const {
    return station.root / ("home" + std::to_string(u.uid));
  }

  // The environment a user's session gives his programs.
  std::vector<std::string> environmentOf(const testutil::StationUser& u) const {
    const std::string home = homeOf(u).string();
    return {"HOME=" + home, "XDG_CONFIG_HOME=" + home + "/.config", "XDG_RUNTIME_DIR=" + home};
  }

  // `work` as `user` in his session's environment: "" when it went as it
  // expected.
  std::string as(const testutil::StationUser& user, const std::function<std::string()>& work) const {
    const std::vector<std::string> environment = environmentOf(user);
    return testutil::runAsUser(user, [&] {
      for (const std::string& e : environment) {
        const std::size_t eq = e.find('=');
        ::setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
      }
      return work();
    });
  }
};

}  // namespace velmora::testing
