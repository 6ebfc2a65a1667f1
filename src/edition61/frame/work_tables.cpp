#include "edition61/frame/work_tables.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "edition61/frame/settings_record.h"
#include "platform/dbf/missing_table.h"
#include "platform/sys/files.h"
#include "platform/sys/held_folder.h"
#include "platform/sys/paths.h"

namespace velmora::edition61 {

namespace fs = std::filesystem;

const std::vector<dbf::FieldDef>& groupFields() {
  static const std::vector<dbf::FieldDef> f = {{"ID_", 'C', 4, 0}, {"NAME_", 'C', 50, 0}};
  return f;
}

const std::vector<dbf::FieldDef>& personFields() {
  static const std::vector<dbf::FieldDef> f = {{"ID_STD", 'C', 12, 0},
                                               {"ID_G", 'C', 4, 0},
                                               {"STD_", 'C', 50, 0},
                                               {"DATE_BEG", 'D', 8, 0},
                                               {"DOP_", 'C', 100, 0}};
  return f;
}

const std::vector<dbf::FieldDef>& dayAttemptFields() {
  static const std::vector<dbf::FieldDef> f = {{"FIO_", 'C', 50, 0},
                                               {"TEST_NAME", 'C', 100, 0},
                                               {"COMP_", 'C', 40, 0},
                                               {"DATE_", 'D', 8, 0},
                                               {"TEST_REP", 'N', 3, 0}};
  return f;
}

bool trimDayAttempts(dbf::Engine& engine, const std::string& pathWork, const text::Date& today) {
  dbf::Table* t = engine.open(pathWork + "TSTDAY", "TSTDAY", /*shared=*/false);
  if (!t) return false;
  t->evaluate([](dbf::Table& row) { row.deleteCurrent(); },
              [&](const dbf::Table& row) { return !(row.getDate("DATE_") == today); });
  const bool packed = t->pack();
  engine.close("TSTDAY");
  return packed;
}

namespace {

// Makes each missing step of `path` (a disk name below the guarded program
// folder) from the folder above it, no link followed.
sys::Status makeFolder(const std::string& path) {
  sys::Status status;
  (void)sys::HeldFolder::of(path, &status, true);
  if (!status)
    status.text = "cannot make folder " + path + ": " + (status.refusesEntry() ? status.text : std::strerror(status.error));
  return status;
}

// The engine's cause of a failed create or open, with the message to show.
sys::Status engineFailure(const dbf::Engine& engine, std::string message) {
  sys::Status status = engine.status();
  status.text = std::move(message);
  return status;
}

// The table `name` of `folder` (a disk name, as the lay-out is given its
// folder; the engine takes program texts), made when missing and kept, rows
// and all, when there.
sys::Status makeTable(dbf::Engine& engine, const std::string& folder, const char* name,
                      const std::vector<dbf::FieldDef>& fields) {
  if (!dbf::makeMissingTable(engine, sys::programName(folder), name, fields))
    return engineFailure(engine, "cannot make table " + folder + "/" + name + ": " + engine.lastError());
  return sys::Status::success();
}

// Older layouts wrote the folder they laid out into the settings record's
// results folder, so a copy of the folder went on recording into the
// original. Laid out again, a folder whose record names that very folder
// gets the blank value, which means the program's own folder: its results
// stay where they are, and its copies record into themselves. Any other
// value is the administrator's and is kept.
sys::Status clearOwnFolderPath(dbf::Engine& engine, const std::string& settingsFile, const std::string& folder) {
  dbf::Table* t = engine.open(sys::programName(settingsFile), "SETT", /*shared=*/true);
  if (!t) return engineFailure(engine, "cannot read the settings record: " + engine.lastError());
  const std::string stored = t->getTrim("PATH_PRG");
  sys::Status status = sys::Status::success();
  if (!t->eof() && (stored == folder || stored == sys::programName(folder))) {
    if (!t->lockCurrent()) {
      status = engineFailure(engine, "the settings record is locked by a station: " + settingsFile);
    } else {
      t->set("PATH_PRG", "");
      if (!t->commit()) status = engineFailure(engine, "cannot write the settings record: " + settingsFile);
      t->unlock();
    }
  }
  engine.close("SETT");
  return status;
}

}  // namespace

sys::Status layOutProgramFolder(const std::string& folderIn) {
  std::error_code ec;
  std::string folder = fs::absolute(folderIn, ec).lexically_normal().string();
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  // Station users may write into the folder: below it nothing is made,
  // opened or replaced through a link (platform/sys/held_folder.h).
  sys::guardFolder(folder);
  for (const char* sub : {"TESTS", "DOCUM/STD", "DOCUM/TST", "PROJECT", "WRK"})
    if (sys::Status made = makeFolder(folder + "/" + sub); !made) return made;

  dbf::Engine engine;
  // The settings record as the disk spells its name; made only where no
  // entry has it.
  const std::string settingsFile = sys::disk::findNoCaseOr(folder + "/WRK", "TPTL.dbf");
  if (!fs::exists(fs::symlink_status(settingsFile, ec))) {
    if (!engine.create(sys::programName(settingsFile), settingsFields()))
      return engineFailure(engine, "cannot make table " + settingsFile + ": " + engine.lastError());
    dbf::Table* t = engine.open(sys::programName(settingsFile), "SETT", /*shared=*/false);
    if (!t) return engineFailure(engine, "cannot write the settings record: " + engine.lastError());
    if (!t->append())
      return sys::Status::failure(dbf::DbfCode::NotCreated, "cannot write the settings record: " + engine.lastError());
    writeSettings(*t, defaultSettings());
    const bool written = t->commit();
    engine.close("SETT");
    if (!written) {
      std::string name;
      const sys::HeldFolder held = sys::HeldFolder::ofFile(settingsFile, name, nullptr);
      (void)held.remove(name);  // so the next lay-out makes it again
      return sys::Status::failure(dbf::DbfCode::NotCreated, "cannot write the settings record: " + settingsFile);
    }
  } else if (sys::Status cleared = clearOwnFolderPath(engine, settingsFile, folder); !cleared) {
    return cleared;
  }
  for (const auto& [name, fields] : {std::pair{"GRP.dbf", &groupFields()}, std::pair{"STD.dbf", &personFields()},
                                     std::pair{"TSTDAY.dbf", &dayAttemptFields()}})
    if (sys::Status made = makeTable(engine, folder + "/WRK", name, *fields); !made) return made;
  return sys::Status::success();
}

}  // namespace velmora::edition61
