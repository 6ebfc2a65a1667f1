// Judging and recording one answer (verdict, question table row, answer row
// of the shared results table) with eight stations, eight processes, writing
// into one results folder at once: median and worst time of an answer,
// against the floor of a bare lock-append-unlock of one row on that folder.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/dbf/dbf.h"
#include "results/core/results_tables.h"
#include "questions/judge.h"
#include "testing/core/open_question.h"
#include "testing/core/question_table.h"

namespace fs = std::filesystem;
using namespace velmora;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kStations = 8;
constexpr int kAnswers = 200;

double since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// One station: a run row, then kAnswers answers, each timed.
int station(const fs::path& folder, int id, const fs::path& out) {
  dbf::Engine engine;
  if (!results::openResultsTables(engine, folder)) return 1;
  results::ResultsSession session{&engine};
  results::TestRun run;
  run.person = "Station" + std::to_string(id);
  run.title = "Bench";
  run.testFile = "BENCH.VRD";
  run.questionCount = kAnswers;
  run.date = {2024, 1, 1};
  run.startTime = "10:00:00";
  if (!results::APPTEST1(session, run, true)) return 2;
  dbf::Table* test = testing::CREATEDBFTESTMEM(engine);
  std::vector<testing::QuestionLine> lines;
  for (int i = 1; i <= kAnswers; ++i) lines.push_back({i, 1, i, 1, "S", "ANSWER", " ", " "});
  testing::fillQuestionTable(*test, lines);
  testing::TestingSession s;
  std::ofstream times(out);
  test->top();
  for (int i = 1; i <= kAnswers; ++i, test->skip()) {
    questions::AnswerEntry e;
    e.text = i % 3 ? "answer" : "wrong";
    auto start = Clock::now();
    questions::Verdict v = testing::judgeAnswer(s, test->get("A_TYPE"), test->get("A_TRUE"), e);
    testing::recordAnswer(*test, v, "Question text of the bench");
    results::QuestionRow q{i, i, 1, i, 1, v.right ? 2 : 1, 1, v.given, 3, "Question text of the bench"};
    if (!results::APPTEST2(session, q, true)) return 3;
    times << since(start) << "\n";
  }
  return 0;
}

}  // namespace

int main() {
  std::string tmpl = (fs::temp_directory_path() / "bench-answer-XXXXXX").string();
  fs::path dir = ::mkdtemp(tmpl.data());
  dbf::Engine engine;
  if (!results::createResultsTables(engine, dir)) return 1;

  // the floor: a bare lock, append, unlock of one row, one station
  std::vector<double> floor;
  {
    dbf::Engine e;
    std::string file = (dir / "floor.dbf").string();
    e.create(file, {{"ID", 'C', 12}, {"N", 'N', 4}});
    dbf::Table* t = e.open(file, "F", true);
    for (int i = 0; i < kAnswers; ++i) {
      auto start = Clock::now();
      t->lockTable();
      t->append();
      t->set("ID", "X");
      t->setNumber("N", i);
      t->commit();
      t->unlock();
      floor.push_back(since(start));
    }
  }
  std::sort(floor.begin(), floor.end());

  std::vector<pid_t> pids;
  for (int s = 0; s < kStations; ++s) {
    pid_t pid = fork();
    if (pid == 0) _exit(station(dir, s, dir / ("times" + std::to_string(s))));
    pids.push_back(pid);
  }
  bool ok = true;
  for (pid_t p : pids) {
    int st = 0;
    waitpid(p, &st, 0);
    ok = ok && WIFEXITED(st) && WEXITSTATUS(st) == 0;
  }
  if (!ok) return 2;
  std::vector<double> all;
  for (int s = 0; s < kStations; ++s) {
    std::ifstream in(dir / ("times" + std::to_string(s)));
    for (double v; in >> v;) all.push_back(v);
  }
  std::sort(all.begin(), all.end());
  dbf::Table* t2 = engine.open((dir / "test2.dbf").string(), "T2", true, true);
  const double median = all[all.size() / 2], worst = all.back(), floorMedian = floor[floor.size() / 2];
  std::printf("answer with %d stations: %zu answers, %u answer rows; median %.3f ms, worst %.3f ms; "
              "bare lock-append median %.3f ms; ratio median %.1f, worst %.1f\n",
              kStations, all.size(), t2 ? t2->visibleCount() : 0u, median * 1000, worst * 1000,
              floorMedian * 1000, median / floorMedian, worst / floorMedian);
  engine.closeAll();
  fs::remove_all(dir);
  return 0;
}
