// The program Velmora for tests that start it as a process: a message that
// ends the program before the launcher exists is answered at once, and its
// title and text are written to the standard output.
#include "answering_stop.h"
#include "edition61/app/program.h"

int main(int argc, char** argv) {
  velmora::edition61::ProgramSeams seams;
  seams.stopMessage = velmora::testutil::answerStopMessage;
  return velmora::edition61::runProgram(argc, argv, seams);
}
