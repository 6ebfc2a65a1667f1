// velmora_layout FOLDER: lays out a program folder with its shared tables
// (settings record, roster, per-day attempts) and its empty folders.
#include <cstdio>
#include <string>

#include "frame/core/work_tables.h"

namespace {

// The results tables test1.dbf and test2.dbf belong to the results
// subsystem, which makes them where results are recorded; the layout tool
// creates nothing of its own for them.
bool layOutResultsTables(const std::string& /*folder*/, std::string* /*error*/) { return true; }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: velmora_layout FOLDER\n");
    return 2;
  }
  std::string error;
  if (!velmora::frame::layOutProgramFolder(argv[1], &error) ||
      !layOutResultsTables(argv[1], &error)) {
    std::fprintf(stderr, "velmora_layout: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
