#include "edition61/app/program.h"

#include <QApplication>
#include <optional>

#include "edition61/editor/ui/editor.h"
#include "core/frame/program_identity.h"
#include "core/frame/program_session.h"
#include "edition61/frame/startup.h"
#include "edition61/frame/ui/launcher.h"
#include "core/frame/ui/dialogs.h"
#include "core/frame/ui/module_failures.h"
#include "platform/gui/application.h"
#include "platform/gui/window.h"
#include "platform/sys/atomic_writer.h"
#include "platform/sys/identity.h"
#include "platform/sys/paths.h"
#include "platform/text/cp1251.h"
#include "platform/text/literal.h"
#include "edition61/results/ui/settings_pages.h"
#include "edition61/testing/ui/testing_window.h"

namespace velmora::edition61 {
namespace {

using namespace velmora::text::literals;

std::string programFile() {
  return sys::programName(QCoreApplication::applicationFilePath().toStdString());
}

}  // namespace

int runProgram(int argc, char** argv, const ProgramSeams& seams) {
  // Tables and files written past a file-size limit fail and are reported.
  sys::ignoreFileSizeSignal();
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  gui::Application qapp(argc, argv);
  const std::string exe = programFile();
  auto stopMessage = [&seams](std::string_view title, std::string_view message) {
    if (seams.stopMessage)
      seams.stopMessage(title, message);
    else
      frame::stopBox(title, message);
  };
  auto tell = [&seams](std::string_view title, std::string_view message) {
    if (seams.stopMessage)
      seams.stopMessage(title, message);
    else
      frame::showMessage(title, message);
  };

  // One running copy of this program file per user session, and its working
  // folder; both follow the program file, so a copy started from another
  // program folder keeps its own. The session outlives the program context:
  // a working folder made for this run goes after everything that used it.
  const frame::ProgramSession session("VR6", exe);
  switch (session.start()) {
    case frame::ProgramSession::Start::AlreadyRunning: stopMessage("Stop", session.message()); return 0;
    case frame::ProgramSession::Start::NoWorkFolder: stopMessage(frame::CNAMEAPP, session.message()); return 1;
    case frame::ProgramSession::Start::Run:
      if (!session.message().empty()) tell(frame::CNAMEAPP, session.message());
      break;
  }
  const std::string work = session.workFolder();

  // The program context, passed down to every mode for the whole run. It
  // goes before the application object, with the testing window's state.
  App app;
  StartUpInput in{.programFile = exe,
                  .workingFolder = work,
                  .screenWidth = gui::screenWidth(),
                  .screenHeight = gui::screenHeight(),
                  .userName = sys::userName(),
                  .computerName = sys::computerName(),
                  .today = text::today()};
  app.st = startUpProgram(app.engine, in).st;
  // A page engine or sound player that cannot be loaded is told as it is
  // first needed.
  frame::showModuleFailures(std::string(frame::CNAMEAPP));
  // The modes' windows come with their own subsystems.
  app.modes = LauncherModes{};
  app.modes.testing = [&app] { runTestingMode(app.st); };
  app.modes.editor = [&app] { runEditorMode(app.st, app.engine); };
  app.modes.settings = [&app] { openSettings(app.st, app.engine); };

  buildLauncher(app);
  if (seams.launcherBuilt)
    if (gui::Window* w = gui::findWindow("WinSpl")) seams.launcherBuilt(*w);
  std::optional<std::string_view> argument;
  if (argc > 1) argument = argv[1];
  runLauncher(app, argument);
  for (const std::string& name : gui::openWindows())
    if (gui::Window* w = gui::findWindow(name)) w->release();
  app.engine.closeAll();
  return 0;
}

}  // namespace velmora::edition61
