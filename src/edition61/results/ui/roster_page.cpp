// Page 2 of WinParam: groups in Grid1, the selected group's members in
// Grid2, and the five roster handlers.
#include "edition61/frame/ui/settings_dialog.h"
#include "core/frame/ui/dialogs.h"
#include "platform/gui/window.h"
#include "platform/text/literal.h"
#include "edition61/results/roster.h"
#include "edition61/results/ui/settings_pages.h"

namespace velmora::edition61 {

using namespace velmora::text::literals;

namespace {

gui::Control& grid1(SettingsPagesSession& s) { return *s.win.control("Grid1"); }
gui::Control& grid2(SettingsPagesSession& s) { return *s.win.control("Grid2"); }

void tell(SettingsPagesSession& s, std::string_view text) { frame::showMessage(s.st.appName, text); }

// The selected group's record number, 0 when none.
uint32_t selectedGroup(SettingsPagesSession& s) {
  // number() is the 1-based row of Grid1; zero or a row outside groupRecnos maps to record 0,
  // which every caller treats as no group.
  const int row = grid1(s).number();
  return row >= 1 && row <= static_cast<int>(s.groupRecnos.size()) ? s.groupRecnos[row - 1] : 0;
}

std::vector<std::string> memberRow(const std::string& id, int number, const std::string& name,
                                   const std::string& date, const std::string& extra) {
  // The order matches Grid2's columns: a zero-width identifier column, then number, name, date and
  // extra. Column 1 is what edit and delete pass to the roster functions.
  return {id, std::to_string(number), name, date, extra};
}

// The group form: the name, or nothing when cancelled.
std::optional<std::string> askGroupName(const std::string& name) {
  const auto r = frame::askRecord("Группа"_w, {frame::textField("Наименование"_s, name, 30)});
  if (!r) return std::nullopt;
  // Only one field is asked for, so the name is the first answer.
  return (*r)[0].text;
}

// The person form: name, registration date and additional data.
std::optional<PersonData> askPerson(const PersonData& p) {
  const auto r = frame::askRecord("Данные"_w, {frame::textField("Фамилия И О"_s, p.name, 30),
                                              frame::dateField("Дата регистрации"_s, p.date),
                                              frame::textField("Дополнительные данные"_s, p.extra, 100)});
  if (!r) return std::nullopt;
  // Answers are read by position, in the order the fields were declared.
  return PersonData{(*r)[0].text, (*r)[1].date, (*r)[2].text};
}

void addRosterControls(SettingsPagesSession& s) {
  // Every control of this page is parented to the tab control and placed on the roster page.
  auto add = [&](gui::ControlDesc d) {
    d.parentControl = kParamTabs;
    d.page = kRosterPage;
    s.win.add(d);
  };
  const gui::Color light = frame::guiColour(s.st.colours[0]);
  add({.name = "frmRoster", .kind = gui::Kind::Frame, .x = 10, .y = 8, .width = 744, .height = 532,
       .caption = " Списки тестируемых лиц по группам "_s, .fore = frame::guiColour(s.st.textColour),
       .font = {"Arial", 10, true}});
  add({.name = "lblGrp", .kind = gui::Kind::Label, .x = 22, .y = 34, .width = 180, .height = 20,
       .caption = "Группы"_s, .transparent = true});
  add({.name = "Grid1", .kind = gui::Kind::Browse, .x = 22, .y = 56, .width = 200, .height = 440,
       .items = {"Наименование"_s}, .back = light, .columnWidths = {175},
       .source = {.rowCount = [&s] { return static_cast<int>(s.groupNames.size()); },
                  .cell = [&s](int row, int) { return s.groupNames.at(row - 1); }},
       .on = {.change = [&s] { showGroupPersons(s); }}});
  add({.name = "lblGr", .kind = gui::Kind::Label, .x = 236, .y = 34, .width = 500, .height = 20,
       .caption = "Состав группы "_s, .transparent = true});
  add({.name = "Grid2", .kind = gui::Kind::Grid, .x = 236, .y = 56, .width = 506, .height = 440,
       .items = {"", "№"_s, "Фамилия И О"_s, "Дата"_s, "Дополнительно"_s}, .back = light,
       .columnWidths = {0, 30, 190, 75, 180}, .wholeColumns = {2, 4}});
  add({.name = "lblHS", .kind = gui::Kind::Label, .x = 22, .y = 506, .width = 500, .height = 20,
       .caption = "Правая кнопка мыши  на таблице - вызов контекстного меню"_s, .transparent = true});

  // Adding a group needs no selection; deleting or editing one returns early without a selected
  // group.
  grid1(s).setContextMenu({
      {.name = "mnuGrpAdd", .caption = "Добавить группу"_s, .action = [&s] { addOrRenameGroup(s, 0); }},
      {.name = "mnuGrpDel", .caption = "Удалить группу"_s, .action = [&s] {
         if (selectedGroup(s)) deleteChosenGroup(s);
       }},
      {.name = "mnuGrpEdit", .caption = "Редактировать"_s, .action = [&s] {
         if (selectedGroup(s)) addOrRenameGroup(s, 1);
       }},
  });
  grid2(s).setContextMenu({
      {.name = "mnuStdAdd", .caption = "Добавить фамилию"_s, .action = [&s] {
         if (selectedGroup(s)) addOrRenamePerson(s, 0);
       }},
      {.name = "mnuStdDel", .caption = "Удалить фамилию"_s, .action = [&s] {
         // The argument is the selected Grid2 row, checked again against the row count by
         // deletePersonRow.
         if (grid2(s).number() > 0) deletePersonRow(s, grid2(s).number());
       }},
      {.name = "mnuStdEdit", .caption = "Редактировать"_s, .action = [&s] {
         if (grid2(s).number() > 0) addOrRenamePerson(s, 1);
       }},
  });
}

}  // namespace

void refreshGroups(SettingsPagesSession& s, uint32_t selectRecno) {
  // Zero keeps the group that is selected now.
  if (!selectRecno) selectRecno = selectedGroup(s);
  s.groupRecnos.clear();
  s.groupNames.clear();
  s.grp.evaluate([&](dbf::Table& t) {
    s.groupRecnos.push_back(t.recno());
    s.groupNames.push_back(t.getTrim("NAME_"));
  });
  grid1(s).refresh();
  int row = 0;
  for (std::size_t i = 0; i < s.groupRecnos.size(); ++i)
    if (s.groupRecnos[i] <= selectRecno) row = static_cast<int>(i) + 1;
  // When every record number is above selectRecno, the first group is selected.
  if (row == 0 && !s.groupRecnos.empty()) row = 1;
  grid1(s).setNumber(row);
  showGroupPersons(s);
}

void showGroupPersons(SettingsPagesSession& s) {
  std::vector<std::vector<std::string>> rows;
  std::string name;
  // go moves the group table's current record; the caption name is used untrimmed.
  if (const uint32_t recno = selectedGroup(s); recno && s.grp.go(recno)) {
    name = s.grp.get("NAME_");
    // Members are those whose ID_G begins with the trimmed ID_.
    for (const RosterMember& m : groupMembers(s.persons, s.grp.getTrim("ID_")))
      rows.push_back(memberRow(m.id, m.number, m.name, m.date, m.extra));
  }
  s.win.control("lblGr")->setCaption("Состав группы "_s + name);
  grid2(s).setRows(rows);
}

// GRPCHANGE: shows the persons of the chosen group.
void GRPCHANGE(SettingsPagesSession& s) { showGroupPersons(s); }

void addOrRenameGroup(SettingsPagesSession& s, int mode) {
  const uint32_t recno = selectedGroup(s);
  // Mode 1 renames and needs a selected group; mode 0 adds a new group.
  if (mode == 1 && !recno) return;
  std::string name;
  // When go fails, the form opens with an empty name.
  if (mode == 1 && s.grp.go(recno)) name = s.grp.getTrim("NAME_");
  const std::optional<std::string> entered = askGroupName(mode == 0 ? std::string() : name);
  if (!entered) return;
  const RosterChange r = mode == 0 ? addGroup(s.grp, *entered) : renameGroup(s.grp, recno, *entered);
  if (!r.done) {
    tell(s, r.message);
    return;
  }
  // Selects the row the change wrote: the new group after an add, the same group after a rename.
  refreshGroups(s, r.recno);
}

// GRPEDIT: adds or renames a group.
void GRPEDIT(SettingsPagesSession& s, int mode) { addOrRenameGroup(s, mode); }

void deleteChosenGroup(SettingsPagesSession& s) {
  const uint32_t recno = selectedGroup(s);
  if (!recno) return;
  const RosterChange r = deleteGroup(s.grp, s.persons, recno);
  if (!r.done) {
    tell(s, r.message);
    return;
  }
  // Passing the deleted record number moves the selection to the group before it, as refreshGroups
  // chooses.
  refreshGroups(s, recno);
}

// GRPDEL: deletes the chosen group with its persons.
void GRPDEL(SettingsPagesSession& s) { deleteChosenGroup(s); }

void addOrRenamePerson(SettingsPagesSession& s, int mode) {
  const int item = grid2(s).number();
  const uint32_t group = selectedGroup(s);
  // Mode 0 adds a person and needs a selected group; mode 1 edits the selected Grid2 row.
  if ((mode == 0 && !group) || (mode == 1 && item < 1)) return;
  PersonData current{"", text::today(), ""};
  if (mode == 1) {
    gui::Control& list = grid2(s);
    // Current values come from the grid cells, not the table; a date that cannot be parsed becomes
    // a default Date.
    current = {list.cell(item, 3), text::parseDate(list.cell(item, 4)).value_or(text::Date{}), list.cell(item, 5)};
  }
  // The form runs the event loop: the list is looked up again after it.
  const std::optional<PersonData> entered = askPerson(current);
  if (!entered) return;
  gui::Control& list = grid2(s);
  const std::string date = text::formatDate(entered->date);
  if (mode == 0) {
    const RosterChange r = addPerson(s.grp, group, s.persons, *entered);
    if (!r.done) {
      tell(s, r.message);
      return;
    }
    // The new row is added to the grid without rereading the table. It gets the next running
    // number and the name as entered, while the table stores it trimmed.
    list.addRow(memberRow(r.id, list.rowCount() + 1, entered->name, date, entered->extra));
  } else {
    // The person is found by the identifier in hidden column 1.
    const RosterChange r = editPerson(s.persons, list.cell(item, 1), *entered);
    if (!r.done) {
      tell(s, r.message);
      return;
    }
    list.setCell(item, 3, entered->name);
    list.setCell(item, 4, date);
    list.setCell(item, 5, entered->extra);
  }
  list.setFocus();
}

// STDEDIT: adds or renames a person.
void STDEDIT(SettingsPagesSession& s, int mode) { addOrRenamePerson(s, mode); }

void deletePersonRow(SettingsPagesSession& s, int position) {
  gui::Control& list = grid2(s);
  // Positions outside the grid are ignored.
  if (position < 1 || position > list.rowCount()) return;
  const RosterChange r = deletePerson(s.persons, list.cell(position, 1));
  if (!r.done) {
    tell(s, r.message);
    return;
  }
  std::vector<std::vector<std::string>> rows;
  // The grid is rebuilt without the deleted row; the running numbers in column 2 are copied
  // unchanged, not renumbered.
  for (int row = 1; row <= list.rowCount(); ++row) {
    if (row == position) continue;
    std::vector<std::string> cells;
    for (int col = 1; col <= 5; ++col) cells.push_back(list.cell(row, col));
    rows.push_back(cells);
  }
  list.setRows(rows);
}

// STDDEL: deletes a person of the group.
void STDDEL(SettingsPagesSession& s, int position) { deletePersonRow(s, position); }

void buildRosterPage(SettingsPagesSession& s) {
  addRosterControls(s);
  // Fills Grid1 once the controls exist, then shows the selected group's members.
  refreshGroups(s);
}

}  // namespace velmora::edition61
