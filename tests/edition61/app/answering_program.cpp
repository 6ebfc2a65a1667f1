// The program Velmora for tests that start it as a process: a message that
// ends the program before the launcher exists is answered at once, and its
// title and text are written to the standard output.
#include "answering_stop.h"
#include "edition61/app/program.h"

int main(int argc, char** argv) {
  velmora::app::ProgramSeams seams;
  seams.stopMessage = velmora::testutil::answerStopMessage;
  return velmora::app::runProgram(argc, argv, seams);
}
