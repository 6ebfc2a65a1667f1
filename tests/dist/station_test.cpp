// A laid-out program folder as a station meets it: copied to a path the
// build never saw, with the build tree out of reach (a private mount
// namespace with a blank file system over it). The programs carry no run
// path into the build tree; the page engine and the sound player load from
// the folder itself; a module that is not the installation's own is refused
// with its file named.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "station_folder.h"

namespace fs = std::filesystem;
using velmora::testing::shellLine;
using velmora::testing::slurp;

namespace {

struct Station : ::testing::Test {
  velmora::testing::StationFolder station;
  const fs::path& root = station.root;
  const fs::path& folder = station.folder;
  void SetUp() override {
    ASSERT_TRUE(station.laidOut);
    fs::copy_file(VELMORA_PROBE, folder / "station_probe");
    fs::copy_file(fs::path(VELMORA_SOURCE_DIR) / "dist" / "example" / "sound.wav", folder / "sound.wav");
  }

  // Runs the probe from the folder with the build tree hidden; its output.
  std::string probe() {
    const fs::path out = root / "probe.txt";
    const std::string cmd = shellLine(velmora::testing::withBuildTreeHidden({(folder / "station_probe").string()})) +
                            " > " + velmora::testing::shellQuoted(out.string()) + " 2>/dev/null";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    return slurp(out);
  }
};

TEST_F(Station, TheFolderCarriesEverythingTheProgramsLoad) {
  for (const char* file : {"Velmora", "Velmora5", "velmora_web_engine.so", "velmora_sound_player.so", "Velmora.png"}) {
    SCOPED_TRACE(file);
    struct stat st {};
    ASSERT_EQ(::lstat((folder / file).c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & (S_IWGRP | S_IWOTH), 0u) << "writable by others than the owner";
  }
  // No run path into the build tree (nor any other but the program's own
  // folder).
  for (const char* program : {"Velmora", "Velmora5"}) {
    SCOPED_TRACE(program);
    const fs::path out = root / "dynamic.txt";
    ASSERT_EQ(std::system(("readelf -d '" + (folder / program).string() + "' > '" + out.string() + "'").c_str()), 0);
    std::istringstream lines(slurp(out));
    for (std::string line; std::getline(lines, line);)
      if (line.find("RPATH") != std::string::npos || line.find("RUNPATH") != std::string::npos)
        EXPECT_NE(line.find("[$ORIGIN]"), std::string::npos) << line;
  }
}

TEST_F(Station, PagesAndSoundsComeFromTheFolderWithTheBuildTreeHidden) {
  const std::string out = probe();
  EXPECT_EQ(out.find("failure"), std::string::npos) << out;
  EXPECT_NE(out.find("page station page\n"), std::string::npos) << out;
  EXPECT_NE(out.find("sound 1\n"), std::string::npos) << out;
}

// A module another user could have changed or planted is refused, named,
// and not passed over for another copy.
TEST_F(Station, AModuleNotTheInstallationsOwnIsRefused) {
  const fs::path engine = folder / "velmora_web_engine.so", sound = folder / "velmora_sound_player.so";
  fs::permissions(engine, fs::perms::group_write, fs::perm_options::add);
  fs::rename(sound, root / "velmora_sound_player.so");
  fs::create_symlink(root / "velmora_sound_player.so", sound);
  const std::string out = probe();
  EXPECT_NE(out.find("failure 5 " + engine.string() + "\n"), std::string::npos) << out;  // writable
  EXPECT_NE(out.find("failure 2 " + sound.string() + "\n"), std::string::npos) << out;   // a link
  EXPECT_NE(out.find("page none\n"), std::string::npos) << out;
  EXPECT_NE(out.find("sound 0\n"), std::string::npos) << out;
}

}  // namespace
