// One answer as a station gives it, for either edition: the run loaded and
// started through the run controller with the edition's results sink, then
// every answer timed from the verdict through the rows written, the
// statistics counted and the next question opened (its page made and handed
// to the view), while the other stations answer into the same tables.
#pragma once
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_form.h"
#include "station_timing.h"
#include "core/testfiles/test_format.h"
#include "core/testing/choice.h"
#include "core/testing/run_controller.h"

namespace velmora::bench {

namespace fs = std::filesystem;

// The window left out: what it would be shown is taken and dropped, the
// page of the opened question kept so its making is not optimised away; a
// question chosen moves the question table to it, as the list does.
struct AnswerView : testing::TestingView {
  dbf::Engine* engine = nullptr;
  std::size_t pageBytes = 0;
  void tell(const std::string&) override {}
  int ask(const std::string&, const std::string&, const std::string&) override { return 2; }
  void alarm(const std::string&) override {}
  void processEvents() override {}
  void setTestTimer(bool) override {}
  void setQuestionTimer(bool) override {}
  void showTestClock(const std::string&, bool) override {}
  void showQuestionClock(const std::string&) override {}
  void lightQuestionClock() override {}
  void showRunStarted(const std::string&, bool) override {}
  void resetAnswerArea(bool, const std::string&, bool) override {}
  void showQuestionPage(const testing::ShownQuestion& q) override { pageBytes += q.page.size(); }
  void showAnswerControl(const testing::ShownQuestion&) override {}
  void focusAnswer() override {}
  void showAnswerRecorded(bool) override {}
  void showStatistics(const testing::Statistics&, int) override {}
  void selectQuestion(uint32_t recno) override {
    if (dbf::Table* q = engine->select(testing::kQuestionTableAlias)) q->go(recno);
  }
  void closePlanWindow() override {}
  void showRunEnded(bool) override {}
  void showResult(const testing::RunEnd&) override {}
};

// The settings a station tests with: the next question opened by itself,
// the statistics shown, no time limit.
struct AnswerSettings : testing::SettingsProvider {
  frame::Settings current() const override {
    frame::Settings set;
    set.Q_AUTO = true;
    set.T_STAT = true;
    set.T_TIME = false;
    return set;
  }
};

struct NoProtocols : testing::RunProtocols {
  void write(const results::TestRun&, const frame::Settings&, std::string_view, int, testing::RunView&) override {}
};

inline constexpr int kAnswerQuestions = 200;

// The test every station runs: choice questions with a page each.
inline bool writeAnswerTest(const fs::path& testsFolder, testfiles::Edition edition) {
  fs::create_directories(testsFolder);
  testfiles::WorkingTest t;
  t.comment = {"Bench", testfiles::makeCreator(edition, {2024, 1, 1}),
               {{1, "Main", kAnswerQuestions, 0, 0}}};
  t.content.style = std::string(testfiles::styleBlock());
  t.content.description = "<p>About</p>";
  t.content.rule = "PROC:50=Pass:0=Fail";
  for (int i = 1; i <= kAnswerQuestions; ++i) {
    t.questions.push_back({i, 1, i, "1", ' ', i % 2 ? "0101" : "1000", "", ""});
    std::string page = "<p>Question " + std::to_string(i) + ": ";
    for (int k = 0; k < 20; ++k) page += "words of the question " + std::to_string(k) + " ";
    t.content.questions.push_back({i, page + "</p>"});
  }
  return testfiles::writeWorkingTest((testsFolder / "BENCH.VRD").string(), t, edition).ok();
}

// One station's run: every answer timed into `out`, one a line, in
// seconds. 0 when every question was answered and the run ended.
inline int answerStation(const testing::TestingEdition& edition, testing::ResultsSink& sink, const fs::path& folder,
                         int id, const fs::path& out, const testing::PageBlocks& blocks, testfiles::Edition made) {
  testing::TestingSession s;
  dbf::Engine engine;
  AnswerView view;
  view.engine = &engine;
  AnswerSettings settings;
  NoProtocols protocols;
  testing::RunController controller(s, engine, settings, sink, protocols, view, edition);
  s.testFiles = {{"BENCH.VRD", testfiles::makeCreator(made, {2024, 1, 1})}};
  s.chosenTest = 1;
  s.sections = testing::parseSections("1:Main:" + std::to_string(kAnswerQuestions) + ":0:0*");
  testing::applySectionChoice(s, "Bench", true);
  const fs::path work = folder / ("work" + std::to_string(id));
  fs::create_directories(work);
  const testing::RunPlace place{(folder / "TESTS").string(), work.string() + "/", blocks, "[hint]"};
  if (!controller.start(place, {"Station" + std::to_string(id), "G1", "Bench", "PC" + std::to_string(id)})) {
    std::fprintf(stderr, "station %d: the run did not start\n", id);
    return 1;
  }
  controller.questions()->go(1);
  controller.openQuestion();
  std::ofstream times(out);
  int answered = 0;
  while (controller.questionOpen() && answered < kAnswerQuestions) {
    s.choiceMarks = answered % 3 ? "010100000" : "100000000";
    const auto start = Clock::now();
    controller.answer({}, "Question text of the bench");
    times << since(start) << "\n";
    ++answered;
  }
  if (answered == kAnswerQuestions && controller.runsEnded() == 1 && view.pageBytes > 0) return 0;
  std::fprintf(stderr, "station %d: %d answers, %d runs ended\n", id, answered, controller.runsEnded());
  return 2;
}

// `stations` stations answering at once, `rounds` times: prints the figure
// of the worst single answer of all rounds against the bound of 50 ms, the
// median answer beside it. False when a station failed.
template <class Station>
bool answerFigure(const std::string& name, const fs::path& folder, int stations, int rounds, Station&& station) {
  rounds = roundsOf(rounds);
  std::vector<double> worst, all;
  for (int r = 0; r < rounds; ++r) {
    const StationTimes t = timeStations(folder, stations, station);
    if (!t.ok || t.all.empty()) return false;
    worst.push_back(t.all.back());
    all.insert(all.end(), t.all.begin(), t.all.end());
  }
  std::sort(all.begin(), all.end());
  const int cores = stationCores(stations);
  char how[300];
  std::snprintf(how, sizeof how,
                "worst < 50 ms; ours = the worst single answer of %d rounds of %d stations x %d answers, pinned %d to "
                "a core on %d cores; median answer %.2f ms, worst of a round %.1f-%.1f ms",
                rounds, stations, kAnswerQuestions, (stations + cores - 1) / cores, cores, all[all.size() / 2] * 1e3,
                *std::min_element(worst.begin(), worst.end()) * 1e3, *std::max_element(worst.begin(), worst.end()) * 1e3);
  printBound(name, all.back(), 0.05, how);
  return true;
}

}  // namespace velmora::bench
