// Several stations recording runs into one results folder at once: each
// station is a process of its own.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <cstdlib>
#include <map>
#include <set>

#include "core/results/fixtures.h"
#include "core/results/protocol.h"
#include "platform/sys/attributes.h"
#include "platform/sys/files.h"
#include "core/results/protocol.h"
#include "edition61/results/results_tables.h"
#include "file_bytes.h"

using velmora::results::kMostProtocolBytes;
using velmora::results::ProtocolPlace;
using velmora::results::PROTOCOLTST;
using velmora::results::QuestionRow;
using velmora::results::ResultsSession;
using velmora::results::TestRun;
using namespace velmora::edition61;
namespace dbf = velmora::dbf;

namespace {

// 8 stations × 25 runs make 200 TEST1 rows, and × 20 answers 4000 TEST2 rows, which the checks
// below count.
constexpr int kStations = 8;
constexpr int kRuns = 25;
constexpr int kAnswers = 20;

std::string personOf(int station, int run) {
  return "S" + std::to_string(station) + "-run" + std::to_string(run);
}

// A person takes a moment between answers; without it one station would
// take a table lock again the instant it freed it, which no one does.
void pause(unsigned& seed) { usleep(1000 + rand_r(&seed) % 4000); }

// One station's work; the exit code tells how many writes failed.
int station(int number, const fs::path& wrk, const fs::path& doc) {
  // Each station gets its own seed, so the pause lengths differ between processes but repeat the
  // same way from one test run to the next.
  unsigned seed = static_cast<unsigned>(number) + 1;
  dbf::Engine engine;
  // Exit code 100 marks tables that would not open and lies outside the 0–99 range used for counts
  // of failed writes.
  if (!openResultsTables(engine, wrk)) return 100;
  ResultsSession session{&engine};
  ProtocolPlace place{doc, {2014, 2, 5}};
  int failures = 0;
  for (int r = 0; r < kRuns; ++r) {
    TestRun run = sampleRun(kAnswers);
    run.person = personOf(number, r);
    // Each write gives a false value when it fails, so the negation adds 1 to the count for every
    // failure.
    failures += !APPTEST1(session, run, true);
    for (const QuestionRow& q : run.questions) {
      pause(seed);
      failures += !APPTEST2(session, q, true);
    }
    pause(seed);
    failures += !ENDTEST1(session, run, 3, run.right, "G" + std::to_string(r), true);
    failures += !PROTOCOLTST(place, run, "1", "G", run.right).written;
  }
  // The count is capped at 99 so it stays below the code 100 and fits in an exit status.
  return failures > 99 ? 99 : failures;
}

TEST(Stations, RunsOfEightStationsAreRecordedOnce) {
  TempFolder tmp;
  const fs::path wrk = tmp.path / "WRK", doc = tmp.path / "DOCUM";
  fs::create_directories(wrk);
  fs::create_directories(doc);
  // The list template is written before the forks, so every station finds it when PROTOCOLTST
  // fills in the list.
  std::ofstream(doc / "prts1.rtf", std::ios::binary) << listTemplate();
  {
    dbf::Engine engine;
    ASSERT_TRUE(createResultsTables(engine, wrk));
  }

  std::vector<pid_t> pids;
  for (int s = 0; s < kStations; ++s) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    // The child leaves through _exit with its station's count, skipping the parent's gtest
    // shutdown and exit handlers; only the parent goes on to collect the pids.
    if (pid == 0) _exit(station(s, wrk, doc));
    pids.push_back(pid);
  }
  for (pid_t pid : pids) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "failed writes of a station";
  }

  dbf::Engine engine;
  ASSERT_TRUE(openResultsTables(engine, wrk));
  dbf::Table& t1 = *engine.select("TEST1");
  dbf::Table& t2 = *engine.select("TEST2");
  std::map<std::string, std::string> runOfPerson;  // person -> run identifier
  std::set<std::string> ids;
  for (t1.top(); !t1.eof(); t1.skip()) {
    // If emplace returns false, a person was recorded twice; the run identifier must also be
    // unique across all eight stations.
    EXPECT_TRUE(runOfPerson.emplace(t1.getTrim("FIO_"), t1.getTrim("ID_TST")).second);
    EXPECT_TRUE(ids.insert(t1.getTrim("ID_TST")).second) << t1.getTrim("ID_TST");
    EXPECT_EQ(t1.getNumber("TEST_END"), 3);
    EXPECT_EQ(t1.getTrim("TIME_END"), "10:52");
    EXPECT_FALSE(t1.getTrim("REZULT_").empty());
  }
  EXPECT_EQ(runOfPerson.size(), std::size_t(kStations * kRuns));

  std::set<std::pair<std::string, int>> answers;
  for (t2.top(); !t2.eof(); t2.skip()) {
    EXPECT_TRUE(ids.count(t2.getTrim("ID_TST")));
    // Each pair of run identifier and question number may appear once, so no answer was written
    // twice.
    EXPECT_TRUE(answers.emplace(t2.getTrim("ID_TST"), int(t2.getNumber("NOM_THEME"))).second);
  }
  EXPECT_EQ(answers.size(), std::size_t(kStations * kRuns * kAnswers));

  const std::string list = velmora::testutil::diskFileBytes(doc / "TST" / "ALGEBRA_1.rtf", kMostProtocolBytes);
  for (int s = 0; s < kStations; ++s)
    for (int r = 0; r < kRuns; ++r) {
      // find equals rfind only when the person's cell occurs exactly once, given that find has
      // already found it.
      const std::string cell = "| " + personOf(s, r) + "|";
      EXPECT_NE(list.find(cell), std::string::npos) << cell;
      EXPECT_EQ(list.find(cell), list.rfind(cell)) << cell;
    }
  // find equals rfind when the text occurs at most once, so the concurrent writers did not leave
  // it twice in the list.
  EXPECT_EQ(list.find("%%%"), list.rfind("%%%"));
}

}  // namespace
