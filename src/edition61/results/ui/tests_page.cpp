// Page 3 of WinParam: the installed tests in Grid3, their four commands and
// the information window WinDescr.
#include "edition61/frame/ui/settings_dialog.h"
#include "core/frame/ui/dialogs.h"
#include "platform/gui/file_dialog.h"
#include "platform/gui/window.h"
#include "platform/sys/paths.h"
#include "platform/text/literal.h"
#include "edition61/results/installed_tests.h"
#include "edition61/results/ui/settings_pages.h"

namespace velmora::edition61 {

using namespace velmora::text::literals;

namespace {

// This colour is used for rows whose hidden flag cell holds "1"; paintRow paints every other row
// black.
constexpr gui::Color kBlockedColour{128, 64, 64};
constexpr gui::Color kPlainColour{0, 0, 0};
// Grid3's columns: blocked flag (hidden), title, file name, date (hidden).
enum Column { kFlag = 1, kTitle = 2, kFile = 3, kDate = 4 };

// Grid3 is looked up by name on each call and dereferenced without a check, so it works only after
// addTestControls has added the grid.
gui::Control& grid3(SettingsPagesSession& s) { return *s.win.control("Grid3"); }

// The cells follow the Column order, so cell(row, kFlag) later reads back "1" for a blocked test
// and "0" for a free one.
std::vector<std::string> testRow(const InstalledTest& t) {
  return {t.blocked ? "1" : "0", t.title, t.file, t.date};
}

// Rows are numbered from 1, as the loops in removeRow show.
void paintRow(gui::Control& grid, int row) {
  grid.setRowColor(row, grid.cell(row, kFlag) == "1" ? kBlockedColour : kPlainColour);
}

void addTestRow(gui::Control& grid, const InstalledTest& t) {
  // addRow appends at the end, so the new row's number is rowCount(), and it is painted only after
  // it has been added.
  grid.addRow(testRow(t));
  paintRow(grid, grid.rowCount());
}

// Yes/no question with the program's two answers; true for yes.
bool ask(SettingsPagesSession& s, const std::string& text) {
  // Only the first of the two buttons counts as yes; any other result counts as no.
  return frame::showMessage(s.st.appName, text, {" Да"_s, "Нет"_s}) == 1;
}

std::string quoted(std::string_view question, const std::string& title) {
  // For example, "Блокировать тест" with the title Физика gives "Блокировать тест", a line break,
  // then "Физика" in double quotes.
  return std::string(question) + "\r\n\"" + title + "\"";
}

std::string testPath(SettingsPagesSession& s, int row) {
  // The file column holds only the file name, so the full path is built under testsFolder.
  return sys::joinPath(s.st.testsFolder, grid3(s).cell(row, kFile));
}

// The grid is rebuilt from every row except `position`, then each row is repainted from its own
// flag, because the rows below the removed one move up by one place. If `position` matches no row,
// nothing is dropped.
void removeRow(gui::Control& grid, int position) {
  std::vector<std::vector<std::string>> rows;
  for (int row = 1; row <= grid.rowCount(); ++row)
    if (row != position)
      rows.push_back({grid.cell(row, kFlag), grid.cell(row, kTitle), grid.cell(row, kFile), grid.cell(row, kDate)});
  grid.setRows(rows);
  for (int row = 1; row <= grid.rowCount(); ++row) paintRow(grid, row);
}

void addTestControls(SettingsPagesSession& s) {
  auto add = [&](gui::ControlDesc d) {
    d.parentControl = kParamTabs;
    d.page = kTestsPage;
    s.win.add(d);
  };
  add({.name = "frmTests", .kind = gui::Kind::Frame, .x = 10, .y = 8, .width = 744, .height = 532,
       .caption = " Список готовых тестов "_s, .fore = frame::guiColour(s.st.textColour), .font = {"Arial", 10, true}});
  // Columns of width 0 hide the flag and the date, but their cells still hold the values that the
  // commands read.
  add({.name = "Grid3", .kind = gui::Kind::Grid, .x = 22, .y = 34, .width = 720, .height = 462,
       .items = {"", "Наименование теста"_s, "Файл теста"_s, ""}, .back = frame::guiColour(s.st.colours[0]),
       .font = {"Arial", 8}, .columnWidths = {0, 450, 235, 0}});
  add({.name = "lblHT", .kind = gui::Kind::Label, .x = 22, .y = 506, .width = 500, .height = 20,
       .caption = "Правая кнопка мыши  на таблице - вызов контекстного меню"_s, .transparent = true});
  // The wrapped command runs only when a row is chosen (number() > 0); adding a test needs no
  // chosen row.
  auto selected = [&s](void (*op)(SettingsPagesSession&)) {
    return [&s, op] {
      if (grid3(s).number() > 0) op(s);
    };
  };
  grid3(s).setContextMenu({
      {.name = "mnuTestAdd", .caption = "Добавить тест"_s, .action = [&s] { addTestFile(s); }},
      {.name = "mnuTestDel", .caption = "Удалить тест"_s, .action = selected(removeInstalledTest)},
      {.name = "mnuTestLock", .caption = "Блокировать/разблокировать"_s, .action = selected(toggleTestBlocked)},
      {.name = "mnuTestInfo", .caption = "Информация"_s, .action = selected(showTestInformation)},
  });
}

}  // namespace

TestFileChooser& testFileChooser() {
  // The chooser is built once, on the first call. By default it opens the open-file dialog with no
  // starting folder. The reference returned is not const, so a caller can replace the chooser.
  static TestFileChooser chooser = [](const std::string& title, const std::string& filter) {
    return gui::chooseOpenFile(title, "", filter);
  };
  return chooser;
}

void buildTestsPage(SettingsPagesSession& s) {
  addTestControls(s);
  for (const InstalledTest& t : listInstalledTests(s.st.testsFolder)) addTestRow(grid3(s), t);
}

void addTestFile(SettingsPagesSession& s) {
  const std::optional<std::string> chosen =
      testFileChooser()("Добавить тест в "_s, "Файлы тестов vrd (*.vrd)"_s);
  // If the dialog is cancelled it gives no value, and nothing happens.
  if (!chosen) return;
  const AppendPlan plan = planAppend(*chosen, s.st.testsFolder);
  // A non-empty refusal is shown, and no file is copied.
  if (!plan.refusal.empty()) {
    frame::showMessage(s.st.appName, plan.refusal);
    return;
  }
  // If the target already exists, the user is asked first; answering no keeps the installed file.
  if (plan.exists && !ask(s, "Тест уже есть. Заменить ?"_s)) return;
  if (const sys::Status done = installTest(*chosen, plan.target); !done) {
    frame::showMessage(s.st.appName, done.text);
    return;
  }
  gui::Control& grid = grid3(s);
  // The row describes the copy now in testsFolder, found by plan.target's base name, not the
  // chosen source file.
  addTestRow(grid, describeInstalledTest(s.st.testsFolder, sys::baseNameOf(plan.target)));
  // The new row is the last one, so it becomes the chosen row.
  grid.setNumber(grid.rowCount());
}

// APPENDTEST: adds a test file to the installed tests.
void APPENDTEST(SettingsPagesSession& s) { addTestFile(s); }

// The boxes run the event loop: the grid is looked up again after them.
void removeInstalledTest(SettingsPagesSession& s) {
  const int row = grid3(s).number();
  if (!ask(s, quoted("Удалить тест"_w, text::trim(grid3(s).cell(row, kTitle))))) return;
  // The file is erased first, and the grid row is removed only if the erase succeeds, so the grid
  // never drops a test that is still on disk.
  if (const sys::Status done = eraseTest(testPath(s, row)); !done) {
    frame::showMessage(s.st.appName, done.text);
    return;
  }
  removeRow(grid3(s), row);
}

// DELETETEST: removes the chosen installed test.
void DELETETEST(SettingsPagesSession& s) { removeInstalledTest(s); }

void toggleTestBlocked(SettingsPagesSession& s) {
  const int row = grid3(s).number();
  // A flag of "0" means the test is free, so this command blocks it; a flag of "1" means it
  // unblocks it.
  const bool block = grid3(s).cell(row, kFlag) == "0";
  const std::string_view question = block ? "Блокировать тест"_w : "Разблокировать тест"_w;
  if (!ask(s, quoted(question, grid3(s).cell(row, kTitle)))) return;
  if (const sys::Status done = setTestBlocked(testPath(s, row), block); !done) {
    frame::showMessage(s.st.appName, done.text);
    return;
  }
  gui::Control& grid = grid3(s);
  // The flag cell and the row colour change only after the file has been changed.
  grid.setCell(row, kFlag, block ? "1" : "0");
  paintRow(grid, row);
  grid.setFocus();
}

// LOOKTEST: blocks or unblocks the chosen installed test.
void LOOKTEST(SettingsPagesSession& s) { toggleTestBlocked(s); }

void showTestInformation(SettingsPagesSession& s) {
  gui::Control& grid = grid3(s);
  const int row = grid.number();
  // testInfoText is given the file path and the row's title, file and date cells; it gives no
  // value when the file cannot be read.
  const std::optional<std::string> info =
      testInfoText(testPath(s, row), grid.cell(row, kTitle), grid.cell(row, kFile), grid.cell(row, kDate));
  if (!info) {
    frame::showMessage(s.st.appName, testUnreadableMessage());
    return;
  }
  // A modal window, placed 170 to the right of and 135 below the settings window's corner, with no
  // caption bar and no system menu.
  gui::Window& w = gui::defineWindow({.name = "WinDescr", .kind = gui::WindowKind::Modal,
                                      .x = s.win.x() + 170, .y = s.win.y() + 135, .width = 400,
                                      .height = 350, .caption = false, .sysMenu = false,
                                      .back = frame::guiColour(s.st.colours[1])});
  // This label lies under the edit box, and a click on it closes WinDescr, which it finds again by
  // name.
  w.add({.name = "lblDescr", .kind = gui::Kind::Label, .width = 380, .height = 350,
         .on = {.click = [] { gui::findWindow("WinDescr")->close(); }}});
  w.add({.name = "EditDescr", .kind = gui::Kind::EditBox, .x = 5, .y = 5, .width = 390, .height = 340,
         .caption = *info, .readOnly = true, .back = frame::guiColour(s.st.colours[0]), .font = {"Arial", 8}});
  w.control("EditDescr")->setValue(*info);
  w.move(s.win.x() + 170, s.win.y() + 135);
  // The call returns only after WinDescr has been closed.
  w.run();
}

// INFOTEST: shows what the chosen installed test holds.
void INFOTEST(SettingsPagesSession& s) { showTestInformation(s); }

}  // namespace velmora::edition61
