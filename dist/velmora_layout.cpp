// velmora_layout FOLDER [--templates SOURCE] [--example SOURCE]
//                [--place FILE NAME MODE]...: lays out a
// program folder with its folders, its shared tables (settings record,
// roster, per-day attempts), with --templates the protocol templates of
// SOURCE that it has not yet, and, for a folder that has none yet, its
// installation values with fresh keys and the default settings line of
// edition 5.1, the files at its top that the stations write (edition 5.1's
// results tables and the build logs); with --example also the example group
// and the example test built from the project in SOURCE (left alone when
// already there); each --place puts FILE at the folder's top as NAME with
// MODE (the programs, their modules, the launchers' icon), replacing what
// is there whole.
//
// Laid out again, the folders below the program folder may be written by
// the stations' users: every folder is reached without following a link,
// the templates are made with O_EXCL from DOCUM's descriptor, a table that
// is there is kept with its rows (only a missing one is made), a table of
// several names is given one name of its own again (one_name.h), and a
// table that is anything but a regular file (a link, a pipe) is refused,
// named, and left as it is.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "edition51/app/classic_state.h"
#include "edition51/frame/installation.h"
#include "edition51/frame/settings_line.h"
#include "edition51/results/results_tables.h"
#include "edition51/testfiles/test_builder.h"
#include "edition61/builder/builder.h"
#include "example.h"
#include "one_name.h"
#include "edition61/frame/work_tables.h"
#include "platform/dbf/dbf.h"
#include "platform/sys/files.h"
#include "platform/sys/held_folder.h"
#include "platform/sys/paths.h"
#include "edition61/results/results_tables.h"

namespace {

// The folders below the program folder, each made where it is missing, no
// link followed on the way.
bool layOutFolders(const std::string& folder, std::string* error) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);  // the folder itself is the administrator's choice
  for (const char* below : {"WRK", "DOCUM", "DOCUM/STD", "DOCUM/TST", "TESTS", "PROJECT"}) {
    velmora::sys::Status made;
    if (!velmora::sys::HeldFolder::openDisk(folder, below, &made, /*create=*/true).ok()) {
      *error = made.text;
      return false;
    }
  }
  return true;
}

// The tables that the layout opens or makes, in WRK and at the top: what is
// at their names must be a regular file, or nothing. One of several names is
// given one name of its own again, its rows kept, and named.
bool checkTables(const std::string& folder, std::string* error) {
  struct Tables {
    const char* below;
    std::vector<std::string_view> names;
  };
  const Tables all[] = {
      {"WRK", {"TPTL.dbf", "GRP.dbf", "STD.dbf", "TSTDAY.dbf", "test1.dbf", "test2.dbf"}},
      {"", {velmora::edition51::kRunTableFile, velmora::edition51::kAnswerTableFile}},
  };
  const bool linksNeedAccess = velmora::sys::hardLinksProtected();
  for (const Tables& tables : all) {
    velmora::sys::Status opened;
    const velmora::sys::HeldFolder held = velmora::sys::HeldFolder::openDisk(folder, tables.below, &opened);
    if (!held.ok()) {
      *error = opened.text;
      return false;
    }
    for (std::string_view table : tables.names) {
      const std::optional<std::string> name = held.findEntry(table);
      const velmora::sys::EntryKind kind = name ? held.kindOf(*name) : velmora::sys::EntryKind::None;
      if (kind == velmora::sys::EntryKind::HardLinked) {
        bool copied = false;
        if (const velmora::sys::Status one = velmora::layout::giveOneName(held, *name, linksNeedAccess, &copied); !one) {
          *error = one.text;
          return false;
        }
        if (copied)
          std::fprintf(stderr, "velmora_layout: %s had a second name: copied whole, every row kept, into a file of "
                       "its own under its name; the other name keeps the old copy\n",
                       held.pathOf(*name).c_str());
      } else if (kind != velmora::sys::EntryKind::None && kind != velmora::sys::EntryKind::Regular) {
        // What it leads to is not touched; nothing but the entry itself is
        // to be removed.
        *error = velmora::sys::Status::refusal(held.pathOf(*name), kind).text +
                 ": left as it is; put the table itself at this name, or remove the entry (what it leads to is kept), "
                 "and lay the folder out again";
        return false;
      }
    }
  }
  return true;
}

// The protocol templates (*.rtf of `source`) that DOCUM has not yet; one
// that is there, or anything at its name, is kept.
bool copyTemplates(const std::string& folder, const std::filesystem::path& source, std::string* error) {
  velmora::sys::Status opened;
  const velmora::sys::HeldFolder docum = velmora::sys::HeldFolder::openDisk(folder, "DOCUM", &opened);
  if (!docum.ok()) {
    *error = opened.text;
    return false;
  }
  std::vector<std::filesystem::path> templates;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(source, ec))
    if (e.path().extension() == ".rtf" && e.is_regular_file()) templates.push_back(e.path());
  if (ec) {
    *error = "cannot list the templates in " + source.string() + ": " + ec.message();
    return false;
  }
  std::sort(templates.begin(), templates.end());
  for (const std::filesystem::path& t : templates) {
    const velmora::sys::Descriptor from(::open(t.c_str(), O_RDONLY | O_CLOEXEC));
    if (!from.ok()) {
      *error = "cannot read the template " + t.string();
      return false;
    }
    const velmora::sys::Status copied = docum.copyIn(from.get(), t.filename().string(), /*overwrite=*/false);
    if (copied.refusesEntry()) {
      // Something a station's user put there (a link, a pipe): kept, named.
      std::fprintf(stderr, "velmora_layout: %s: left as it is\n", copied.text.c_str());
    } else if (!copied && copied.error != EEXIST) {
      *error = "cannot copy the template " + t.string() + ": " + copied.text;
      return false;
    }
  }
  return true;
}

// The results tables test1.dbf and test2.dbf ship in WRK, the results folder
// of a fresh installation; each is made only when missing, so a table
// already there keeps its rows whatever became of the other.
bool layOutResultsTables(const std::string& folder, std::string* error) {
  namespace fs = std::filesystem;
  const fs::path work = fs::path(folder) / "WRK";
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

// A file the programs load or show, put at the folder's top whole under a
// temporary name and renamed: a station starting a program meanwhile gets
// the old file or the new one, never half of one, and a link or anything
// else but a file at the name is refused, named, and left as it is.
struct Placed {
  std::string source, name;
  mode_t mode = 0;
};
bool placeFiles(const std::string& folder, const std::vector<Placed>& files, std::string* error) {
  velmora::sys::Status opened;
  const velmora::sys::HeldFolder top = velmora::sys::HeldFolder::openDisk(folder, "", &opened);
  if (!top.ok()) {
    *error = opened.text;
    return false;
  }
  for (const Placed& f : files) {
    const velmora::sys::Descriptor from(::open(f.source.c_str(), O_RDONLY | O_CLOEXEC));
    if (!from.ok()) {
      *error = "cannot read " + f.source;
      return false;
    }
    velmora::sys::HeldFolder::Replace how;
    how.mode = f.mode;
    if (const velmora::sys::Status put = top.replaceFrom(f.name, from.get(), how); !put) {
      *error = "cannot put " + f.source + " in place: " + put.text;
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const char* usage =
      "usage: velmora_layout FOLDER [--templates SOURCE] [--example SOURCE] [--place FILE NAME MODE]...\n";
  if (argc < 2) {
    std::fprintf(stderr, "%s", usage);
    return 2;
  }
  // The folder as a whole path, so that every file service below knows it
  // for the guarded one.
  std::error_code ec;
  std::string folder = std::filesystem::absolute(argv[1], ec).lexically_normal().string();
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  std::string templates, example;
  std::vector<Placed> placed;
  for (int i = 2; i < argc;) {
    const std::string option = argv[i];
    if ((option == "--templates" || option == "--example") && i + 1 < argc) {
      (option == "--templates" ? templates : example) = argv[i + 1];
      i += 2;
      continue;
    }
    if (option == "--place" && i + 3 < argc) {
      char* end = nullptr;
      const unsigned long mode = std::strtoul(argv[i + 3], &end, 8);
      if (velmora::sys::isPlainName(argv[i + 2]) && *argv[i + 3] != 0 && *end == 0 && mode <= 0777) {
        placed.push_back({argv[i + 1], argv[i + 2], static_cast<mode_t>(mode)});
        i += 4;
        continue;
      }
    }
    std::fprintf(stderr, "%s", usage);
    return 2;
  }
  // The stations' users may write below the folder: the file services reach
  // every file there from it without following a link.
  velmora::sys::guardFolder(folder);
  std::string error;
  bool done = layOutFolders(folder, &error) && checkTables(folder, &error);
  if (done) {
    const velmora::sys::Status laid = velmora::edition61::layOutProgramFolder(folder);
    error = laid.text;
    done = laid.ok();
  }
  done = done && layOutResultsTables(folder, &error) && layOutInstallation(folder, &error) &&
         layOutClassicSettings(folder, &error) && layOutStationFiles(folder, &error) &&
         (templates.empty() || copyTemplates(folder, templates, &error)) &&
         (example.empty() || velmora::layout::layOutExample(folder, example, &error)) &&
         placeFiles(folder, placed, &error);
  if (!done) {
    std::fprintf(stderr, "velmora_layout: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
