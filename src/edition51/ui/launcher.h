// The classic edition's launcher WinSpl, the program's main window: its
// title, two mode buttons, the settings and exit buttons and the product's
// web link. runLauncherMode runs a mode (also a mode given on the command line,
// when the launcher never stays on the screen); quitClassicProgram ends the program.
#pragma once
#include <functional>

#include "edition51/app/classic_state.h"
#include "core/common/mode_slot.h"

namespace velmora::gui {
class Window;
}

namespace velmora::edition51 {

struct ClassicTester;

// Entry points of the modes, filled by the program. An empty one answers
// that the mode is not available in this build.
struct ClassicModes {
  std::function<void()> testing;  // the testing window; returns when it closes
  std::function<void()> editor;   // the editor window; the password was given
};

// Edition 5.1's program context: the program (classic/app/program.cpp) owns
// it for the whole run and passes it down to the launcher and every mode.
struct ClassicApp {
  ClassicState st;
  ClassicModes modes;
  std::string desktopFolder;  // where the desktop launcher lives; "" = the user's desktop
  // The testing window's state while testing mode is open
  // (classic/testing/tester_window.h).
  common::ModeSlot<ClassicTester> tester;
};

inline constexpr int kLauncherWidth = 510, kLauncherHeight = 160;

// Builds WinSpl (not shown yet) with its controls and hot keys.
gui::Window& buildClassicLauncher(ClassicApp& app);

// Shows the launcher centred (or runs the direct mode of ISTART) and runs
// its loop until it is released. Returns when the program is to end.
void runClassicLauncher(ClassicApp& app);

// mode 0: from the launcher's start; 1 the testing button; 2 the editor
// button (after the password prompt).
void runLauncherMode(ClassicApp& app, common::StartMode mode);
// SPLASHDELAY: runs the launcher or a mode of it.
void SPLASHDELAY(ClassicApp& app, common::StartMode mode);

// The orderly exit: the station's working copies of test files are deleted,
// every window is released, the launcher last.
void quitClassicProgram(ClassicApp& app);
// RELEASEAPP: deletes the working copies of tests and ends the program.
void RELEASEAPP(ClassicApp& app);

}  // namespace velmora::edition51
