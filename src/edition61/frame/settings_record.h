// The settings record: the one record of WRK/TPTL, shared by every station
// and read field by field whenever a setting is needed.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/frame/settings.h"
#include "platform/dbf/dbf.h"

namespace velmora::edition61 {

// Width of PW_32: room for a salted password hash with its parameters.
inline constexpr int kPasswordFieldWidth = 128;

// The table's structure, in field order.
const std::vector<dbf::FieldDef>& settingsFields();

// The record as the layout tool ships it. PATH_PRG is left blank: the
// results are then recorded in the program's own folder, wherever the
// folder is copied or moved (edition61/results/results_folder.h).
frame::Settings defaultSettings();

// Reads every field of the current record.
frame::Settings readSettings(const dbf::Table& sett);
// Writes every field of the current record (no locking: the caller holds
// the lock or the table alone).
void writeSettings(dbf::Table& sett, const frame::Settings& s);

int readSizeScr(const dbf::Table& sett);

// The "Save" of the settings dialog: takes a whole-table lock once, writes
// the sixteen fields the dialog edits (not PW_32, WRK_REG, PATH_PRG),
// commits and frees the locks. On a refused lock nothing is written and the
// message to show is returned; so it is when the write fails.
struct SaveResult {
  bool saved = false;
  std::string message;  // windows-1251; empty when saved
};
SaveResult saveSettingsRecord(dbf::Table& sett, const frame::Settings& fromDialog);
// SAVEINI: writes the dialog's settings into the settings record.
SaveResult SAVEINI(dbf::Table& sett, const frame::Settings& fromDialog);

// The message of a refused whole-table lock on a WRK table.
std::string_view lockRefusedMessage();
// The message of a write to a WRK table that did not reach the file.
std::string_view writeFailedMessage();

}  // namespace velmora::edition61
