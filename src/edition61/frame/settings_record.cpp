/*
 * Maps the Settings struct onto the fields of the settings table through one layout list. Each
 * entry pairs a dbf field definition with a pointer to the Settings member of the matching type.
 * settingsFields, readSettings, writeSettings and saveSettingsRecord all walk this list in order,
 * so an entry added there changes the table's structure, the reading and the writing together.
 * saveSettingsRecord writes only the entries marked dialog, and only while it holds a table lock.
 */
#include "edition61/frame/settings_record.h"

#include <variant>

#include "edition61/frame/table_open.h"
#include "platform/text/literal.h"

namespace velmora::edition61 {

using frame::Settings;

using namespace velmora::text::literals;

namespace {

// One place for the record's layout: name, kind, width and the member each
// field is read into and written from. `dialog` marks the fields SAVEINI
// writes.
struct Field {
  dbf::FieldDef def;
  // The member's type chooses the table call: int uses getNumber/setNumber, bool uses
  // getLogical/setLogical, and std::string uses getTrim/set.
  std::variant<int Settings::*, bool Settings::*, std::string Settings::*> member;
  bool dialog;
};

const std::vector<Field>& layout() {
  // A function-local static, built once on first use; its order is the table's field order.
  // Sixteen of the nineteen entries have dialog set; PW_32, WRK_REG and PATH_PRG do not.
  static const std::vector<Field> fields = {
      {{"SIZE_SCR", 'N', 1, 0}, &Settings::SIZE_SCR, true},
      {{"Q_MIX", 'N', 1, 0}, &Settings::Q_MIX, true},
      {{"Q_IND", 'N', 1, 0}, &Settings::Q_IND, true},
      {{"Q_SEL", 'N', 1, 0}, &Settings::Q_SEL, true},
      {{"T_TIME", 'L', 1, 0}, &Settings::T_TIME, true},
      {{"Q_REP", 'N', 1, 0}, &Settings::Q_REP, true},
      {{"T_REP", 'N', 2, 0}, &Settings::T_REP, true},
      {{"Q_AUTO", 'L', 1, 0}, &Settings::Q_AUTO, true},
      {{"Q_HINT", 'L', 1, 0}, &Settings::Q_HINT, true},
      {{"T_STAT", 'L', 1, 0}, &Settings::T_STAT, true},
      {{"T_SECT", 'L', 1, 0}, &Settings::T_SECT, true},
      {{"P_ISET", 'L', 1, 0}, &Settings::P_ISET, true},
      {{"P_SSET", 'L', 1, 0}, &Settings::P_SSET, true},
      {{"P_INUM", 'N', 2, 0}, &Settings::P_INUM, true},
      {{"P_SNUM", 'N', 2, 0}, &Settings::P_SNUM, true},
      {{"P_READ", 'L', 1, 0}, &Settings::P_READ, true},
      {{"PW_32", 'C', kPasswordFieldWidth, 0}, &Settings::PW_32, false},
      {{"WRK_REG", 'N', 1, 0}, &Settings::WRK_REG, false},
      {{"PATH_PRG", 'C', 254, 0}, &Settings::PATH_PRG, false},
  };
  return fields;
}

void writeField(dbf::Table& t, const Field& f, const Settings& s) {
  const std::string& name = f.def.name;
  // The variant has only three alternatives, so when neither get_if matches, the std::get of the
  // string member in the last branch always succeeds.
  if (auto m = std::get_if<int Settings::*>(&f.member)) t.setNumber(name, s.**m);
  else if (auto b = std::get_if<bool Settings::*>(&f.member)) t.setLogical(name, s.**b);
  else t.set(name, s.*std::get<std::string Settings::*>(f.member));
}

}  // namespace

const std::vector<dbf::FieldDef>& settingsFields() {
  // The definitions are copied out of layout() once and kept, so every caller gets the same vector
  // in field order.
  static const std::vector<dbf::FieldDef> defs = [] {
    std::vector<dbf::FieldDef> out;
    for (const Field& f : layout()) out.push_back(f.def);
    return out;
  }();
  return defs;
}

Settings defaultSettings() { return Settings{}; }

Settings readSettings(const dbf::Table& t) {
  Settings s;
  for (const Field& f : layout()) {
    const std::string& name = f.def.name;
    if (auto m = std::get_if<int Settings::*>(&f.member))
      s.**m = static_cast<int>(t.getNumber(name));
    else if (auto b = std::get_if<bool Settings::*>(&f.member))
      s.**b = t.getLogical(name);
    else
      s.*std::get<std::string Settings::*>(f.member) = t.getTrim(name);
  }
  return s;
}

void writeSettings(dbf::Table& t, const Settings& s) {
  for (const Field& f : layout()) writeField(t, f, s);
}

// Reads SIZE_SCR on its own, without reading the whole record.
int readSizeScr(const dbf::Table& sett) { return static_cast<int>(sett.getNumber("SIZE_SCR")); }

std::string_view lockRefusedMessage() { return "Операция заблокирована. Повторите"_w; }

std::string_view writeFailedMessage() { return "Ошибка записи. Изменения не сохранены"_w; }

SaveResult saveSettingsRecord(dbf::Table& sett, const Settings& fromDialog) {
  // When the lock is refused, nothing is written and the message depends on whether the table was
  // opened read-only.
  if (!sett.lockTable()) return {false, changeRefusedMessage(sett)};
  for (const Field& f : layout())
    if (f.dialog) writeField(sett, f, fromDialog);
  // The commit result decides the outcome; the lock is freed whether or not the commit succeeded.
  const bool saved = sett.commit();
  sett.unlock();
  if (!saved) return {false, std::string(writeFailedMessage())};
  return {true, {}};
}

// SAVEINI: writes the dialog's settings into the settings record.
SaveResult SAVEINI(dbf::Table& sett, const Settings& fromDialog) {
  return saveSettingsRecord(sett, fromDialog);
}

}  // namespace velmora::edition61
