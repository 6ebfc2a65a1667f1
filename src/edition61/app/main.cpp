// Velmora: the program entry (MAIN), with nothing taken over.
#include "app/program.h"

int main(int argc, char** argv) { return velmora::app::runProgram(argc, argv); }
