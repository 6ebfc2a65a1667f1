// The start-up road without windows: state and folders, the trim of the
// per-day table (done, skipped when another station holds it or it is
// missing) and the page-view values of the registry store.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "edition61/frame/startup.h"
#include "edition61/frame/work_tables.h"
#include "platform/dbf/station.h"
#include "platform/sys/registry.h"

namespace fs = std::filesystem;
using namespace velmora;
using velmora::frame::WRITEREGISTRYIE;
using namespace velmora::edition61;
using velmora::testing_support::Station;
using velmora::testing_support::TempFolder;

namespace {

// A fixed date passed as today, so which rows the day-table trim keeps does not depend on the
// clock the test runs on.
const text::Date kToday{2024, 5, 20};

// A temporary program folder and the start-up input built from it. The user and computer names
// carry spaces on both sides, so the tests can see start-up trim them.
struct Folder {
  TempFolder dir;
  std::string program() const { return dir.file("Velmora"); }
  StartUpInput input() const {
    return {.programFile = program(), .workingFolder = dir.file("run/VR6"), .screenWidth = 1024,
            .screenHeight = 768, .userName = " ann ", .computerName = " box1 ", .today = kToday};
  }
};

// Appends one row with FIO_ and DATE_ set, then closes alias T so the next call, or another
// engine, opens the file afresh. An ASSERT_TRUE inside a void helper ends only the helper, not the
// test that called it.
void addDay(dbf::Engine& e, const std::string& file, const text::Date& d) {
  dbf::Table* t = e.open(file, "T");
  ASSERT_TRUE(t && t->append());
  t->set("FIO_", "x");
  t->setDate("DATE_", d);
  e.close("T");
}

// Counts rows through a fresh engine. With withDeleted it counts every record, otherwise only the
// visible ones. It gives -1 when the file cannot be opened.
int rowsOf(const std::string& file, bool withDeleted) {
  dbf::Engine e;
  dbf::Table* t = e.open(file, "T");
  return t ? int(withDeleted ? t->recordCount() : t->visibleCount()) : -1;
}

}  // namespace

TEST(StartUp, StateFoldersAndTrim) {
  Folder f;
  ASSERT_TRUE(layOutProgramFolder(f.dir.path.string()));
  // TESTS and DOCUM are removed after the lay-out, so their later presence shows that start-up
  // makes them itself.
  fs::remove_all(f.dir.file("TESTS"));
  fs::remove_all(f.dir.file("DOCUM"));
  fs::create_directories(f.dir.file("run"));
  // Three rows go in: yesterday, today and one with an empty date. Only the row dated kToday is
  // expected to survive the trim.
  const std::string day = f.dir.file("WRK/TSTDAY.dbf");
  {
    dbf::Engine e;
    addDay(e, day, {2024, 5, 19});
    addDay(e, day, kToday);
    addDay(e, day, {});
  }
  // The current folder is moved away first, so the later check proves that start-up changes into
  // the program folder.
  fs::current_path("/");
  dbf::Engine engine;
  StartUpResult r = startUpProgram(engine, f.input());
  EXPECT_EQ(r.st.appFolder, f.dir.path.string());
  EXPECT_EQ(r.st.tempFolder, f.dir.file("run/VR6/"));
  EXPECT_EQ(r.st.userName, "ann");
  // The user name is only trimmed, while the computer name is trimmed and upper-cased (" box1 "
  // becomes "BOX1").
  EXPECT_EQ(r.st.computerName, "BOX1");
  EXPECT_EQ(r.st.screenWidth, 1024);
  for (const char* sub : {"TESTS", "DOCUM", "PROJECT", "run/VR6"}) EXPECT_TRUE(fs::is_directory(f.dir.file(sub))) << sub;
  // The working folder is expected to carry owner-only permissions, with no group or other bits.
  EXPECT_EQ(fs::status(f.dir.file("run/VR6")).permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_EQ(fs::current_path(), f.dir.path) << "the program folder is the current folder";
  EXPECT_TRUE(r.dayTableTrimmed);
  // This count includes deleted records, so 1 means the table was packed, not only marked.
  EXPECT_EQ(rowsOf(day, true), 1) << "only today's row stays, the file holds no deleted rows";
}

TEST(StartUp, TrimSkippedWhenHeldOrMissing) {
  Folder f;
  ASSERT_TRUE(layOutProgramFolder(f.dir.path.string()));
  const std::string day = f.dir.file("WRK/TSTDAY.dbf");
  {
    dbf::Engine e;
    addDay(e, day, {2024, 5, 19});
  }
  {
    // The other station opens the day table shared and calls ready only once it holds it. It
    // returns 1 if the open fails, and join later hands that value back.
    Station other([&](const std::function<void()>& ready) {
      dbf::Engine e;
      if (!e.open(day, "HELD", /*shared=*/true)) return 1;
      ready();
      return 0;
    });
    // Start-up must run only while the other station really holds the table, or the skip would not
    // be tested.
    ASSERT_TRUE(other.waitReady());
    dbf::Engine engine;
    EXPECT_FALSE(startUpProgram(engine, f.input()).dayTableTrimmed);
    EXPECT_EQ(rowsOf(day, true), 1) << "yesterday's row stays until a later start";
    EXPECT_EQ(other.join(), 0);
  }
  // With the file gone, start-up meets the missing-table case and must neither trim nor create it.
  fs::remove(day);
  dbf::Engine engine;
  EXPECT_FALSE(startUpProgram(engine, f.input()).dayTableTrimmed);
  EXPECT_FALSE(fs::exists(day)) << "a missing table is not made";
}

TEST(StartUp, PageViewValuesOnlyUnderAnExistingKey) {
  TempFolder config;
  ::setenv("XDG_CONFIG_HOME", config.path.c_str(), 1);
  // This key is not present at the start, since the test has just pointed the configuration home
  // at an empty folder.
  const std::string key = "Software\\Microsoft\\Internet Explorer\\Main";
  WRITEREGISTRYIE();
  EXPECT_FALSE(sys::registryKeyExists(key)) << "the key is never created";

  // The test makes the key itself with a "no" value. The call then turns that value into "yes" and
  // adds a Play_Animations value that was absent.
  ASSERT_TRUE(sys::registryWrite(key, "Display Inline Images", "no"));
  WRITEREGISTRYIE();
  EXPECT_EQ(sys::registryRead(key, "Display Inline Images"), "yes");
  EXPECT_EQ(sys::registryRead(key, "Play_Animations"), "yes");

  // A value that only begins with "yes" is left as written, not reset to plain "yes".
  ASSERT_TRUE(sys::registryWrite(key, "Play_Animations", "yes, always"));
  WRITEREGISTRYIE();
  EXPECT_EQ(sys::registryRead(key, "Play_Animations"), "yes, always") << "a value beginning with yes stays";
  ::unsetenv("XDG_CONFIG_HOME");
}

TEST(StartUp, MissingWorkTable) {
  Folder f;
  ASSERT_TRUE(layOutProgramFolder(f.dir.path.string()));
  // The user and computer names are empty here because missingWorkTable needs only the folders
  // from the state.
  ProgramState st = makeProgramState(f.program(), f.dir.file("w"), 800, 600, "", "");
  EXPECT_EQ(missingWorkTable(st, {"TPTL", "GRP", "STD", "TSTDAY"}), "");
  // Both the name and the extension change case, so the lookup must match the file whatever its
  // case.
  fs::rename(f.dir.file("WRK/GRP.dbf"), f.dir.file("WRK/grp.DBF"));
  EXPECT_EQ(missingWorkTable(st, {"GRP"}), "") << "found without regard to case";
  fs::remove(f.dir.file("WRK/STD.dbf"));
  // Only STD is removed, so its name, and no other, is what comes back.
  EXPECT_EQ(missingWorkTable(st, {"TPTL", "STD", "TSTDAY"}), "STD");
}
