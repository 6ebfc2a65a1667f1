// WinSect: the chooser of a test's sections, opened under the test box.
#include "edition51/testing/tester_window.h"
#include "edition51/kit/button_sets.h"
#include "core/testing/choice.h"

namespace velmora::edition51 {

namespace {

gui::Color col(common::Colour c) { return {c.r, c.g, c.b}; }

// The rows as the chooser shows them: the chosen flag and the list line.
void showSections(ClassicTester& t, gui::Control& grid) {
  std::vector<std::vector<std::string>> rows;
  // The first cell holds "1" or "0" as text; its picture is set in the loop below.
  for (const velmora::testing::SectionRow& s : t.s.sections) rows.push_back({s.chosen ? "1" : "0", velmora::testing::sectionListLine(s)});
  grid.setRows(rows);
  for (std::size_t i = 0; i < t.s.sections.size(); ++i) {
    // Grid rows count from 1, so section i sits at row i + 1.
    const int r = static_cast<int>(i) + 1;
    const bool chosen = t.s.sections[i].chosen;
    grid.setCellPicture(r, 1, chosen ? "PLUS" : "NU16");
    grid.setRowColor(r, chosen ? gui::Color{128, 0, 0} : gui::Color{0, 0, 0});
  }
}

}  // namespace

bool chooseSectionsWindow(ClassicTester& t) {
  // With no testing window there is nothing to place the chooser under, so it reports nothing
  // chosen.
  if (!t.win) return false;
  gui::Control& tema = t.ctl("cboTema");
  const int w = tema.width(), h = t.Y(150);
  // The chooser opens 24 below the top of the test box, as wide as the box.
  gui::Window& win = gui::defineWindow({.name = kWinSect, .kind = gui::WindowKind::Modal,
                                        .x = t.win->x() + tema.x(),
                                        .y = t.win->y() + tema.y() + 24, .width = w, .height = h,
                                        .caption = false, .sysMenu = false, .back = col(t.st.colours[0])});
  gui::Control& grid = win.add({.name = "Grid1", .kind = gui::Kind::Grid, .x = 0, .y = 0, .width = w,
                                .height = h - 25, .items = {"", ""}, .font = {"Arial", 9},
                                .columnWidths = {t.X(20), w - t.X(20) - 20}});
  // The handler keeps pointers and uses them only while the modal window runs.
  ClassicTester* tp = &t;
  gui::Control* g = &grid;
  grid.events().dblclick = [tp, g] {
    const int r = g->number();
    // A double click outside the section rows changes nothing.
    if (r < 1 || r > static_cast<int>(tp->s.sections.size())) return;
    velmora::testing::SectionRow& row = tp->s.sections[static_cast<std::size_t>(r - 1)];
    row.chosen = !row.chosen;
    // The grid is refilled and the double-clicked row is made current again.
    showSections(*tp, *g);
    g->setNumber(r);
  };
  showSections(t, grid);
  if (!t.s.sections.empty()) grid.setNumber(1);
  win.add({.name = "lblDescr", .kind = gui::Kind::Label, .x = 6, .y = h - 21, .width = w - 40, .height = 18,
           .caption = t.st.text(TestingText::ChooseSections), .transparent = true, .font = {"Arial", 9}});
  gui::Window* wp = &win;
  win.add({.name = "twinOk", .kind = gui::Kind::OwnerButton, .x = w - 29, .y = h - 23, .width = 25, .height = 20,
           .caption = "Ok", .cargo = kit::buttonCargo(kWinSect, "twinOk"), .on = {.click = [wp] { wp->close(1); }}});
  frame::addLabelFrame(win, "lblBox", 0, 0, h - 1, w - 1, 1, {t.st.colours[2], t.st.colours[2]});
  // True only when closed by Ok; toggles made before any other close stay in the session's
  // sections all the same.
  return win.run() == 1;
}

}  // namespace velmora::edition51
