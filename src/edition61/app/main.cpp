// Velmora: the program entry (MAIN), with nothing taken over.
#include "edition61/app/program.h"

int main(int argc, char** argv) { return velmora::edition61::runProgram(argc, argv); }
