// The program Velmora5 for the start-up benchmark: "shown" is written to the
// standard output when the launcher paints its first frame on the screen.
#include "edition51/app/program.h"
#include "first_frame_report.h"
#include "platform/gui/window.h"

int main(int argc, char** argv) {
  FirstFrameReport report;
  velmora::edition51::ClassicProgramSeams seams;
  seams.launcherBuilt = [&report](velmora::gui::Window& launcher) { launcher.widget()->installEventFilter(&report); };
  return velmora::edition51::runClassicProgram(argc, argv, seams);
}
