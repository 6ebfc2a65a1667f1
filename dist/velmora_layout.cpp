// velmora_layout FOLDER: lays out a program folder with its shared tables
// (settings record, roster, per-day attempts) and its empty folders.
#include <cstdio>
#include <string>

#include <filesystem>

#include "frame/core/work_tables.h"
#include "platform/dbf/dbf.h"
#include "results/core/protocol_files.h"
#include "results/core/results_tables.h"

namespace {

// The results tables test1.dbf and test2.dbf ship in WRK, the results folder
// of a fresh installation; tables already there keep their rows.
bool layOutResultsTables(const std::string& folder, std::string* error) {
  namespace fs = std::filesystem;
  const fs::path work = fs::path(folder) / "WRK";
  if (fs::exists(velmora::results::findNoCase(work, "test1.dbf")) &&
      fs::exists(velmora::results::findNoCase(work, "test2.dbf")))
    return true;
  velmora::dbf::Engine engine;
  if (velmora::results::createResultsTables(engine, work)) return true;
  *error = "cannot create the results tables in " + work.string() + ": " + engine.lastError();
  return false;
}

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
