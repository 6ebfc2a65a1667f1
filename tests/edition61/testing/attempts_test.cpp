/*
 * Tests countStart, which keeps one row per person name and test title in a day table, adds one
 * start to it, and refuses once the row reaches the limit or while another holder has the row
 * locked. Each Fixture creates a fresh table with the five fields the counting reads and counts
 * from station PC1 on a fixed day. startAtOnce forks stations held behind a pipe so their starts
 * race, and a further test kills a station at one chosen write to check what is left on disk. The
 * last tests cover trimDayAttempts, which keeps only rows of the given day, and the order in which
 * checkChoice reports a missing name, test or section.
 */
#include "edition61/testing/attempts.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>

#include "platform/dbf/failing_writes.h"
#include "platform/text/literal.h"
#include "core/testfiles/temp_dir.h"
#include "edition61/frame/work_tables.h"

using namespace velmora;
using namespace velmora::testing;
using namespace velmora::text::literals;

namespace {

// A fixed day, so rows written with it can be told apart from rows of 13 May in the trim test.
const text::Date kToday{2024, 5, 14};

struct Fixture {
  testsupport::TempDir dir;
  std::string file = dir / "TSTDAY.dbf";
  dbf::Engine engine;
  dbf::Table* t = nullptr;
  Fixture() {
    // Field widths 20, 30, 20, 8 and 2 plus the one flag byte make the 81-byte records that the
    // kill test sizes its writes from.
    EXPECT_TRUE(engine.create(file, {{"FIO_", 'C', 20}, {"TEST_NAME", 'C', 30}, {"COMP_", 'C', 20},
                                     {"DATE_", 'D', 8}, {"TEST_REP", 'N', 2}}));
    t = engine.open(file, "TSTDAY", true);
    EXPECT_NE(t, nullptr);
  }
  StartCount start(const std::string& name, const std::string& title, int limit) {
    return countStart(*t, name, title, limit, "PC1", kToday);
  }
};

TEST(Attempts, LimitPerNameAndTitle) {
  for (int limit : {1, 3}) {
    Fixture f;
    // The padded name still matches the unpadded one at 398, so surrounding spaces do not open a
    // second count; Petrov gets his own row, hence two rows.
    for (int i = 1; i <= limit; ++i) EXPECT_EQ(f.start(" Ivanov I.I. ", "Algebra", limit), StartCount::Counted);
    EXPECT_EQ(f.start("Ivanov I.I.", "Algebra", limit), StartCount::LimitReached);
    EXPECT_EQ(f.start("Petrov", "Algebra", limit), StartCount::Counted);
    EXPECT_EQ(f.t->visibleCount(), 2u);
  }
}

TEST(Attempts, NewRowHoldsNameTitleStationDayAndOneStart) {
  Fixture f;
  EXPECT_EQ(f.start("Ivanov", "Algebra", 2), StartCount::Counted);
  f.t->top();
  EXPECT_EQ(f.t->getTrim("FIO_"), "Ivanov");
  EXPECT_EQ(f.t->getTrim("TEST_NAME"), "Algebra");
  EXPECT_EQ(f.t->getTrim("COMP_"), "PC1");
  EXPECT_EQ(f.t->getDate("DATE_"), kToday);
  EXPECT_EQ(f.t->getNumber("TEST_REP"), 1);
}

TEST(Attempts, PrefixOfAStoredNameOrTitleSharesItsCount) {
  Fixture f;
  // The stored "Ivanov I.I." and "Algebra 2" are found by a name or a title that is a prefix of
  // them, so either one meets the limit of 1.
  EXPECT_EQ(f.start("Ivanov I.I.", "Algebra 2", 1), StartCount::Counted);
  EXPECT_EQ(f.start("Ivanov", "Algebra 2", 1), StartCount::LimitReached);
  EXPECT_EQ(f.start("Ivanov I.I.", "Algebra", 1), StartCount::LimitReached);
}

TEST(Attempts, NameAndTitleLongerThanTheirFieldsFindTheirRow) {
  Fixture f;
  const std::string name = "Konstantinopolsky Konstantin K.";  // 31 characters, field 20
  const std::string title = std::string(40, 'T');
  EXPECT_EQ(f.start(name, title, 2), StartCount::Counted);
  EXPECT_EQ(f.start(name, title, 2), StartCount::Counted);
  EXPECT_EQ(f.start(name, title, 2), StartCount::LimitReached);
  // Name and title cut to their field widths still find the row written for them, so three starts
  // leave one row.
  EXPECT_EQ(f.t->visibleCount(), 1u);
}

TEST(Attempts, LockedRowIsBusyAndNothingChanges) {
  Fixture f;
  EXPECT_EQ(f.start("Ivanov", "Algebra", 3), StartCount::Counted);
  dbf::Engine other;
  dbf::Table* o = other.open(f.file, "TSTDAY", true);
  ASSERT_NE(o, nullptr);
  o->top();
  // A second engine on the same file locks the row, as another station would.
  ASSERT_TRUE(o->lockCurrent());
  EXPECT_EQ(f.start("Ivanov", "Algebra", 3), StartCount::Busy);
  o->unlock();
  f.t->top();
  // The Busy start left the count at 1.
  EXPECT_EQ(f.t->getNumber("TEST_REP"), 1);
  EXPECT_EQ(startMessage(StartCount::Busy, "", velmora::testing::runTexts61()), std::string("Повторите..."_w));
  EXPECT_EQ(startMessage(StartCount::LimitReached, "Algebra", velmora::testing::runTexts61()),
            std::string("Вы выбрали все попытки на тест:"_w) + "\r\nAlgebra");
}

// Starts `stations` processes that wait at one gate and, when it opens,
// each count one start of the same test by the same name; the results by
// kind.
std::map<StartCount, int> startAtOnce(const std::string& file, int stations, int limit) {
  // The pipe is the gate: each child blocks reading it, and the read returns end-of-file only when
  // every write end is closed, so each child closes its copy and the parent's close at 470
  // releases all of them at once.
  int gate[2];
  EXPECT_EQ(::pipe(gate), 0);
  std::vector<pid_t> pids;
  for (int i = 0; i < stations; ++i) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(gate[1]);
      char c;
      (void)!::read(gate[0], &c, 1);  // returns when the parent closes the gate
      dbf::Engine e;
      dbf::Table* t = e.open(file, "TSTDAY", true);
      if (!t) ::_exit(100);
      ::_exit(static_cast<int>(countStart(*t, "Ivanov", "Algebra", limit, "PC", kToday)));
    }
    pids.push_back(pid);
  }
  ::close(gate[0]);
  ::close(gate[1]);  // every station starts now
  std::map<StartCount, int> out;
  for (pid_t pid : pids) {
    int status = 0;
    EXPECT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) < 100);
    // The exit code is turned back into the StartCount the child returned.
    ++out[static_cast<StartCount>(WEXITSTATUS(status))];
  }
  return out;
}

TEST(Attempts, SixteenStationsStartingAtOnceKeepTheLimitAndOneRow) {
  for (int limit : {1, 3}) {
    Fixture f;
    auto results = startAtOnce(f.file, 16, limit);
    // With limit 3, three stations count and thirteen meet the limit; none is Busy, and one row
    // holds TEST_REP equal to the limit.
    EXPECT_EQ(results[StartCount::Counted], limit) << limit;
    EXPECT_EQ(results[StartCount::LimitReached], 16 - limit) << limit;
    EXPECT_EQ(results[StartCount::Busy], 0) << limit;
    EXPECT_EQ(f.t->recordCount(), 1u) << limit;
    f.t->top();
    EXPECT_EQ(f.t->getNumber("TEST_REP"), limit);
    EXPECT_EQ(f.t->getTrim("FIO_"), "Ivanov");
  }
}

TEST(Attempts, AStationKilledWhileCountingLeavesNoBlankRow) {
  // Killed at the write of the new row with its end mark, of the count, or
  // of a row apart from its count (records of 81 bytes).
  const uint32_t record = 1 + 20 + 30 + 20 + 8 + 2;
  for (uint32_t size : {record + 1, 7u, record}) {
    Fixture f;
    int code = 0;
    velmora::testing_support::killedAtWrite(size, [&] {
      dbf::Engine e;
      dbf::Table* t = e.open(f.file, "TSTDAY", true);
      return t ? static_cast<int>(countStart(*t, "Ivanov", "Algebra", 3, "PC", kToday)) : 100;
    }, code);
    // Any row left after the kill is whole: Ivanov with a count of 1, never a blank row.
    f.t->evaluate([&](dbf::Table& row) {
      EXPECT_EQ(row.getTrim("FIO_"), "Ivanov") << size;
      EXPECT_EQ(row.getNumber("TEST_REP"), 1) << size;
    });
    // the station's next start finds one row, whole or new
    EXPECT_EQ(f.start("Ivanov", "Algebra", 3), StartCount::Counted);
    // The next start counts, and there is still one visible row.
    EXPECT_EQ(f.t->visibleCount(), 1u) << size;
  }
}

TEST(Attempts, StartUpTrimKeepsTodayAndNeedsExclusiveUse) {
  Fixture f;
  // A row for Old dated the day before kToday, which only the trim removes.
  EXPECT_EQ(countStart(*f.t, "Old", "Algebra", 1, "PC1", {2024, 5, 13}), StartCount::Counted);
  EXPECT_EQ(f.start("New", "Algebra", 1), StartCount::Counted);
  // rows of an earlier day still count while the trim could not run
  EXPECT_EQ(f.start("Old", "Algebra", 1), StartCount::LimitReached);
  // The folder is the table file's path with its file name cut off.
  const std::string folder = f.file.substr(0, f.file.size() - std::string("TSTDAY.dbf").size());
  // The trim fails while this engine still has the table open.
  EXPECT_FALSE(edition61::trimDayAttempts(f.engine, folder, kToday));  // held shared by this station
  f.engine.closeAll();
  dbf::Engine startup;
  // With every table closed a fresh engine trims; only today's row for New remains, so Old can
  // count again.
  EXPECT_TRUE(edition61::trimDayAttempts(startup, folder, kToday));
  dbf::Table* t = startup.open(f.file, "TSTDAY", true);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->recordCount(), 1u);
  t->top();
  EXPECT_EQ(t->getTrim("FIO_"), "New");
  EXPECT_EQ(countStart(*t, "Old", "Algebra", 1, "PC1", kToday), StartCount::Counted);
}

TEST(Attempts, ChoiceIsCheckedNameFirst) {
  TestingSession s;
  // A name of spaces alone is reported before the missing test, and a chosen test without sections
  // before Complete.
  EXPECT_EQ(checkChoice("  ", false, s), ChoiceCheck::NoName);
  EXPECT_EQ(checkChoice("Ivanov", false, s), ChoiceCheck::NoTest);
  EXPECT_EQ(checkChoice("Ivanov", true, s), ChoiceCheck::NoSection);
  s.chosenSections = {{1, "A", 3, 3, 0, true}};
  EXPECT_EQ(checkChoice("Ivanov", true, s), ChoiceCheck::Complete);
  EXPECT_EQ(choiceMessage(ChoiceCheck::NoName, velmora::testing::runTexts61()), std::string("Отсутствует Фамилия И О"_w));
}

}  // namespace
