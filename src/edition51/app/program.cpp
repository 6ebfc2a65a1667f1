#include "edition51/app/program.h"

#include <QApplication>

#include "edition51/app/classic_state.h"
#include "edition51/app/editor_mode.h"
#include "edition51/kit/classic_look.h"
#include "edition51/kit/system_helpers.h"
#include "edition51/testing/tester_window.h"
#include "edition51/ui/launcher.h"
#include "core/frame/program_session.h"
#include "core/frame/ui/dialogs.h"
#include "core/frame/ui/module_failures.h"
#include "platform/gui/application.h"
#include "platform/gui/window.h"
#include "platform/sys/atomic_writer.h"
#include "platform/sys/paths.h"
#include "platform/text/literal.h"

namespace velmora::edition51 {

using namespace velmora::text::literals;

int runClassicProgram(int argc, char** argv, const ClassicProgramSeams& seams) {
  // Files written past a file-size limit fail and are reported.
  sys::ignoreFileSizeSignal();
  // The testing window holds a page view; the page engine asks for this
  // before the application object exists.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  gui::Application qapp(argc, argv);
  // Every box, form and owner-drawn button from here on takes the
  // edition's metrics and its button table.
  kit::useClassicLook();
  const std::string exe = sys::programName(QCoreApplication::applicationFilePath().toStdString());
  auto stopMessage = [&seams](std::string_view title, std::string_view message) {
    if (seams.stopMessage) seams.stopMessage(title, message);
    else frame::stopBox(title, message);
  };
  auto tell = [&seams](std::string_view title, std::string_view message) {
    if (seams.stopMessage) seams.stopMessage(title, message);
    else frame::showMessage(title, message);
  };

  // One running copy of this program file per user session, and its working
  // folder; both follow the program file, so the other edition beside it and
  // a copy started from another program folder run on their own. The
  // session outlives the program context: a working folder made for this
  // run goes after everything that used it.
  const frame::ProgramSession session("VR5", exe);
  ClassicApp app;
  switch (session.start()) {
    case frame::ProgramSession::Start::AlreadyRunning: stopMessage("Stop", session.message()); return 0;
    case frame::ProgramSession::Start::NoWorkFolder: stopMessage(app.st.appName, session.message()); return 1;
    case frame::ProgramSession::Start::Run:
      if (!session.message().empty()) tell(app.st.appName, session.message());
      break;
  }
  const std::string work = session.workFolder();
  ClassicStartInput in{.programFile = exe,
                       .workingFolder = work,
                       .screenWidth = gui::screenWidth(),
                       .screenHeight = gui::screenHeight(),
                       .keyboardLayout = std::to_string(kit::currentKeyboardLayout()),
                       .pictureService = kit::startPictureService()};
  if (argc > 1) in.argument = std::string(argv[1]);
  const ClassicStartResult r = startUpClassic(app.st, in);
  if (r.defaultsFailed) frame::showMessage(app.st.appName, settingsNotWrittenMessage(app.st, r.defaults));
  if (r.status != ClassicStart::Ready) {
    stopMessage(app.st.appName, classicStartMessage(app.st, r));
    return 1;
  }
  // A page engine or sound player that cannot be loaded is told as it is
  // first needed.
  frame::showModuleFailures(app.st.appName);
  app.modes.editor = [&app] { runClassicEditor(app); };
  app.modes.testing = [&app] { runClassicTesting(app); };
  if (seams.modes) seams.modes(app);

  gui::Window& launcher = buildClassicLauncher(app);
  if (seams.launcherBuilt) seams.launcherBuilt(launcher);
  runClassicLauncher(app);
  for (const std::string& name : gui::openWindows())
    if (gui::Window* w = gui::findWindow(name)) w->release();
  return 0;
}

}  // namespace velmora::edition51
