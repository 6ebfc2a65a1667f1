#include "edition61/frame/work_tables.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "edition61/frame/settings_record.h"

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
  t->pack();
  engine.close("TSTDAY");
  return true;
}

namespace {

bool makeFolder(const std::string& path, std::string* error) {
  std::error_code ec;
  fs::create_directories(path, ec);
  if (ec || !fs::is_directory(path)) {
    if (error) *error = "cannot make folder " + path + ": " + ec.message();
    return false;
  }
  return true;
}

bool makeTable(dbf::Engine& engine, const std::string& file,
               const std::vector<dbf::FieldDef>& fields, std::string* error) {
  if (fs::exists(file)) return true;
  if (!engine.create(file, fields)) {
    if (error) *error = "cannot make table " + file + ": " + engine.lastError();
    return false;
  }
  return true;
}

}  // namespace

bool layOutProgramFolder(const std::string& folderIn, std::string* error) {
  std::error_code ec;
  std::string folder = fs::absolute(folderIn, ec).lexically_normal().string();
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  for (const char* sub : {"TESTS", "DOCUM/STD", "DOCUM/TST", "PROJECT", "WRK"})
    if (!makeFolder(folder + "/" + sub, error)) return false;

  dbf::Engine engine;
  const std::string work = folder + "/WRK/";
  const std::string settingsFile = work + "TPTL.dbf";
  if (!fs::exists(settingsFile)) {
    if (!makeTable(engine, settingsFile, settingsFields(), error)) return false;
    dbf::Table* t = engine.open(settingsFile, "SETT", /*shared=*/false);
    if (!t || !t->append()) {
      if (error) *error = "cannot write the settings record: " + engine.lastError();
      return false;
    }
    writeSettings(*t, defaultSettings(folder));
    const bool written = t->commit();
    engine.close("SETT");
    if (!written) {
      fs::remove(settingsFile, ec);  // so the next lay-out makes it again
      if (error) *error = "cannot write the settings record: " + settingsFile;
      return false;
    }
  }
  return makeTable(engine, work + "GRP.dbf", groupFields(), error) &&
         makeTable(engine, work + "STD.dbf", personFields(), error) &&
         makeTable(engine, work + "TSTDAY.dbf", dayAttemptFields(), error);
}

}  // namespace velmora::edition61
