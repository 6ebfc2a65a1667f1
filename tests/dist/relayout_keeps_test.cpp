// What laying a folder out again keeps: every table that is there with its
// rows (only a missing one is made), every row of a table a user gave a
// second name (the table gets one name of its own again), and no write
// right for others on anything, whatever the file mask of its maker. The
// tests with users run as root (to lay the folder out for a group and to
// become the users); skipped otherwise.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "platform/dbf/dbf.h"
#include "platform/sys/paths.h"
#include "layout_runs.h"
#include "pupils_folder.h"
#include "station_folder.h"
#include "station_user.h"
#include "table_rows.h"

namespace fs = std::filesystem;
using namespace velmora;
using testutil::StationUser;
using velmora::testing::Outcome;
using velmora::testing::rowsOf;

namespace {

// layout.sh run again on `station`'s folder with `options`, from a build
// folder that holds the layout's own tools alone (no program is copied in).
Outcome layOutAgain(const velmora::testing::StationFolder& station, const std::vector<std::string>& options = {}) {
  std::vector<std::string> words{"bash", std::string(VELMORA_SOURCE_DIR) + "/dist/layout.sh"};
  words.insert(words.end(), options.begin(), options.end());
  words.insert(words.end(), {velmora::testing::toolsOnlyBuild(station.root).string(), station.folder.string()});
  return velmora::testing::runCommand(words);
}

bool addRow(const fs::path& table) {
  dbf::Engine e;
  dbf::Table* t = e.open(sys::Path(table).text(), "", true);
  return t && t->appendRecord([](dbf::Table&) { return true; }) && t->commit();
}

// Every table the layout makes, below the folder, and the rows it makes it
// with.
struct Made {
  const char* path;
  int rows;
};
const Made kTables[] = {{"WRK/TPTL.dbf", 1},  {"WRK/GRP.dbf", 0},   {"WRK/STD.dbf", 0}, {"WRK/TSTDAY.dbf", 0},
                        {"WRK/test1.dbf", 0}, {"WRK/test2.dbf", 0}, {"std.dvr", 0},     {"tst.dvr", 0}};

// One table removed (a teacher clearing the answers), the others holding
// rows: laid out again, the removed one is made and every other keeps its
// rows, each table on its own.
TEST(RelayoutKeeps, OnlyAMissingTableIsMadeAndEveryOtherKeepsItsRows) {
  ::umask(022);
  velmora::testing::StationFolder station({}, /*example=*/false);
  ASSERT_TRUE(station.laidOut);
  for (const Made& removed : kTables) {
    SCOPED_TRACE(std::string("without ") + removed.path);
    std::map<std::string, int> before;
    for (const Made& t : kTables) {
      ASSERT_TRUE(addRow(station.folder / t.path) && addRow(station.folder / t.path)) << t.path;
      before[t.path] = rowsOf(station.folder / t.path);
    }
    ASSERT_TRUE(fs::remove(station.folder / removed.path));
    const Outcome o = layOutAgain(station);
    ASSERT_EQ(o.status, 0) << o.output;
    for (const Made& t : kTables)
      EXPECT_EQ(rowsOf(station.folder / t.path), t.path == removed.path ? t.rows : before[t.path]) << t.path;
  }
}

struct Entry {
  ino_t inode = 0;
  nlink_t names = 0;
  uid_t owner = 0;
  gid_t group = 0;
  mode_t mode = 0;
};
Entry entryOf(const fs::path& p) {
  struct stat st {};
  if (::lstat(p.c_str(), &st) != 0) return {};
  return {st.st_ino, st.st_nlink, st.st_uid, st.st_gid, st.st_mode & 07777};
}

std::string failed(bool ok, const std::string& what) { return ok ? "" : what + ": " + std::strerror(errno) + "; "; }

// A pupil links the day's attempts, the results of runs and 5.1's runs into
// his own 0700 home (what he may write he may link where a user may link
// only that). Root's layout gives each table one name of its own again,
// keeping every byte, its owner, group and mode, names what it did and
// ends with status 0; the pupil's names keep the old copies.
TEST(RelayoutKeeps, ATableWithASecondNameGetsOneNameOfItsOwnAndKeepsEveryRow) {
  if (!testutil::runningAsRoot()) GTEST_SKIP() << "needs root to lay the folder out for a group and to become a pupil";
  velmora::testing::PupilsFolder pupils(4311);
  ASSERT_TRUE(pupils.ready);
  const fs::path home = pupils.homeOf(pupils.pupil);
  const char* tables[] = {"WRK/TSTDAY.dbf", "WRK/test1.dbf", "std.dvr"};
  std::map<std::string, std::string> bytes;
  std::map<std::string, Entry> before;
  for (const char* t : tables) {
    const fs::path at = pupils.folder / t;
    ASSERT_TRUE(addRow(at) && addRow(at)) << t;
    bytes[t] = testutil::diskFileBytes(at);
    before[t] = entryOf(at);
  }
  ASSERT_EQ(pupils.as(pupils.pupil,
                      [&] {
                        std::string report;
                        int n = 0;
                        for (const char* t : tables)
                          report += failed(::link((pupils.folder / t).c_str(), (home / (".t" + std::to_string(++n))).c_str()) == 0,
                                           std::string("linking ") + t);
                        return report;
                      }),
            "");
  for (const char* t : tables) ASSERT_EQ(entryOf(pupils.folder / t).names, 2u) << t;
  const Outcome o = layOutAgain(pupils.station, {"--group", std::to_string(pupils.pupil.stations), "--authors",
                                                 std::to_string(pupils.author.authors)});
  EXPECT_EQ(o.status, 0) << o.output;
  int n = 0;
  for (const char* t : tables) {
    SCOPED_TRACE(t);
    const fs::path at = pupils.folder / t;
    const Entry now = entryOf(at), was = before[t];
    EXPECT_NE(o.output.find(at.string()), std::string::npos) << "not named in:\n" << o.output;
    EXPECT_EQ(now.names, 1u);
    EXPECT_NE(now.inode, was.inode);
    EXPECT_EQ(now.owner, was.owner);
    EXPECT_EQ(now.group, was.group);
    EXPECT_EQ(now.mode, was.mode);
    EXPECT_EQ(testutil::diskFileBytes(at), bytes[t]);
    EXPECT_EQ(rowsOf(at), 2);
    // The pupil's name keeps the old file, now of that one name.
    const fs::path his = home / (".t" + std::to_string(++n));
    EXPECT_EQ(entryOf(his).inode, was.inode);
    EXPECT_EQ(entryOf(his).names, 1u);
  }
}

// Every entry below `folder` that others may write (links left out: their
// mode means nothing), one a line.
std::string writableByOthers(const fs::path& folder) {
  std::string found;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(folder)) {
    struct stat st {};
    if (::lstat(e.path().c_str(), &st) == 0 && !S_ISLNK(st.st_mode) && (st.st_mode & S_IWOTH))
      found += e.path().string() + "\n";
  }
  return found;
}

class RelayoutWithMask : public ::testing::TestWithParam<bool> {};

// An author whose file mask is 000 makes a project's folder, its media and
// a test: writable by all. Root's layout, with and without a group of
// authors, leaves nothing in the folder writable by others.
TEST_P(RelayoutWithMask, NothingIsLeftWritableByOthers) {
  if (!testutil::runningAsRoot()) GTEST_SKIP() << "needs root to lay the folder out for a group and to become an author";
  const bool withAuthors = GetParam();
  velmora::testing::PupilsFolder pupils(withAuthors ? 4321 : 4331);
  ASSERT_TRUE(pupils.ready);
  const fs::path folder = pupils.folder;
  std::vector<std::string> options = {"--group", std::to_string(pupils.author.stations)};
  if (withAuthors) {
    options.insert(options.end(), {"--authors", std::to_string(pupils.author.authors)});
  } else {
    // Every station's user is an author: the folder laid out so.
    ASSERT_EQ(layOutAgain(pupils.station, options).status, 0);
  }
  ASSERT_EQ(pupils.as(pupils.author,
                      [&] {
                        ::umask(0);
                        const auto file = [](const fs::path& p) {
                          const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
                          return fd >= 0 && ::close(fd) == 0;
                        };
                        return failed(::mkdir((folder / "PROJECT" / "R3").c_str(), 0777) == 0 &&
                                          ::mkdir((folder / "PROJECT" / "R3" / "media").c_str(), 0777) == 0 &&
                                          file(folder / "PROJECT" / "R3" / "media" / "a.png") &&
                                          file(folder / "PROJECT" / "R3" / "R3.rtf") && file(folder / "TESTS" / "R3.vrd"),
                                      "the author's files");
                      }),
            "");
  ASSERT_NE(writableByOthers(folder), "");
  const Outcome o = layOutAgain(pupils.station, options);
  EXPECT_EQ(o.status, 0) << o.output;
  EXPECT_EQ(writableByOthers(folder), "");
}

INSTANTIATE_TEST_SUITE_P(Layouts, RelayoutWithMask, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "WithAuthors" : "StationsAlone"; });

}  // namespace
