// The program Velmora5 from start to end, with the points a caller may take
// over: the program's own main passes none, a test or benchmark its own
// (answering the stop message, reporting the first frame, the modes).
#pragma once
#include <functional>
#include <string_view>

#include "edition51/ui/launcher.h"

namespace velmora::gui {
class Window;
}

namespace velmora::edition51 {

struct ClassicProgramSeams {
  // Shows a message that ends the program before the launcher exists
  // (title, text), and the one note before it that the program goes on
  // with (no lock against a second start could be taken). Empty: the
  // frame's stop box, and its message box for the note.
  std::function<void(std::string_view title, std::string_view message)> stopMessage;
  // Called once the launcher is built, before it is shown.
  std::function<void(gui::Window& launcher)> launcherBuilt;
  // Fills in the modes of the launcher (testing, editor); empty ones answer
  // that the mode is not available.
  std::function<void(ClassicApp& app)> modes;
};

// Runs the program (the entry MAIN): one running copy of each program file per
// user session, with its own working folder; the program-wide state, folders,
// texts and settings line; then the launcher, whose loop is the program's main
// loop. The first argument may write the
// default settings line ("i..."), start testing ("T...") or the editor
// ("G...") directly. Returns the exit code.
int runClassicProgram(int argc, char** argv, const ClassicProgramSeams& seams = {});

}  // namespace velmora::edition51
