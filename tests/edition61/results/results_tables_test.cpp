/*
 * Tests the results layer on real files. It covers the text a run's sections are stored as, how a
 * stored results folder is turned into a path for this machine, and the run rows (TEST1) and
 * answer rows (TEST2) that APPTEST1, APPTEST2 and ENDTEST1 write. The fixture adds a roster table
 * (STD) and a group table (GRP) next to the results tables, so that a run row can carry a
 * student's and a group's identifiers. A second engine opened on the same folder plays another
 * station that holds locks, and failing writes show that a row which never reached the file is
 * reported and not kept.
 */
#include "edition61/results/results_tables.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "platform/text/cp1251.h"
#include "platform/text/literal.h"
#include "core/frame/table_lock.h"
#include "platform/dbf/failing_writes.h"
#include "core/results/fixtures.h"
#include "edition61/results/results_folder.h"

using velmora::results::QuestionRow;
using velmora::results::ResultsSession;
using velmora::results::sectionField;
using velmora::results::TestRun;
using namespace velmora::edition61;
using namespace velmora::text::literals;
namespace dbf = velmora::dbf;
namespace text = velmora::text;

namespace {

// Each section's five fields are joined by ':' and sections by '*'; for example {1,A,2,2,0} and
// {4,B,7,3,12} give "1:A:2:2:0*4:B:7:3:12". No sections gives an empty string.
TEST(SectionField, JoinsChosenSections) {
  EXPECT_EQ(sectionField({{3, "One", 10, 5, 15}}), "3:One:10:5:15");
  EXPECT_EQ(sectionField({{1, "A", 2, 2, 0}, {4, "B", 7, 3, 12}}), "1:A:2:2:0*4:B:7:3:12");
  EXPECT_EQ(sectionField({}), "");
}

// The cases show how a stored path is moved to the program's machine. With a Windows program
// folder, the stored path's prefix is replaced by the program's: "D:\VELMORA\" with "C:\PROG\"
// gives "C:\VELMORA\", and with "\\SRV2\x\" it gives "\\SRV2\VELMORA\". With a Unix program
// folder, a Windows path is rebuilt under the mount point with forward slashes, and blanks around
// it are trimmed. A Unix absolute path is kept, a blank one names the program's folder, and a
// relative one is joined under that folder.
TEST(ResultsFolder, StoredPathsOfBothSystems) {
  struct Case {
    std::string stored, program, mount, expected;
  } cases[] = {
      {"D:\\VELMORA\\", "C:\\PROG\\", "", "C:\\VELMORA\\"},
      {"C:\\VELMORA\\", "C:\\OTHER\\", "", "C:\\VELMORA\\"},
      {"\\\\SRV1\\share\\VR\\", "\\\\SRV2\\share\\VR\\", "", "\\\\SRV2\\share\\VR\\"},
      {"D:\\VELMORA\\", "\\\\SRV2\\x\\", "", "\\\\SRV2\\VELMORA\\"},
      {"  D:\\VELMORA\\ ", "/mnt/share/VELMORA", "/mnt/share", "/mnt/share/VELMORA/"},
      {"\\\\SRV\\share\\VELMORA\\", "/mnt/share/VELMORA", "/mnt/share/", "/mnt/share/VELMORA/"},
      {"D:\\VELMORA", "/opt/VELMORA", "/", "/VELMORA"},
      {"/srv/velmora/", "/opt/velmora", "/", "/srv/velmora/"},
      {"  ", "/opt/velmora/", "/", "/opt/velmora/"},
      {"results", "/opt/velmora", "/", "/opt/velmora/results"},
  };
  // The stored text is streamed so that a failing case can be identified.
  for (const Case& c : cases)
    EXPECT_EQ(CREATEPATHREG(c.stored, c.program, c.mount), c.expected) << c.stored;
  // The prefix is the drive with its colon or the \\server part; a Unix path has none.
  EXPECT_EQ(PREFPATH("D:\\A\\B"), "D:");
  EXPECT_EQ(PREFPATH("\\\\SRV\\A\\B"), "\\\\SRV");
  EXPECT_EQ(PREFPATH("/srv/a"), "");
}

// The stored PATH_PRG read on the disk: blank and relative paths name the
// program's own folder, an administrator's folder is kept, and only a
// folder an older layout stored that is gone since is read as the program's own.
TEST(ResultsFolder, StoredPathsReadOnTheDisk) {
  TempFolder tmp;
  const fs::path prog = tmp.path / "prog", other = tmp.path / "other";
  // Wrk is mixed case on purpose: an existing folder is expected with its own spelling, while a
  // folder that isn't there is expected as WRK.
  fs::create_directories(prog / "Wrk");
  fs::create_directories(other / "WRK");
  // A plain file, so a stored path through it ("file/gone") can't exist.
  std::ofstream(tmp.path / "file") << "x";
  // A link to nothing still counts as something there, so its stored path is kept.
  fs::create_symlink(tmp.path / "nowhere", tmp.path / "dangling");
  const std::string t = tmp.path.string();
  const struct {
    const char* what;
    std::string stored;
    fs::path expected;
  } cases[] = {
      {"blank: the program's own", "", prog / "Wrk"},
      {"blanks alone", "   ", prog / "Wrk"},
      {"relative: under the program's folder", "results", prog / "results" / "WRK"},
      {"an administrator's folder", other.string(), other / "WRK"},
      {"the same with its closing slash", other.string() + "/", other / "WRK"},
      {"an older layout's folder, gone", t + "/gone", prog / "Wrk"},
      {"an older layout's folder under a file", t + "/file/gone", prog / "Wrk"},
      {"a gone folder with its closing slash", t + "/gone/", tmp.path / "gone" / "WRK"},
      {"a gone folder not in normal form", t + "/./gone", tmp.path / "gone" / "WRK"},
      {"a dangling link is something there", t + "/dangling", tmp.path / "dangling" / "WRK"},
      {"a Windows path: on the program's file system", "D:\\VELMORA\\", mountPointOf(prog) / "VELMORA" / "WRK"},
  };
  // Both sides are normalised, so "." parts and closing slashes don't decide a case.
  for (const auto& c : cases)
    EXPECT_EQ(resultsTablesFolder(c.stored, prog).lexically_normal(), c.expected.lexically_normal()) << c.what;
}

// The tables of a folder whose name is not Latin: the engine is given the
// names as program texts.
TEST(ResultsFolder, TablesInAFolderWithACyrillicName) {
  // The folder name is made a file-system path with toUtf8; the engine's last error is streamed if
  // creating or opening fails.
  TempFolder tmp;
  const fs::path folder = tmp.path / text::toUtf8("Результаты"_w);
  fs::create_directories(folder);
  dbf::Engine engine;
  ASSERT_TRUE(createResultsTables(engine, folder)) << engine.lastError();
  EXPECT_TRUE(fs::exists(folder / "test1.dbf"));
  EXPECT_TRUE(openResultsTables(engine, folder)) << engine.lastError();
}

TEST(ResultsFolder, FindsTheTablesFolderWithoutRegardToCase) {
  TempFolder tmp;
  fs::create_directories(tmp.path / "prog" / "Wrk");
  // Given the program's folder as the stored path and an unrelated program folder, the existing
  // Wrk is found though it is looked up without regard to case.
  EXPECT_EQ(resultsTablesFolder((tmp.path / "prog").string(), tmp.path / "elsewhere"),
            tmp.path / "prog" / "Wrk");
  // A subfolder on the same file system shares its parent's mount point.
  EXPECT_EQ(mountPointOf(tmp.path / "prog"), mountPointOf(tmp.path));
}

// Each test gets fresh tables, a two-name roster and one group, so row numbers begin at 1 in every
// test.
class ResultsTables : public ::testing::Test {
 protected:
  TempFolder tmp;
  dbf::Engine engine;
  ResultsSession session{&engine};
  TestRun run = sampleRun(3);

  void SetUp() override {
    ASSERT_TRUE(createResultsTables(engine, tmp.path));
    ASSERT_TRUE(engine.create((tmp.path / "std.dbf").string(),
                              {{"ID_STD", 'C', 12, 0}, {"STD_", 'C', 50, 0}, {"ID_G", 'C', 4, 0}}));
    ASSERT_TRUE(engine.create((tmp.path / "grp.dbf").string(), {{"ID_", 'C', 4, 0}, {"NAME_", 'C', 50, 0}}));
    ASSERT_TRUE(openResultsTables(engine, tmp.path));
    dbf::Table* s = engine.open((tmp.path / "std.dbf").string(), "STD");
    dbf::Table* g = engine.open((tmp.path / "grp.dbf").string(), "GRP");
    ASSERT_TRUE(s && g);
    // The first name only extends the second, so a lookup by name must choose between the two
    // students.
    for (auto [id, name] : {std::pair{"Ив4000000001", "Иванов И.И. (старший)"}, {"Ив4000000002", "Иванов И.И."}}) {
      s->append();
      // Roster texts are stored as program texts, converted from UTF-8.
      s->set("ID_STD", std::string(text::fromUtf8(id)));
      s->set("STD_", text::fromUtf8(name));
    }
    g->append();
    g->set("ID_", "G001");
    g->set("NAME_", text::fromUtf8("Группа 1"));
    // No lock taken while the rosters were filled may stay held into the test's own writes.
    engine.unlockAll();
  }
  dbf::Table& t1() { return *engine.select("TEST1"); }
  dbf::Table& t2() { return *engine.select("TEST2"); }
};

TEST_F(ResultsTables, RunRowHoldsTheStartFields) {
  ASSERT_TRUE(APPTEST1(session, run, true));
  // The first run row of an empty table is record 1.
  EXPECT_EQ(session.runRecord, 1u);
  ASSERT_EQ(t1().visibleCount(), 1u);
  t1().go(1);
  const std::map<std::string, std::string> want = {
      {"ID_STD", text::fromUtf8("Ив4000000001")},  // the first roster name beginning with it
      {"ID_TST", session.runId},
      {"ID_GR", "G001"},
      {"COMP_", "STATION_user"},
      {"DATE_", "20140205"},
      {"FIO_", run.person},
      {"GRUP_", run.group},
      {"TEST_NAME", run.title},
      {"SECTION_", std::string("1:Алгебра:10:5:15*2:Geometry:4:4:5"_w)},
      {"TEST_FILE", "ALGEBRA.VRD"},
      {"TIME_START", "10:30"},
      {"TIME_END", ""},
      {"REZULT_", ""},
  };
  for (const auto& [f, v] : want) EXPECT_EQ(t1().getTrim(f), v) << f;
  EXPECT_EQ(session.runId.size(), 12u);
  EXPECT_EQ(session.runId.substr(0, 2), std::string("Ив"_w));
  EXPECT_EQ(t1().getNumber("QUE_ALL"), 0);
  EXPECT_EQ(t1().getNumber("QUE_SEL"), 3);
  EXPECT_EQ(t1().getNumber("TEST_TIME"), 20);
  EXPECT_EQ(t1().getNumber("NST_QMIX"), 3);
  EXPECT_TRUE(t1().getLogical("NST_TTIME"));
  EXPECT_FALSE(t1().getLogical("NST_QHINT"));

  // a second run of a one-letter name missing from the rosters
  run.person = "Z";
  // A one-letter name missing from the rosters: the identifiers of the student and the group stay
  // blank.
  run.group = "Nobody";
  ASSERT_TRUE(APPTEST1(session, run, true));
  EXPECT_EQ(session.runRecord, 2u);
  t1().go(2);
  EXPECT_EQ(t1().getTrim("ID_STD"), "");
  EXPECT_EQ(t1().getTrim("ID_GR"), "");
  EXPECT_EQ(t1().getTrim("FIO_"), "Z");
  // The identifier is up to two letters of the name plus ten more characters: "Ив" gives 12, and
  // "Z" gives 11.
  EXPECT_EQ(session.runId.size(), 11u);
}

TEST_F(ResultsTables, AnswerRowsAreOverwrittenAndMatchedOnTheWholeIdentifier) {
  run.person = "Z";
  ASSERT_TRUE(APPTEST1(session, run, true));
  // another run's row whose identifier begins with this run's
  t2().append();
  t2().set("ID_TST", session.runId + "7");
  t2().setNumber("NOM_THEME", run.questions[0].num);
  engine.unlockAll();

  QuestionRow q = run.questions[0];
  // Writing the same question a second time must overwrite its row, so three writes leave only
  // three rows, one of them the planted one.
  ASSERT_TRUE(APPTEST2(session, q, true));
  ASSERT_TRUE(APPTEST2(session, run.questions[1], true));
  q.attempts = 2;
  q.state = 2;
  q.given = "  4-2  ";
  ASSERT_TRUE(APPTEST2(session, q, true));

  EXPECT_EQ(t2().visibleCount(), 3u);
  t2().go(1);
  EXPECT_EQ(t2().getTrim("ID_TST"), session.runId + "7");
  EXPECT_EQ(t2().getTrim("OT_FAKT"), "");
  t2().go(2);
  EXPECT_EQ(t2().getTrim("ID_TST"), session.runId);
  EXPECT_EQ(t2().getNumber("NOM_THEME"), q.num);
  EXPECT_EQ(t2().getNumber("NOM_TEST"), q.shownNumber);
  EXPECT_EQ(t2().getNumber("ATTEMS_"), 2);
  EXPECT_EQ(t2().getNumber("OTVET_"), 2);
  // The given answer is stored without its surrounding blanks.
  EXPECT_EQ(t2().getTrim("OT_FAKT"), "4-2");
  EXPECT_EQ(t2().getTrim("TXT_QUE"), q.text);
  EXPECT_EQ(t2().getNumber("BALL_"), q.points);
  EXPECT_EQ(t2().getNumber("TIME_SEC"), q.seconds);
  EXPECT_EQ(t2().getNumber("SECTION_"), q.section);
  EXPECT_EQ(t2().getNumber("NOM_SECT"), q.numInSection);
}

TEST_F(ResultsTables, WideQuestionTextAndAnswersKeepTheirWidths) {
  ASSERT_TRUE(APPTEST1(session, run, true));
  QuestionRow q = run.questions[0];
  // 790 + 11 = 801 characters, so the stored text must end one character short, at the field width
  // of 800.
  q.text = std::string(790, 'x') + "END-OF-TEXT";
  // 149 + 2 = 151 characters, so the answer keeps its first 150.
  q.given = std::string(149, '1') + "23";
  ASSERT_TRUE(APPTEST2(session, q, true));
  t2().go(1);
  EXPECT_EQ(t2().getTrim("TXT_QUE"), q.text.substr(0, 800));
  EXPECT_EQ(t2().getTrim("OT_FAKT"), q.given.substr(0, 150));
}

TEST_F(ResultsTables, EndFieldsCompleteTheRunRow) {
  ASSERT_TRUE(APPTEST1(session, run, true));
  // The end call fills the remaining fields of the run row found through session.runRecord; the
  // answer counts come from the run itself.
  ASSERT_TRUE(ENDTEST1(session, run, 3, 12, std::string("Хорошо"_w), true));
  t1().go(session.runRecord);
  EXPECT_EQ(t1().getNumber("TEST_END"), 3);
  EXPECT_EQ(t1().getTrim("TIME_END"), "10:52");
  EXPECT_EQ(t1().getNumber("OT_N"), run.open);
  EXPECT_EQ(t1().getNumber("OT_F"), run.wrong);
  EXPECT_EQ(t1().getNumber("OT_T"), run.right);
  EXPECT_EQ(t1().getNumber("BALL_"), 12);
  EXPECT_EQ(t1().getTrim("REZULT_"), "Хорошо"_w);
}

TEST_F(ResultsTables, NothingIsWrittenWithoutRecordingOrARunRow) {
  // With no run row yet, answers and the end are refused.
  EXPECT_FALSE(APPTEST2(session, run.questions[0], true));   // no run row yet
  EXPECT_FALSE(ENDTEST1(session, run, 1, 0, "", true));
  // Calls with the recording flag false write nothing, even once a run row exists.
  EXPECT_FALSE(APPTEST1(session, run, false));
  EXPECT_FALSE(APPTEST2(session, run.questions[0], false));
  EXPECT_EQ(t1().recordCount(), 0u);
  EXPECT_EQ(t2().recordCount(), 0u);

  ASSERT_TRUE(APPTEST1(session, run, true));
  EXPECT_FALSE(APPTEST2(session, run.questions[0], false));
  EXPECT_FALSE(ENDTEST1(session, run, 1, 0, "X", false));
  EXPECT_EQ(t2().recordCount(), 0u);
  t1().go(1);
  EXPECT_EQ(t1().getTrim("REZULT_"), "");
}

TEST_F(ResultsTables, LockedTablesAreRetriedThenReported) {
  dbf::Engine other;
  // A second engine on the same folder acts as another station holding the whole run table.
  ASSERT_TRUE(openResultsTables(other, tmp.path));
  ASSERT_TRUE(other.select("TEST1")->lockTable());
  std::vector<std::string> shown;
  auto& services = session.locks;
  const auto keep = services.stop;
  // The stop hook collects each message instead of showing it, so the test can check that exactly
  // one is shown after the retries.
  services.stop = [&](std::string_view text, std::string_view) { shown.emplace_back(text); };
  EXPECT_FALSE(APPTEST1(session, run, true));
  services.stop = keep;
  EXPECT_EQ(shown, std::vector<std::string>{std::string(
                       "Операция заблокирована другим пользователем. Повторите!"_w)});
  // A refused start leaves no identifier and no row number, so the answers that follow are refused
  // too.
  EXPECT_TRUE(session.runId.empty());
  EXPECT_EQ(session.runRecord, 0u);
  EXPECT_EQ(t1().recordCount(), 0u);
  EXPECT_FALSE(APPTEST2(session, run.questions[0], true));
  other.unlockAll();

  ASSERT_TRUE(APPTEST1(session, run, true));
  // the run row held by another station: refused after the retries
  ASSERT_TRUE(other.select("TEST1")->lockRecord(session.runRecord));
  EXPECT_FALSE(ENDTEST1(session, run, 2, 5, "G", true));
  t1().go(session.runRecord);
  EXPECT_EQ(t1().getTrim("REZULT_"), "");
  // freed by the other station while this one waits between tries: written
  // at the next try
  const auto keepPause = services.pause;
  int pauses = 0;
  // Each pause counts one wait between tries. At the third pause the other station lets go, so the
  // next try writes the end and no further pause comes.
  services.pause = [&](std::chrono::milliseconds) {
    if (++pauses == 3) other.unlockAll();
  };
  EXPECT_TRUE(ENDTEST1(session, run, 2, 5, "G", true));
  services.pause = keepPause;
  EXPECT_EQ(pauses, 3);
  t1().go(session.runRecord);
  EXPECT_EQ(t1().getTrim("REZULT_"), "G");
  // a locked answer table writes nothing and the run goes on
  ASSERT_TRUE(other.select("TEST2")->lockTable());
  EXPECT_FALSE(APPTEST2(session, run.questions[0], true));
  EXPECT_EQ(t2().recordCount(), 0u);
  other.unlockAll();
  EXPECT_TRUE(APPTEST2(session, run.questions[0], true));
}

// One byte for the delete flag plus each field's width; fields 12, 50 and 4 wide give 67.
uint32_t recordLength(const std::vector<dbf::FieldDef>& fields) {
  uint32_t n = 1;  // the delete flag
  for (const dbf::FieldDef& f : fields) n += static_cast<uint32_t>(f.width);
  return n;
}

TEST_F(ResultsTables, RowsThatFailToReachTheFileAreReportedNotKept) {
  using velmora::testing_support::withFailingWrites;
  // a new row is written whole with the end mark after it: that write fails
  EXPECT_EQ(withFailingWrites(recordLength(runTableFields()) + 1,
                              [&] { return APPTEST1(session, run, true) ? 1 : session.runId.empty() ? 0 : 2; }),
            0);
  // Once writes work again the run row is written, so the earlier failure left nothing that blocks
  // it.
  ASSERT_TRUE(APPTEST1(session, run, true));
  EXPECT_EQ(withFailingWrites(recordLength(answerTableFields()) + 1,
                              [&] { return APPTEST2(session, run.questions[0], true) ? 1 : 0; }),
            0);
  // The same answer is written once writes work again.
  EXPECT_TRUE(APPTEST2(session, run.questions[0], true));
}

}  // namespace
