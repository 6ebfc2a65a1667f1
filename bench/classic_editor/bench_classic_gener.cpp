// Opening a 1,500-question RTF project in the classic editor window (the
// question and section lists, the description's page, then one question's
// page, with the window open) against the floor of reading the same file and converting it whole
// to HTML with the RTF layer, in the same run.
#include <QApplication>
#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "classic/editor/ui/editor.h"
#include "classic/testfiles/rtf_project.h"
#include "classic/testfiles/rtf_to_html.h"
#include "gui_timing.h"
#include "platform/gui/test_driver.h"
#include "platform/web/browser.h"

namespace fs = std::filesystem;
using namespace velmora;
using namespace velmora::classic;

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
    classic::editor::EditorContext ctx;
    ctx.programFolder = root.string() + "/";
    ctx.projectsFolder = (root / "PROJECT").string() + "/";
    ctx.workFolder = (root / "work").string() + "/";
    gui::TestDriver d;

    std::size_t htmlSize = 0;
    const double floor = bench::medianMs(kRounds, [&] {
      std::string text;
      READFROMSTREAM(file, text);
      std::vector<std::string> styles;
      HtmlConversion conversion{&styles, {}, nullptr};
      htmlSize = RTFTOHTML(text, conversion).size();
    });
    const double load = bench::medianMs(kRounds, [&] { classic::editor::loadEditorProject(file, ctx.texts); });
    int listed = 0;
    // The window opens once (its page view starts the engine); each round
    // then opens the other of two equal projects from the list and previews
    // a question of it.
    auto session = classic::editor::openEditor(ctx);
    session->OBROWSER->waitForPage();
    int round = 0;
    const double open = bench::medianMs(kRounds, [&] {
      d.choose("WinGen", "cboProject", 1 + (++round % 2));
      session->OBROWSER->waitForPage();
      d.choose("WinGen", "Grid1", kQuestions / 2);
      session->OBROWSER->waitForPage();
      listed = session->ATEMA.questionCount;
    });
    session.reset();
    const bool good = listed == kQuestions && htmlSize > 0 && d.faults().empty();
    std::printf("project of %d questions, %zu bytes\n", kQuestions, static_cast<std::size_t>(fs::file_size(file)));
    std::printf("read and convert whole   %8.1f ms (floor)\n", floor);
    std::printf("load the project alone   %8.1f ms\n", load);
    std::printf("open in WinGen, preview  %8.1f ms\n", open);
    std::printf("ratio %.2f (goal <= 1.5)%s\n", open / floor, good ? "" : "  -- the list is not whole!");
    status = good ? 0 : 1;
  }
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  fs::remove_all(root);
  return status;
}
