// The results tables when a station dies in the middle of a write, when
// another station takes the drawn run identifier first, and when the end
// of a run can't be written.
#include <gtest/gtest.h>

#include "core/frame/table_lock.h"
#include "platform/dbf/failing_writes.h"
#include "platform/text/literal.h"
#include "core/results/fixtures.h"
#include "edition61/results/other_station.h"
#include "edition61/results/results_tables.h"

using velmora::results::endNotWrittenMessage;
using velmora::results::ResultsSession;
using velmora::results::TestRun;
using namespace velmora::edition61;
using namespace velmora::text::literals;
namespace dbf = velmora::dbf;
namespace common = velmora::common;
namespace frame = velmora::frame;

namespace {

uint32_t recordLength(const std::vector<dbf::FieldDef>& fields) {
  uint32_t n = 1;  // the delete flag
  for (const dbf::FieldDef& f : fields) n += static_cast<uint32_t>(f.width);
  return n;
}

struct Tables {
  TempFolder tmp;
  dbf::Engine engine;
  ResultsSession session{&engine};
  Tables() {
    EXPECT_TRUE(createResultsTables(engine, tmp.path));
    EXPECT_TRUE(openResultsTables(engine, tmp.path));
  }
  dbf::Table& t1() { return *engine.select("TEST1"); }
  dbf::Table& t2() { return *engine.select("TEST2"); }
};

}  // namespace

TEST(ResultsFaults, AStationKilledWhileWritingARowLeavesItWholeOrAbsent) {
  // Killed at the write of the new row with its end mark, of the count, or
  // of a row written apart from its count.
  struct Case {
    const char* table;
    uint32_t size;
  };
  const uint32_t run = recordLength(runTableFields()), answer = recordLength(answerTableFields());
  const Case cases[] = {{"TEST1", run + 1}, {"TEST1", 7}, {"TEST1", run},
                        {"TEST2", answer + 1}, {"TEST2", 7}, {"TEST2", answer}};
  for (const Case& c : cases) {
    Tables f;
    const std::string where = std::string(c.table) + " " + std::to_string(c.size);
    const bool answers = std::string(c.table) == "TEST2";
    if (answers) ASSERT_TRUE(APPTEST1(f.session, sampleRun(1), true));
    int code = 0;
    velmora::testing_support::killedAtWrite(c.size, [&] {
      dbf::Engine e;
      ResultsSession s = f.session;
      s.engine = &e;
      if (!openResultsTables(e, f.tmp.path)) return 100;
      return (answers ? APPTEST2(s, sampleRun(1).questions[0], true) : APPTEST1(s, sampleRun(1), true)) ? 0 : 1;
    }, code);
    EXPECT_NE(code, 100) << where;
    dbf::Table& t = answers ? f.t2() : f.t1();
    EXPECT_LE(t.recordCount(), answers ? 1u : 2u) << where;
    t.evaluate([&](dbf::Table& row) {
      EXPECT_EQ(row.getTrim("ID_TST").size(), 12u) << where;
      if (answers) EXPECT_EQ(row.getNumber("NOM_THEME"), 21) << where;
      else EXPECT_FALSE(row.getTrim("FIO_").empty()) << where;
    });
  }
}

TEST(ResultsFaults, AnIdentifierTakenMeanwhileIsDrawnAgainOutsideTheLock) {
  // The station's clock stands still in one tenth of a second until the
  // station waits; at the first look at the clock another station appends
  // a run with the identifier this one is about to draw.
  Tables f;
  dbf::Engine other;
  ASSERT_TRUE(openResultsTables(other, f.tmp.path));
  const TestRun run = sampleRun(1);
  long long ms = 37'800'000;  // 10:30:00.0
  bool firstLook = true;
  std::vector<bool> lockedWhileWaiting;
  common::IdClock clock{
      [] { return velmora::text::Date{2014, 2, 5}; },
      [&] {
        if (firstLook) {
          firstLook = false;
          common::IdClock still{[] { return velmora::text::Date{2014, 2, 5}; },
                               [&] { return std::chrono::milliseconds(ms); }, {}};
          const std::string id = common::CREATEID(run.person.substr(0, 2), still);
          dbf::Table* o = other.select("TEST1");
          EXPECT_TRUE(o->appendRecord([&](dbf::Table& r) { return r.set("ID_TST", id); }));
        }
        return std::chrono::milliseconds(ms);
      },
      [&](std::chrono::milliseconds d) {
        lockedWhileWaiting.push_back(f.t1().tableLocked());
        ms += d.count();
      },
  };
  ASSERT_TRUE(APPTEST1(f.session, run, true, clock));
  EXPECT_FALSE(lockedWhileWaiting.empty()) << "the taken identifier was drawn again";
  for (bool locked : lockedWhileWaiting) EXPECT_FALSE(locked) << "waited holding the table lock";
  EXPECT_EQ(f.session.runId, run.person.substr(0, 2) + "4036378001");
  EXPECT_EQ(f.t1().recordCount(), 2u);
}

TEST(ResultsFaults, AnEndThatCannotBeWrittenNamesTheRun) {
  Tables f;
  TestRun run = sampleRun(2);
  ASSERT_TRUE(APPTEST1(f.session, run, true));
  // the pauses between tries pass at once; the row stays held throughout
  auto& services = f.session.locks;
  const auto keep = services.pause;
  int pauses = 0;
  services.pause = [&](std::chrono::milliseconds) { ++pauses; };
  {
    OtherStation holder((f.tmp.path / "test1.dbf").string(), f.session.runRecord);
    ASSERT_TRUE(holder.holding());
    EXPECT_FALSE(ENDTEST1(f.session, run, 1, 0, "G", true));
  }
  services.pause = keep;
  EXPECT_GT(pauses, 100) << "waited for the row";
  const std::string message = endNotWrittenMessage(f.session);
  EXPECT_NE(message.find(f.session.runId), std::string::npos);
  EXPECT_NE(message.find(std::string("не записаны"_w)), std::string::npos);
  // once the row is free the end is written
  EXPECT_TRUE(ENDTEST1(f.session, run, 1, 0, "G", true));
  f.t1().go(f.session.runRecord);
  EXPECT_EQ(f.t1().getTrim("REZULT_"), "G");
}
