// The program Velmora for the start-up benchmark: "shown" is written to the
// standard output when the launcher paints its first frame on the screen.
#include "edition61/app/program.h"
#include "first_frame_report.h"
#include "platform/gui/window.h"

int main(int argc, char** argv) {
  FirstFrameReport report;
  velmora::edition61::ProgramSeams seams;
  seams.launcherBuilt = [&report](velmora::gui::Window& splash) { splash.widget()->installEventFilter(&report); };
  return velmora::edition61::runProgram(argc, argv, seams);
}
