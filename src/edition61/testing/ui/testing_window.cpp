// Opening and leaving testing mode, the choice of group, name, test and
// sections, and the question list.
#include "edition61/testing/ui/testing_window.h"

#include <cmath>
#include <tuple>

#include "edition61/frame/ui/lock_services.h"
#include "edition61/frame/settings_record.h"
#include "edition61/testing/testing_tables.h"
#include "platform/sys/files.h"
#include "platform/sys/held_folder.h"
#include "platform/sys/paths.h"
#include "platform/text/literal.h"
#include "platform/text/strings.h"
#include "platform/web/browser.h"
#include "edition61/results/results_folder.h"
#include "core/testing/choice.h"
#include "core/testing/question_record.h"
#include "core/testing/question_table.h"
#include "core/testing/test_list.h"
#include "edition61/testing/ui/messages.h"

namespace velmora::edition61 {

using testing::applySectionChoice;
using testing::groupMembers;
using testing::parseSections;
using testing::readTestList;
using testing::sectionListLine;
using testing::SectionRow;

using namespace velmora::text::literals;

namespace {

// The results folder of the settings record (read by the rule of
// results_folder.h): tables opened when it can be entered; otherwise
// recording is switched off for every station, under the settings record's
// lock (never without it; a user who may only read the record, a pupil, is
// refused the lock and leaves it to the others, his run going unrecorded).
sys::Status openResults(TestingWindow& t) {
  dbf::Table* sett = t.table("SETT");
  const frame::Settings set = t.settings();
  if (set.WRK_REG <= 1) return sys::Status::success();
  std::filesystem::path folder = resultsTablesFolder(set.PATH_PRG, sys::diskName(t.st.appFolder));
  t.s.resultsWorkFolder = sys::programName(folder.string());
  t.s.resultsFolder = sys::folderOf(t.s.resultsWorkFolder.substr(0, t.s.resultsWorkFolder.size() - 1));
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) {
    if (sett->lockCurrent()) {
      sett->setNumber("WRK_REG", 1);
      sett->commit();
      sett->unlock();
    }
    return sys::Status::success();
  }
  // The results folder the administrator named is written by every
  // station: no link below it is followed either.
  sys::guardFolder(sys::diskName(t.s.resultsFolder));
  if (sys::Status opened = openResultsTables(t.engine, folder); !opened) return opened;
  t.resultsOpen = true;
  t.results.engine = &t.engine;
  // Results tables that another station keeps locked are reported in the stop box.
  t.results.locks = frame::stopBoxLockServices();
  return sys::Status::success();
}

}  // namespace

int TestingWindow::X(double v) const { return static_cast<int>(std::lround(v * st.widthScale)); }
int TestingWindow::Y(double v) const { return static_cast<int>(std::lround(v * st.heightScale)); }

TestingWindow* testingWindow(const ProgramState& st) {
  TestingWindow* t = st.testing.get();
  return t && t->win && gui::findWindow(kWinTest) == t->win ? t : nullptr;
}

sys::Status openTesting(ProgramState& st, TestingWindow*& window) {
  window = testingWindow(st);
  if (window) return sys::Status::success();
  auto t = std::make_unique<TestingWindow>(st);
  if (sys::Status opened = openTestingTables(t->engine, st.workFolder); !opened) return opened;
  if (sys::Status results = openResults(*t); !results) return results;
  applyWindowSize(st, *t->table("SETT"));
  t->qInd = t->settings().Q_IND;
  readTestList(t->s, st.testsFolder);
  // The state of the previous opening, its window gone, is deleted here.
  TestingWindow& open = st.testing.hold(std::move(t));
  buildTestingWindow(open);
  window = &open;
  return sys::Status::success();
}

bool runTestingMode(ProgramState& st) {
  TestingWindow* t = nullptr;
  if (const sys::Status opened = openTesting(st, t); !opened) {
    TestingWindow box(st);
    stopBox(box, opened.text);
    return false;
  }
  t->win->run();
  return true;
}

void showWelcomePage(TestingWindow& t, bool greeting) {
  if (!t.browser) return;
  std::string page = "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                     "charset=windows-1251\"></head><body oncontextmenu=\"return false\" "
                     "bgcolor=\"#f8fafc\">";
  if (greeting)
    page += std::string("<center><br><br><br><font size=6 color=\"#224499\">Добро пожаловать! "_s) +
            "</font></center>";
  // A file of the working folder, as the run's pages are: the start of a
  // run moves to its description without a new page process.
  t.browser->navigateHtmlInFolder(page + "</body></html>", t.st.tempFolder, kWelcomePageFile);
  t.browser->waitForPage();
}

// ---- Group, name and test ----

void showGroupMembers(TestingWindow& t, uint32_t recno) {
  dbf::Table* grp = t.table("GRP");
  dbf::Table* std = t.table("STD");
  if (!grp || !std) return;
  std::string id;
  if (recno > 0 && grp->go(recno)) {
    id = grp->get("ID_");
  } else {
    // no row: the identifier reads blank, which only group-less persons have
    int i = grp->fieldIndex("ID_");
    id = std::string(i >= 0 ? static_cast<std::size_t>(grp->fields()[i].width) : 4, ' ');
  }
  t.s.groupNames = groupMembers(*std, id);
  if (t.has("cboFio")) {
    std::string typed = t.ctl("cboFio").text();
    t.ctl("cboFio").setItems(t.s.groupNames);
    t.ctl("cboFio").setValue(typed);
  }
}

namespace {

// The modal section chooser under the test box.
void chooseSections(TestingWindow& t) {
  gui::Control& tema = t.ctl("cboTema");
  const int w = tema.width();
  const int h = t.Y(150);
  const common::Colour light = t.st.colours[0], dark = t.st.colours[2];
  gui::Window& win = gui::defineWindow({.name = "WinSect", .kind = gui::WindowKind::Modal,
                                        .x = t.win->x() + tema.widget()->x(),
                                        .y = t.win->y() + tema.widget()->y() + 24, .width = w, .height = h,
                                        .caption = false, .back = gui::Color{light.r, light.g, light.b}});
  auto rows = [&t] {
    std::vector<std::vector<std::string>> r;
    for (const SectionRow& s : t.s.sections) r.push_back({"", sectionListLine(s)});
    return r;
  };
  gui::Control& grid = win.add({.name = "Grid1", .kind = gui::Kind::Grid, .x = 1, .y = 1, .width = w - 2,
                                .height = h - 26, .items = {"", ""}, .font = {"Arial", 9},
                                .columnWidths = {t.X(20), w - t.X(20) - 6}});
  auto paint = [&t, &grid, rows] {
    grid.setRows(rows());
    // The mark column: "PLUS" on a chosen row, "NU16" on the others.
    for (std::size_t i = 0; i < t.s.sections.size(); ++i) {
      const bool chosen = t.s.sections[i].chosen;
      grid.setCellPicture(static_cast<int>(i) + 1, 1, chosen ? "PLUS" : "NU16");
      grid.setRowColor(static_cast<int>(i) + 1, chosen ? gui::Color{128, 0, 0} : gui::Color{0, 0, 0});
    }
  };
  grid.events().dblclick = [&t, &grid, paint] {
    int r = grid.number();
    if (r < 1 || r > static_cast<int>(t.s.sections.size())) return;
    t.s.sections[r - 1].chosen = !t.s.sections[r - 1].chosen;
    paint();
    grid.setNumber(r);
  };
  paint();
  win.add({.name = "lblSect", .kind = gui::Kind::Label, .x = 8, .y = h - 22, .width = w - 50, .height = 18,
           .caption = "Выбрать необходимые разделы теста"_s, .transparent = true, .font = {"Arial", 9}});
  win.add({.name = "ButOk", .kind = gui::Kind::Button, .x = w - 32, .y = h - 23, .width = 25, .height = 20,
           .caption = "Ok", .on = {.click = [&win] { win.close(1); }}});
  for (auto [n, x, y, ww, hh] : {std::tuple{"lblB1", 0, 0, w, 1}, {"lblB2", 0, h - 1, w, 1},
                                 {"lblB3", 0, 0, 1, h}, {"lblB4", w - 1, 0, 1, h}})
    win.add({.name = n, .kind = gui::Kind::Label, .x = x, .y = y, .width = ww, .height = hh,
             .back = gui::Color{dark.r, dark.g, dark.b}});
  win.run();
}

}  // namespace

void selectTestSections(TestingWindow& t, int n) {
  t.s.sections.clear();
  t.s.chosenSections.clear();
  t.s.minutesAllowed = 0;
  if (n < 1 || n > static_cast<int>(t.s.testSectionTexts.size())) return;
  t.s.sections = parseSections(t.s.testSectionTexts[static_cast<std::size_t>(n - 1)]);
  const bool chooser = t.settings().T_SECT;
  if (chooser && t.s.sections.size() > 1) chooseSections(t);
  const std::string line =
      applySectionChoice(t.s, t.s.testTitles[static_cast<std::size_t>(n - 1)], !chooser);
  t.s.titleLine = line;
  t.ctl("lblTema").setCaption(line);
}

// ---- The question list ----

void refreshQuestionList(TestingWindow& t) {
  t.listRows.clear();
  if (dbf::Table* q = t.questions()) {
    uint32_t keep = q->recno();
    for (q->top(); !q->eof(); q->skip())
      t.listRows.push_back({q->recno(), text::trimAll(q->get(testing::qfield::SHOW_Q)),
                            static_cast<int>(q->getNumber(testing::qfield::TYPE_OTVET))});
    q->go(keep);
  }
  if (t.has("Grid1")) t.ctl("Grid1").refresh();
}

void selectListRecord(TestingWindow& t, uint32_t recno) {
  for (std::size_t i = 0; i < t.listRows.size(); ++i)
    if (t.listRows[i].recno == recno) {
      if (t.ctl("Grid1").number() == static_cast<int>(i) + 1) {
        if (dbf::Table* q = t.questions()) q->go(recno);
        setQuestionOpen(t, false);
      } else {
        t.ctl("Grid1").setNumber(static_cast<int>(i) + 1);
      }
      return;
    }
}

// ---- Leaving ----

void leaveTesting(TestingWindow& t) {
  if (t.s.running) {
    tell(t, "Вы не закончили работу с тестом !"_s);
    return;
  }
  showWelcomePage(t, false);
  for (const std::string& name : sys::listFiles(t.st.tempFolder, "*"))
    (void)sys::eraseFile(sys::joinPath(t.st.tempFolder, name));  // what stays goes with the folder at the end
  t.engine.closeAll();
  tell(t, "Тестирование завершено!"_s);
  gui::Window* win = t.win;
  t.win = nullptr;
  t.browser = nullptr;  // testing mode is no longer open (testingWindow)
  win->close(0);
}

// TESTER: opens testing mode and waits until it is left.
bool TESTER(ProgramState& st) { return runTestingMode(st); }
// CHANGEGRUP: fills the name box with the members of a group.
void CHANGEGRUP(TestingWindow& t, uint32_t recno) { showGroupMembers(t, recno); }
// SELECTSECTION: takes the sections of the chosen test.
void SELECTSECTION(TestingWindow& t, int n) { selectTestSections(t, n); }
// ALTX: leaves testing mode.
void ALTX(TestingWindow& t) { leaveTesting(t); }

}  // namespace velmora::edition61
