// The program Velmora from start to end, with the points a caller may take
// over: the program's own main passes the plain ones, a test or benchmark
// its own (answering the stop message, reporting the first frame).
#pragma once
#include <functional>
#include <string_view>

namespace velmora::gui {
class Window;
}

namespace velmora::edition61 {

struct ProgramSeams {
  // Shows a message that ends the program before the launcher exists
  // (title, text), and the one note before it that the program goes on
  // with (no lock against a second start could be taken). Empty: the
  // frame's stop box, and its message box for the note.
  std::function<void(std::string_view title, std::string_view message)> stopMessage;
  // Called once the launcher's splash window is built, before it is shown.
  std::function<void(gui::Window& splash)> launcherBuilt;
};

// Runs the program (the entry MAIN): one running copy of each program file per
// user session, with its own working folder; the program-wide state, folders
// and the per-day table trim; then the launcher, whose loop is the program's
// main loop. The first argument may start the
// testing mode ("T...") or the editor ("G...") directly. Returns the exit code.
int runProgram(int argc, char** argv, const ProgramSeams& seams = {});

}  // namespace velmora::edition61
