// Judging and recording one answer (verdict, question table row, answer row
// of the shared results table) with eight stations, eight processes, writing
// into one results folder at once: median and worst time of an answer,
// against the floor of a bare lock-append-unlock of one row on that folder.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/dbf/dbf.h"
#include "questions/judge.h"
#include "results/edition61/results_tables.h"
#include "station_timing.h"
#include "testing/core/open_question.h"
#include "testing/core/question_table.h"

namespace fs = std::filesystem;
using namespace velmora;
using bench::Clock;
using bench::since;

namespace {

constexpr int kStations = 8;
constexpr int kAnswers = 200;

// One station: a run row, then kAnswers answers, each timed.
int station(const fs::path& folder, int id, const fs::path& out) {
  dbf::Engine engine;
  if (!results::openResultsTables(engine, folder)) return 1;
  results::ResultsSession session{&engine};
  const results::TestRun run = bench::benchRun(id, kAnswers);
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
  const std::vector<double> floor = bench::bareAppendFloor(dir, kAnswers);

  const bench::StationTimes timed = bench::timeStations(
      dir, kStations, [&](int s, const fs::path& times) { return station(dir, s, times); });
  const bool ok = timed.ok;
  if (!ok) return 2;
  const std::vector<double>& all = timed.all;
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
