// One answer judged and recorded by the classic edition (the verdict with
// the classic question rules, the answer row through the classic results
// sink) while sixteen stations, sixteen processes, answer into the same
// "std.dvr" and "tst.dvr": median and worst time of an answer, against the
// floor of a bare lock-append-unlock of one row on that folder measured in
// the same run. Goal: worst under 100 ms.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "classic/results/results_sink.h"
#include "classic/results/results_tables.h"
#include "platform/dbf/dbf.h"
#include "questions/judge.h"
#include "questions/rules.h"
#include "station_timing.h"

namespace fs = std::filesystem;
using namespace velmora;
using bench::Clock;
using bench::since;

namespace {

constexpr int kStations = 16;
constexpr int kAnswers = 200;

// One station: a run row, then kAnswers choice answers, each timed from
// the verdict to the answer row written.
int station(const fs::path& folder, int id, const fs::path& out) {
  dbf::Engine engine;
  if (!classic::USESTD(engine, folder.string()).empty()) return 1;
  results::ResultsSession session{&engine};
  classic::SettingsLine settings;
  settings.recordResults = 1;
  int busy = 0;
  classic::ClassicResultsSink sink(session, settings, "kWz", "busy", [&](const std::string&) { ++busy; });
  const results::TestRun run = bench::benchRun(id, kAnswers);
  sink.runStarted(run);
  if (session.runId.empty()) return 2;
  std::ofstream times(out);
  for (int i = 1; i <= kAnswers; ++i) {
    questions::OpenQuestion open;
    open.ticks = i % 3 ? "010100000" : "100000000";
    const auto start = Clock::now();
    const questions::Verdict v =
        questions::judgeAnswer(questions::AnswerKind::Choice, "0101", {}, open, questions::kRules51);
    results::QuestionRow q{i, i, 1, i, 1, v.right ? 2 : 1, 1, v.given, 3, "Question text of the bench"};
    sink.questionAnswered(q);
    times << since(start) << "\n";
    if (!session.answerRecords.count(i) || busy) return 3;
  }
  return 0;
}

}  // namespace

int main() {
  std::string tmpl = (fs::temp_directory_path() / "bench-classic-answer-XXXXXX").string();
  fs::path dir = ::mkdtemp(tmpl.data());

  // the floor: a bare lock, append, unlock of one row, one station
  const std::vector<double> floor = bench::bareAppendFloor(dir, kAnswers);

  const bench::StationTimes timed = bench::timeStations(
      dir, kStations, [&](int s, const fs::path& times) { return station(dir, s, times); });
  const bool ok = timed.ok;
  const std::vector<double>& all = timed.all;
  dbf::Engine engine;
  dbf::Table* answers = engine.open((dir / std::string(classic::kAnswerTableFile)).string(), "TST", true, true);
  if (all.empty()) return 2;
  const double median = all[all.size() / 2], p99 = all[all.size() * 99 / 100], worst = all.back();
  const double floorMedian = floor[floor.size() / 2], floorWorst = floor.back();
  std::printf("classic answer with %d stations: %zu answers, %u answer rows; median %.3f ms, 99%% %.3f ms, "
              "worst %.3f ms (goal under 100 ms); bare lock-append median %.3f ms, worst %.3f ms; "
              "ratio median %.1f, worst %.1f%s\n",
              kStations, all.size(), answers ? answers->visibleCount() : 0u, median * 1000, p99 * 1000, worst * 1000,
              floorMedian * 1000, floorWorst * 1000, median / floorMedian, worst / floorMedian,
              ok ? "" : "; a station failed");
  engine.closeAll();
  fs::remove_all(dir);
  return ok && worst < 0.1 ? 0 : 1;
}
