// Opening a 1,500-question RTF project in the classic editor window (the
// question and section lists, the description's page, then one question's
// page, with the window open) against the floor of loading the same project
// and the same two pages, each written to a file, into a bare web view, in
// the same run. The line's bracket gives each side's steps.
#include <QApplication>
#include <QCoreApplication>
#include <QWebEngineView>
#include <chrono>
#include <cstdio>
#include <functional>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "edition51/editor/ui/editor.h"
#include "edition51/testfiles/rtf_project.h"
#include "edition51/testfiles/rtf_to_html.h"
#include "bare_view.h"
#include "bench_form.h"
#include "gui_timing.h"
#include "platform/gui/test_driver.h"
#include "platform/web/browser.h"

namespace fs = std::filesystem;
using namespace velmora;
using namespace velmora::edition51;

namespace {

constexpr int kQuestions = 1500;
constexpr int kRounds = 5;

std::string projectText() {
  std::string t = "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset204 Arial;}}\\pard "
                  "[HEADER] Bench [HEADER]\\par [DESCR]\\par A {\\b bench} project\\par [DESCR]\\par "
                  "[RESULT]\\par BALL:10=5:5=4\\par [RESULT]\\par [SECTION]\\par 1:One:1500:20:30\\par [SECTION]\\par ";
  for (int i = 1; i <= kQuestions; ++i)
    t += "[QUE]\\par [DETAIL] S0100:1:1 [DETAIL]\\par Question {\\b " + std::to_string(i) +
         "} with {\\i some} text to read\\par 1. one\\par 2. two\\par 3. three\\par 4. four\\par [QUE]\\par "
         "------------------------------------------------------------\\par ";
  return t + "}";
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

int main(int argc, char** argv) {
  bench::useOffscreenWindows();
  QApplication app(argc, argv);

  const fs::path root = fs::temp_directory_path() / ("velmora-bench-gener-" + std::to_string(getpid()));
  fs::create_directories(root / "PROJECT");
  fs::create_directories(root / "work");
  int status = 1;
  {
    const std::string file = (root / "PROJECT" / "Bench.rtf").string();
    std::ofstream(file, std::ios::binary) << projectText();
    fs::copy_file(file, root / "PROJECT" / "Bench2.rtf");
    edition51::editor::EditorContext ctx;
    ctx.programFolder = root.string() + "/";
    ctx.projectsFolder = (root / "PROJECT").string() + "/";
    ctx.workFolder = (root / "work").string() + "/";
    gui::TestDriver d;

    // The window opens once (its page view starts the engine); each round
    // then opens the other of two equal projects from the list and previews
    // a question of it. A first round, not counted, keeps the two pages.
    auto session = edition51::editor::openEditor(ctx);
    session->browser->waitForPage();
    int round = 0, listed = 0;
    std::string description, question;
    // Where each side's time goes, a list per step, for the line's bracket.
    std::vector<double> choosing, descriptionWait, picking, questionWait, reading, descriptionLoad, questionLoad;
    const auto step = [](std::vector<double>& into, const std::function<void()>& f) {
      const auto t0 = std::chrono::steady_clock::now();
      f();
      into.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    };
    const auto open = [&] {
      step(choosing, [&] { d.choose("WinGen", "cboProject", 1 + (++round % 2)); });
      step(descriptionWait, [&] { session->browser->waitForPage(); });
      if (description.empty()) description = readFile(session->previewFile);
      step(picking, [&] { d.choose("WinGen", "Grid1", kQuestions / 2); });
      step(questionWait, [&] { session->browser->waitForPage(); });
      if (question.empty()) question = readFile(session->previewFile);
      listed = session->project.questionCount;
    };
    open();
    for (auto* v : {&choosing, &descriptionWait, &picking, &questionWait}) v->clear();
    QWebEngineView bare;
    bare.resize(800, 600);
    bare.show();
    const std::string bareFile = (root / "work" / "bare.html").string();
    bool floorGood = bench::loadPage(bare, bareFile, "<html><body></body></html>");
    int projectQuestions = 0;
    const auto floor = [&] {
      step(reading, [&] { projectQuestions = edition51::editor::loadEditorProject(file, ctx.texts).questionCount; });
      step(descriptionLoad, [&] { floorGood = bench::loadPage(bare, bareFile, description) && floorGood; });
      step(questionLoad, [&] { floorGood = bench::loadPage(bare, bareFile, question) && floorGood; });
    };
    const bench::Rounds rounds = bench::interleave(kRounds, open, floor);
    const auto m = [](const std::vector<double>& v) { return bench::medianOf(v); };
    char does[400];
    std::snprintf(does, sizeof does,
                  "the project loaded and the same two pages, each written to a file, loaded into a bare web view; "
                  "ours: the project chosen %.1f ms (its read, lists and page written), its page %.1f ms, the "
                  "question chosen %.1f ms, its page %.1f ms; floor: the read %.1f ms, the pages %.1f and %.1f ms",
                  m(choosing), m(descriptionWait), m(picking), m(questionWait), m(reading), m(descriptionLoad),
                  m(questionLoad));
    bench::printRounds("classic-editor-open-1500", rounds.ratios, 1.2, rounds.ours, rounds.floor, does);
    session.reset();
    const bool good = listed == kQuestions && floorGood && !description.empty() && !question.empty() &&
                      d.faults().empty();
    if (!good) std::printf("bench_classic_gener: the list is not whole or a page did not load\n");
    status = good ? 0 : 1;
  }
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  fs::remove_all(root);
  return status;
}
