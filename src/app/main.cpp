// Velmora: the program entry (MAIN). One running copy per user session; the
// program-wide state, folders and the per-day table trim; then the launcher,
// whose loop is the program's main loop. The first argument may start the
// testing mode ("T...") or the editor ("G...") directly.
#include <QApplication>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "editor/ui/editor.h"
#include "results/ui/settings_pages.h"
#include "frame/core/program_identity.h"
#include "frame/core/startup.h"
#include "frame/ui/dialogs.h"
#include "frame/ui/launcher.h"
#include "testing/ui/testing_window.h"
#include "platform/gui/test_driver.h"
#include "platform/gui/window.h"
#include "platform/sys/atomic_writer.h"
#include "platform/sys/identity.h"
#include "platform/sys/paths.h"
#include "platform/sys/single_instance.h"
#include "platform/sys/work_folder.h"
#include "platform/text/cp1251.h"
#include "platform/text/literal.h"

using namespace velmora;
using namespace velmora::text::literals;

namespace {

// Set only by the program's own tests: message boxes are answered at once
// and their texts written to the standard output.
bool autoAnswer() { return !sys::envValue("VELMORA_AUTOANSWER").empty(); }

// A message before the launcher exists.
void stopMessage(std::string_view title, std::string_view message) {
  std::optional<gui::TestDriver> driver;
  if (autoAnswer()) {
    driver.emplace();
    driver->answer("WinMsg", 2);
    std::printf("%s: %s\n", text::toUtf8(title).c_str(), text::toUtf8(message).c_str());
    std::fflush(stdout);
  }
  frame::stopBox(title, message);
}

// Set only by the start-up benchmark: "shown" is written to the standard
// output when the launcher paints its first frame on the screen.
class FirstFrameReport : public QObject {
 public:
  bool eventFilter(QObject* o, QEvent* e) override {
    auto* w = static_cast<QWidget*>(o);
    if (e->type() == QEvent::Paint && w->y() >= 0) {
      std::printf("shown\n");
      std::fflush(stdout);
      o->removeEventFilter(this);
    }
    return false;
  }
};

std::string programFile() {
  return sys::programName(QCoreApplication::applicationFilePath().toStdString());
}

}  // namespace

int main(int argc, char** argv) {
  // Tables and files written past a file-size limit fail and are reported.
  sys::ignoreFileSizeSignal();
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication qapp(argc, argv);
  const std::string exe = programFile();

  sys::SingleInstance instance(exe);
  if (instance.alreadyRunning()) {
    stopMessage("Stop", "Программа уже запущена"_w);
    return 0;
  }

  sys::FolderCheck why{};
  std::optional<std::string> work = sys::workFolder("VR6", &why);
  if (!work) {
    stopMessage(frame::CNAMEAPP, std::string("Рабочая папка недоступна: "_w) + sys::runtimeBase() + "/VR6");
    return 1;
  }

  frame::App app;
  frame::StartUpInput in{.programFile = exe,
                         .workingFolder = *work,
                         .screenWidth = gui::screenWidth(),
                         .screenHeight = gui::screenHeight(),
                         .userName = sys::userName(),
                         .computerName = sys::computerName(),
                         .today = text::today()};
  app.st = frame::startUpProgram(app.engine, in).st;
  // The modes' windows come with their own subsystems.
  app.modes = frame::LauncherModes{};
  app.modes.testing = [&app] { testing::TESTER(app.st); };
  app.modes.editor = [&app] { editor::GENER(app.st, app.engine); };
  app.modes.settings = [&app] { velmora::results::openSettings(app.st, app.engine); };

  frame::buildLauncher(app);
  FirstFrameReport report;
  if (!sys::envValue("VELMORA_REPORT_FIRST_FRAME").empty())
    if (gui::Window* w = gui::findWindow("WinSpl")) w->widget()->installEventFilter(&report);
  std::optional<std::string_view> argument;
  if (argc > 1) argument = argv[1];
  frame::runLauncher(app, argument);
  for (const std::string& name : gui::openWindows())
    if (gui::Window* w = gui::findWindow(name)) w->release();
  app.engine.closeAll();
  return 0;
}
