// Velmora5: the program entry (MAIN), with nothing taken over.
#include "edition51/app/program.h"

int main(int argc, char** argv) { return velmora::edition51::runClassicProgram(argc, argv); }
