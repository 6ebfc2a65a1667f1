// "Вставить вопрос" on the editable page of a 2,000-question project (the
// page read, the block put before question 1,000, the page set again)
// against the floor of setting the same page's body once in the same engine.
#include <QApplication>
#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "edition61/editor/ui/editor.h"
#include "edition61/frame/program_state.h"
#include "edition61/frame/work_tables.h"
#include "bench_form.h"
#include "gui_timing.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/test_driver.h"
#include "platform/sys/paths.h"
#include "platform/web/browser.h"
#include "edition61/builder/project_file.h"

namespace fs = std::filesystem;
using namespace velmora;

namespace {

constexpr int kQuestions = 2000;
// The number of rounds each side is timed in compare.
constexpr int kRounds = 7;

// The project source is a header, a description, a result rule and one section, followed by
// kQuestions question blocks of one detail line each.
std::string projectText() {
  std::string t = "[HEADER] Bench [HEADER]<BR>[DESCR] d [DESCR]<BR>[RESULT]BALL:1=A:0=B[RESULT]<BR>"
                  "[SECTION] 1:One:5:0:0* [SECTION]<HR>";
  for (int i = 1; i <= kQuestions; ++i)
    t += "[QUE] <BR>Question <b>" + std::to_string(i) + "</b> with some text to read <BR>"
         "[DETAIL] S answer " + std::to_string(i) + ":1:1 [DETAIL] <BR>[QUE]<HR>";
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  // Must run before the QApplication below is built, since the platform is read there.
  bench::useOffscreenWindows();
  QApplication app(argc, argv);

  // The pid in the name keeps runs started at the same time out of each other's folders.
  fs::path root = fs::temp_directory_path() / ("velmora-bench-insertque-" + std::to_string(getpid()));
  fs::create_directories(root);
  int status = 1;
  {
    if (!edition61::layOutProgramFolder(root.string())) return 1;
    edition61::ProgramState st = edition61::makeProgramState((root / "Velmora").string(), (root / "tmp").string(),
                                                     1280, 1024, "user", "comp");
    dbf::Engine engine;
    if (!engine.open(st.workFolder + "TPTL.dbf", "SETT")) return 1;
    fs::path folder = sys::diskName(st.projectsFolder + "bench");
    fs::create_directories(folder);
    if (!testfiles::CREATEBHT(folder / "bench", projectText())) return 1;

    gui::TestDriver d;
    std::unique_ptr<edition61::EditorSession> s = edition61::openEditor(st, engine);
    web::Browser& b = *s->browser;
    b.waitForPage();
    d.dblclick("WinGen", "Grid1");
    d.press("WinGen", "BUTEDT");
    // The page as it stands after these steps is what each floor round sets back.
    const std::string page = b.bodyInnerHtml().value_or("");

    const auto insert = [&] {
      // The handler for the WinEdit dialog is registered before QUE is pressed. It enters question
      // 1,000 (2000 / 2) and confirms.
      d.answer("WinEdit", [&d](gui::Window& w) {
        w.control("Control_05")->setValue(std::to_string(kQuestions / 2));
        d.press("WinEdit", "BUTTON_1");
      });
      d.press("WinGen", "QUE");
    };
    bench::compare("editor-insert-question-2000", 1.5, "the same page's body set once in the same engine", kRounds,
                   insert, [&] { b.setBodyInnerHtml(page); });
    // the floor's last round put the page back: one more insert shows it grows
    b.setBodyInnerHtml(page);
    const std::size_t before = b.bodyInnerHtml().value_or("").size();
    insert();
    const std::string after = b.bodyInnerHtml().value_or("");
    // The check needs both a longer page and no faults recorded by the driver.
    bool grew = after.size() > before && d.faults().empty();
    if (!grew) std::printf("bench_insertque: the page did not grow (%zu to %zu bytes)\n", before, after.size());
    for (const std::string& f : d.faults()) std::printf("bench_insertque: %s\n", f.c_str());
    status = grew ? 0 : 1;
    s.reset();
  }
  // Objects scheduled for deferred deletion by the session are deleted here, before their files
  // are removed.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  fs::remove_all(root);
  return status;
}
