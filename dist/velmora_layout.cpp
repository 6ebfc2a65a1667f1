// velmora_layout FOLDER [--example SOURCE]: lays out a program folder with
// its shared tables (settings record, roster, per-day attempts), its empty
// folders and, for a folder that has none yet, its installation values with
// fresh keys and the default settings line of edition 5.1, the files at its
// top that the stations write (edition 5.1's results tables and the build
// logs); with --example also the example group and the example test
// built from the project in SOURCE (left alone when already there).
#include <cstdio>
#include <string>

#include <filesystem>

#include "edition51/app/classic_state.h"
#include "edition51/frame/installation.h"
#include "edition51/frame/settings_line.h"
#include "edition51/results/results_tables.h"
#include "edition51/testfiles/test_builder.h"
#include "edition61/builder/builder.h"
#include "example.h"
#include "edition61/frame/work_tables.h"
#include "platform/dbf/dbf.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"
#include "edition61/results/results_tables.h"

namespace {

// The results tables test1.dbf and test2.dbf ship in WRK, the results folder
// of a fresh installation; tables already there keep their rows.
bool layOutResultsTables(const std::string& folder, std::string* error) {
  namespace fs = std::filesystem;
  const fs::path work = fs::path(folder) / "WRK";
  if (fs::exists(velmora::sys::disk::findNoCaseOr(work, "test1.dbf")) &&
      fs::exists(velmora::sys::disk::findNoCaseOr(work, "test2.dbf")))
    return true;
  velmora::dbf::Engine engine;
  if (velmora::edition61::createResultsTables(engine, work)) return true;
  *error = "cannot create the results tables in " + work.string() + ": " + engine.lastError();
  return false;
}

// The installation file is made once, with fresh keys; the keys of an
// existing folder are never changed, since its files were written with them.
// `folder` is the disk's name; the edition's functions take program texts.
bool layOutInstallation(const velmora::sys::Path& folder, std::string* error) {
  if (velmora::edition51::ensureInstallation(folder.text())) return true;
  *error = "cannot write the installation file in " + folder.string();
  return false;
}

// Edition 5.1 starts only with a settings line: a folder without one gets
// the default line (what the program's "i" argument writes); an existing
// line keeps its settings and password.
bool layOutClassicSettings(const velmora::sys::Path& folder, std::string* error) {
  const std::string file = folder.text() + "/" + std::string(velmora::edition51::kSettingsFile);
  if (velmora::sys::fileExists(file)) return true;
  velmora::edition51::Installation inst;
  if (const velmora::sys::Status read = velmora::edition51::readInstallation(folder.text(), inst); !read) {
    *error = read.text;
    return false;
  }
  if (velmora::edition51::writeSettingsFile(file, inst.settingsKey,
                                          velmora::edition51::defaultSettings(velmora::edition51::settingsTimeNow())))
    return true;
  *error = "cannot write the settings line " + velmora::sys::diskName(file);
  return false;
}

// The files at the folder's top that every station writes are made here,
// so that they are there when the folder is the administrator's and the
// stations may only write them: edition 5.1's results tables (empty) and
// both builders' logs (empty); what is there is kept.
bool layOutStationFiles(const std::string& folder, std::string* error) {
  velmora::dbf::Engine engine;
  const std::string opened = velmora::edition51::openClassicResultsTables(engine, velmora::sys::Path(folder).text());
  engine.closeAll();
  if (!opened.empty()) {
    *error = "cannot make the results tables of edition 5.1 in " + folder + ": " + opened;
    return false;
  }
  for (std::string_view log : {velmora::edition61::kBuildLogFile, velmora::edition51::kBuildLogFile}) {
    const std::string file = folder + "/" + std::string(log);
    if (!velmora::sys::disk::claimNewFile(file) && !velmora::sys::disk::plainFileExists(file)) {
      *error = "cannot make the build log " + file;
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const bool example = argc == 4 && std::string(argv[2]) == "--example";
  if (argc != 2 && !example) {
    std::fprintf(stderr, "usage: velmora_layout FOLDER [--example SOURCE]\n");
    return 2;
  }
  const velmora::sys::Status laid = velmora::edition61::layOutProgramFolder(argv[1]);
  std::string error = laid.text;
  if (!laid ||
      !layOutResultsTables(argv[1], &error) ||
      !layOutInstallation(argv[1], &error) || !layOutClassicSettings(argv[1], &error) ||
      !layOutStationFiles(argv[1], &error) ||
      (example && !velmora::layout::layOutExample(argv[1], argv[3], &error))) {
    std::fprintf(stderr, "velmora_layout: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
