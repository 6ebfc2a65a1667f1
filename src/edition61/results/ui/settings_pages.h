// The roster page and the installed-tests page of the settings dialog
// WinParam, with their context menus, handlers and the information window
// WinDescr. The table work is done by results/core (roster, installed
// tests); these functions ask, call it, tell what came back and keep the
// lists in step.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "edition61/frame/program_state.h"
#include "platform/dbf/dbf.h"

namespace velmora::gui {
class Window;
class Control;
}  // namespace velmora::gui

namespace velmora::edition61 {

// What the two pages keep while the dialog is open.
struct SettingsPagesSession {
  const ProgramState& st;
  dbf::Table& grp;
  dbf::Table& persons;
  gui::Window& win;
  // Grid1's rows: the record number and name of each visible group, read
  // when the list is redrawn.
  std::vector<uint32_t> groupRecnos;
  std::vector<std::string> groupNames;
};

// The file dialog of "Добавить тест": title, filter; nothing when none was
// chosen. Replaceable (tests); the default is the platform's open dialog.
using TestFileChooser =
    std::function<std::optional<std::string>(const std::string& title, const std::string& filter)>;
TestFileChooser& testFileChooser();

// Build pages 2 and 3 on WinParam (GRP and STD open) and fill them.
void buildRosterPage(SettingsPagesSession& s);
void buildTestsPage(SettingsPagesSession& s);

// Roster page.
void refreshGroups(SettingsPagesSession& s, uint32_t selectRecno = 0);
void showGroupPersons(SettingsPagesSession& s);
// GRPCHANGE: shows the persons of the chosen group.
void GRPCHANGE(SettingsPagesSession& s);
void addOrRenameGroup(SettingsPagesSession& s, int mode);
// GRPEDIT: adds or renames a group.
void GRPEDIT(SettingsPagesSession& s, int mode);
void addOrRenamePerson(SettingsPagesSession& s, int mode);
// STDEDIT: adds or renames a person.
void STDEDIT(SettingsPagesSession& s, int mode);
void deleteChosenGroup(SettingsPagesSession& s);
// GRPDEL: deletes the chosen group with its persons.
void GRPDEL(SettingsPagesSession& s);
void deletePersonRow(SettingsPagesSession& s, int position);
// STDDEL: deletes a person of the group.
void STDDEL(SettingsPagesSession& s, int position);

// Tests page.
void addTestFile(SettingsPagesSession& s);
// APPENDTEST: adds a test file to the installed tests.
void APPENDTEST(SettingsPagesSession& s);
void removeInstalledTest(SettingsPagesSession& s);
// DELETETEST: removes the chosen installed test.
void DELETETEST(SettingsPagesSession& s);
void toggleTestBlocked(SettingsPagesSession& s);
// LOOKTEST: blocks or unblocks the chosen installed test.
void LOOKTEST(SettingsPagesSession& s);
void showTestInformation(SettingsPagesSession& s);
// INFOTEST: shows what the chosen installed test holds.
void INFOTEST(SettingsPagesSession& s);

// The settings dialog with all three pages: what the launcher's settings
// button runs.
void openSettings(const ProgramState& st, dbf::Engine& engine, const std::string& linkFolder = "");

}  // namespace velmora::edition61
