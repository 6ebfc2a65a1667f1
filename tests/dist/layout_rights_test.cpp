// The owners, groups and modes a program folder is laid out with for the
// stations' group, with and without a group of authors beside it: laid out
// fresh, then, with files the stations made meanwhile, laid out again. Runs
// as root (to lay the folder out and give files to users); skipped
// otherwise.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/sys/files.h"
#include "station_folder.h"
#include "station_user.h"

namespace fs = std::filesystem;

namespace {

constexpr uid_t kPupil = 4281, kAuthor = 4283;
constexpr gid_t kStations = 4282, kAuthors = 4284;

enum class Owner { Root, Pupil, AuthorsOrMaker };
enum class Group { Root, Stations, Authors };

struct Row {
  const char* path;  // in the program folder; "" for the folder itself
  Owner owner;
  Group group;
  mode_t mode;
  bool planted = false;  // made by a station between the layouts
  mode_t modeStationsAlone = 0;  // when no authors' group is named, if not `mode`
};

// What the layout gives, in words of the table: `Authors` is the stations'
// group when no authors' group is named, and a file a station user made in
// the authors' folders is root's when there is one.
const std::vector<Row> kTable = {
    {"", Owner::Root, Group::Stations, 02755},
#ifdef VELMORA_PROGRAMS_BUILT
    {"Velmora", Owner::Root, Group::Root, 0755},
    {"Velmora5", Owner::Root, Group::Root, 0755},
    {"velmora_web_engine.so", Owner::Root, Group::Root, 0755},
    {"velmora_sound_player.so", Owner::Root, Group::Root, 0755},
#endif
    {"Velmora.png", Owner::Root, Group::Root, 0644},
    {"installation.cfg", Owner::Root, Group::Root, 0644},
    {"std.dvr", Owner::Root, Group::Stations, 0664},
    {"tst.dvr", Owner::Root, Group::Stations, 0664},
    {"Velmora.ini", Owner::Root, Group::Authors, 0664},
    {"projectlog.txt", Owner::Root, Group::Authors, 0664},
    {"projectlog.html", Owner::Root, Group::Authors, 0664},
    {"WRK", Owner::Root, Group::Authors, 02775},
    {"WRK/TPTL.dbf", Owner::Root, Group::Authors, 0664},
    {"WRK/GRP.dbf", Owner::Root, Group::Authors, 0664},
    {"WRK/STD.dbf", Owner::Root, Group::Authors, 0664},
    {"WRK/TSTDAY.dbf", Owner::Root, Group::Stations, 0664},
    {"WRK/test1.dbf", Owner::Root, Group::Stations, 0664},
    {"WRK/test2.dbf", Owner::Root, Group::Stations, 0664},
    {"DOCUM", Owner::Root, Group::Authors, 02775},
    {"DOCUM/prti1.rtf", Owner::Root, Group::Authors, 0664},
    {"DOCUM/prts2.rtf", Owner::Root, Group::Authors, 0664},
    {"DOCUM/STD", Owner::Root, Group::Stations, 02775},
    {"DOCUM/TST", Owner::Root, Group::Stations, 02775},
    {"TESTS", Owner::Root, Group::Authors, 02775},
    {"PROJECT", Owner::Root, Group::Authors, 02775},
    // Made by the stations: a protocol the program made read-only stays so;
    // the group gets the write right the owner has; no set-ID bit stays on a
    // file.
    {"DOCUM/STD/read-only.rtf", Owner::Pupil, Group::Stations, 0444, true},
    {"DOCUM/TST/list.rtf", Owner::Pupil, Group::Stations, 0664, true},
    {"TESTS/authors.vrd", Owner::AuthorsOrMaker, Group::Authors, 0664, true},
    // Readable by the pupils where there are authors, as before otherwise.
    {"TESTS/pupils.vrd", Owner::AuthorsOrMaker, Group::Authors, 0664, true, 0660},
    {"PROJECT/p", Owner::AuthorsOrMaker, Group::Authors, 02775, true},
    {"PROJECT/p/set-id", Owner::AuthorsOrMaker, Group::Authors, 0775, true},
};

// The files and folders the stations make between the layouts, with the
// owner and mode they make them with.
struct Plant {
  const char* path;
  uid_t owner;
  mode_t mode;
  bool folder = false;
};
const Plant kPlants[] = {
    {"DOCUM/STD/read-only.rtf", kPupil, 0444},  {"DOCUM/TST/list.rtf", kPupil, 0644},
    {"TESTS/authors.vrd", kAuthor, 0644},       {"TESTS/pupils.vrd", kPupil, 0600},
    {"PROJECT/p", kAuthor, 0755, true},         {"PROJECT/p/set-id", kAuthor, 04755},
};

struct Layout {
  const char* name;
  bool authors;
};

class LayoutRights : public ::testing::TestWithParam<Layout> {
 protected:
  void SetUp() override {
    if (!velmora::testutil::runningAsRoot()) GTEST_SKIP() << "needs root to lay the folder out";
  }
  std::vector<std::string> options() const {
    std::vector<std::string> o{"--group", std::to_string(kStations)};
    if (GetParam().authors) o.insert(o.end(), {"--authors", std::to_string(kAuthors)});
    return o;
  }
  gid_t gidOf(Group g) const {
    switch (g) {
      case Group::Root: return 0;
      case Group::Stations: return kStations;
      case Group::Authors: return GetParam().authors ? kAuthors : kStations;
    }
    return 0;
  }
  uid_t uidOf(Owner o, const char* path) const {
    switch (o) {
      case Owner::Root: return 0;
      case Owner::Pupil: return kPupil;
      case Owner::AuthorsOrMaker:
        if (GetParam().authors) return 0;
        for (const Plant& p : kPlants)
          if (std::string(p.path) == path) return p.owner;
    }
    return 0;
  }
  // Every row of the table (only those the layout makes when `planted` is
  // false) as the folder holds it.
  void expectTable(const fs::path& folder, bool planted, const std::string& when) const {
    for (const Row& row : kTable) {
      if (row.planted && !planted) continue;
      SCOPED_TRACE(when + ": " + (*row.path ? row.path : "the folder"));
      struct stat st {};
      ASSERT_EQ(::lstat((folder / row.path).c_str(), &st), 0);
      EXPECT_EQ(st.st_uid, uidOf(row.owner, row.path));
      EXPECT_EQ(st.st_gid, gidOf(row.group));
      const mode_t mode = !GetParam().authors && row.modeStationsAlone ? row.modeStationsAlone : row.mode;
      EXPECT_EQ(st.st_mode & 07777, mode) << std::oct << (st.st_mode & 07777);
    }
  }
};

TEST_P(LayoutRights, FreshAndAgainTheFolderHasTheRightsOfTheTable) {
  ::umask(022);
  velmora::testing::StationFolder station(options(), /*example=*/false);
  ASSERT_TRUE(station.laidOut);
  expectTable(station.folder, false, "fresh");
  for (const Plant& p : kPlants) {
    const fs::path at = station.folder / p.path;
    if (p.folder) {
      ASSERT_EQ(::mkdir(at.c_str(), 0700), 0) << p.path;
    } else {
      ASSERT_TRUE(velmora::sys::disk::writeWholeFile(at.string(), "made by a station")) << p.path;
    }
    ASSERT_EQ(::chown(at.c_str(), p.owner, static_cast<gid_t>(-1)), 0) << p.path;
    ASSERT_EQ(::chmod(at.c_str(), p.mode), 0) << p.path;
  }
  std::vector<std::string> again{"bash", std::string(VELMORA_SOURCE_DIR) + "/dist/layout.sh"};
  for (const std::string& o : options()) again.push_back(o);
  again.insert(again.end(), {VELMORA_BINARY_DIR, station.folder.string()});
  ASSERT_EQ(std::system(velmora::testing::shellLine(again).c_str()), 0);
  expectTable(station.folder, true, "again");
}

INSTANTIATE_TEST_SUITE_P(Layouts, LayoutRights,
                         ::testing::Values(Layout{"StationsAlone", false}, Layout{"WithAuthors", true}),
                         [](const ::testing::TestParamInfo<Layout>& info) { return std::string(info.param.name); });

}  // namespace
