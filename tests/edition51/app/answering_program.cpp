// The program Velmora5 for tests that start it as a process: a message that
// ends the program before the launcher exists is answered at once, and its
// title and text are written to the standard output.
#include "answering_stop.h"
#include "edition51/app/program.h"

int main(int argc, char** argv) {
  velmora::edition51::ClassicProgramSeams seams;
  seams.stopMessage = velmora::testutil::answerStopMessage;
  return velmora::edition51::runClassicProgram(argc, argv, seams);
}
