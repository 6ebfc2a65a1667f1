// Velmora5: the program entry (MAIN), with nothing taken over.
#include "classic/app/program.h"

int main(int argc, char** argv) { return velmora::classic::runClassicProgram(argc, argv); }
