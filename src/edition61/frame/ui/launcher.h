// The launcher WinSpl, the program's main window: four mode buttons, the
// product's web link and a page view kept as the page browser until the
// first mode starts. SPLASHDELAY runs a mode; RELEASEAPP ends the program.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/frame/launcher_common.h"
#include "edition61/frame/program_state.h"
#include "platform/dbf/dbf.h"

namespace velmora::web {
class Browser;
}

namespace velmora::edition61 {

// Entry points of the modes, filled by the program. An empty one shows that
// the mode is not available in this build.
struct LauncherModes {
  std::function<void()> testing;   // the testing window; returns when it closes
  std::function<void()> editor;    // the editor; SETT (WRK/TPTL) is open, the password given
  std::function<void()> settings;  // the settings dialog
};

// What lives for the whole run: the program-wide state, the table work
// areas and the page browser (browser: the launcher's view until the first
// mode starts, then whatever testing mode assigns).
struct App {
  ProgramState st;
  dbf::Engine engine;
  web::Browser* browser = nullptr;  // OBROWSER
  LauncherModes modes;
  bool withBrowser = true;  // false: no page view (tests without the page engine)
};

// The launcher's welcome page (windows-1251).
std::string launcherWelcomePage();

// Builds WinSpl at row -500 with its controls and hot keys, and the page
// view navigated to the welcome page.
void buildLauncher(App& app);

// The first argument's mode (ISTART1), the launcher shown centred or the
// direct mode run, then the launcher's loop until it is released. Returns
// when the program is to end.
void runLauncher(App& app, std::optional<std::string_view> argument);

// mode 0: the launcher is shown (or the direct mode runs); 1 testing,
// 2 editor.
void runStartMode(App& app, common::StartMode mode);
// SPLASHDELAY: runs the launcher or the mode asked at start.
void SPLASHDELAY(App& app, common::StartMode mode);

// The orderly exit: the working copies of test files are deleted and the
// launcher released.
void quitProgram(App& app);
// RELEASEAPP: deletes the working copies of tests and ends the program.
void RELEASEAPP(App& app);

// The message shown when a mode's WRK table is missing.
std::string missingTableMessage(std::string_view table);

}  // namespace velmora::edition61
