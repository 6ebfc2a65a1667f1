// The program Velmora5 for tests that start it as a process: a message that
// ends the program before the launcher exists is answered at once, and its
// title and text are written to the standard output.
#include "answering_stop.h"
#include "classic/app/program.h"

int main(int argc, char** argv) {
  velmora::classic::ClassicProgramSeams seams;
  seams.stopMessage = velmora::testutil::answerStopMessage;
  return velmora::classic::runClassicProgram(argc, argv, seams);
}
