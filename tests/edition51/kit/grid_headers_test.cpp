/*
 * Checks the header row that SETHGRID puts above a grid. It checks where the header labels stand,
 * relative to the grid and its column widths, and what clicking them does: sort the rows by that
 * column, by value for numbers and in windows-1251 order for text, or mark and unmark all rows in
 * a mark column. questionGrid builds WinGen with a three-column Grid1 and applies SETHGRID.
 * clickHeader sends a real mouse click and processes events, and column reads rows back through
 * gridRows. GRIDSORT, CTRLMETKA and METGRIDALL are also called directly, and each test releases
 * its window.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

#include "edition51/kit/grid_headers.h"
#include "platform/gui/control_properties.h"
#include "platform/gui/test_driver.h"
#include "platform/text/literal.h"

using namespace velmora;
using namespace velmora::edition51;
using namespace velmora::edition51::kit;
using namespace velmora::text::literals;

namespace {

// Three colours passed unchanged to SETHGRID for every grid built here.
const GridHeaderColours kColours{{0, 0, 0}, {200, 200, 200}, {0, 0, 255}};

// The editor's question grid: number, points, section; no mark header.
gui::Window& questionGrid(const GridRows& rows, bool markHeader = false) {
  gui::ensureApplication();
  gui::Window& w = gui::defineWindow({.name = "WinGen", .width = 400, .height = 300});
  w.add({.name = "Grid1", .kind = gui::Kind::Grid, .x = 10, .y = 40, .width = 300, .height = 200,
         .items = {"", "", ""}, .columnWidths = {60, 60, 180}});
  w.control("Grid1")->setRows(rows);
  // SETHGRID takes the column widths, the header captions, a header height of 20, the colours and
  // the mark-header flag. With the flag set, the first caption is V instead of N.
  SETHGRID(w, "Grid1", {60, 60, 180},
           {markHeader ? "V" : "N", "Points", std::string("Раздел"_w)}, 20, kColours, markHeader, true);
  w.show();
  return w;
}

void clickHeader(gui::Window& w, const std::string& name) {
  gui::Control* c = w.control(name);
  ASSERT_NE(c, nullptr) << name;
  QTest::mouseClick(c->widget(), Qt::LeftButton);
  gui::processEvents();
}

std::vector<std::string> column(const std::string& grid, int col) {
  std::vector<std::string> out;
  // Column numbers start at 1, as in the grid API, so the index is col - 1.
  for (const GridRow& r : gridRows("WinGen", grid)) out.push_back(r[col - 1]);
  return out;
}

}  // namespace

TEST(GridHeaders, HeaderRowStandsAboveTheGridInColumnWidths) {
  gui::Window& w = questionGrid({});
  // The grid stands at (10, 40), 300 wide, and the 20-high headers sit just above it at y 20, with
  // a line at y 19. Each label starts 2 pixels in from the grid's left edge and is one pixel
  // narrower than its column. H1 is at 12 with width 59, H2 at 12 + 60 = 72, and H3 at 132. The
  // zero-width end label sits at 132 + 180 = 312.
  struct Case {
    const char* name;
    int x, y, width, height;
  } cases[] = {
      {"Grid1Line", 11, 19, 299, 1},
      {"Grid1H1", 12, 20, 59, 20},
      {"Grid1H2", 72, 20, 59, 20},
      {"Grid1H3", 132, 20, 179, 20},
      {"Grid1HEnd", 312, 20, 0, 20},
  };
  for (const Case& c : cases) {
    gui::Control* l = w.control(c.name);
    ASSERT_NE(l, nullptr) << c.name;
    EXPECT_EQ(gui::property(*l, "x"), std::to_string(c.x)) << c.name;
    EXPECT_EQ(gui::property(*l, "y"), std::to_string(c.y)) << c.name;
    EXPECT_EQ(gui::property(*l, "width"), std::to_string(c.width)) << c.name;
    EXPECT_EQ(gui::property(*l, "height"), std::to_string(c.height)) << c.name;
  }
  EXPECT_EQ(gui::property(*w.control("Grid1H3"), "caption"), std::string("Раздел"_w));
  EXPECT_EQ(gui::property(*w.control("Grid1H2"), "fontname"), "Arial");
  w.release();
}

TEST(GridHeaders, ClickedHeadersSortNumbersByValueAndTextsByTheCodePage) {
  gui::Window& w = questionGrid({{"10", "2", std::string("Яблоко"_w)},
                                 {"9", "10", std::string("ёж"_w)},
                                 {"100", "1", std::string("Ель"_w)},
                                 {"2", "3", std::string("абв"_w)}});
  // Row 3 is selected before sorting, so the test can show that a sort moves the selection back to
  // the first row.
  w.control("Grid1")->setNumber(3);
  clickHeader(w, "Grid1H1");
  // These are compared as numbers; compared as text the order would be 10, 100, 2, 9.
  EXPECT_EQ(column("Grid1", 1), (std::vector<std::string>{"2", "9", "10", "100"}));
  EXPECT_EQ(w.control("Grid1")->number(), 1);  // the first row is selected
  clickHeader(w, "Grid1H2");
  EXPECT_EQ(column("Grid1", 2), (std::vector<std::string>{"1", "2", "3", "10"}));
  clickHeader(w, "Grid1H3");
  // windows-1251 order: Е before Ё before Я, capitals and small letters together.
  EXPECT_EQ(column("Grid1", 3), (std::vector<std::string>{std::string("абв"_w), std::string("Ель"_w),
                                                          std::string("ёж"_w), std::string("Яблоко"_w)}));
  // Whole rows move together.
  EXPECT_EQ(gridRows("WinGen", "Grid1")[0], (GridRow{"2", "3", std::string("абв"_w)}));
  w.release();
}

TEST(GridHeaders, EmptyGridSortsToNothingAndEmptyHeaderDoesNotSort) {
  gui::Window& w = questionGrid({});
  // Sorting an empty grid returns no rows and leaves the grid empty.
  EXPECT_TRUE(GRIDSORT("WinGen", "Grid1", 1).empty());
  EXPECT_EQ(w.control("Grid1")->rowCount(), 0);
  w.release();

  gui::ensureApplication();
  gui::Window& v = gui::defineWindow({.name = "WinGen", .width = 400, .height = 300});
  v.add({.name = "Grid1", .kind = gui::Kind::Grid, .x = 10, .y = 40, .width = 300, .height = 200,
         .items = {"", ""}, .columnWidths = {60, 60}});
  v.control("Grid1")->setRows({{"b", "2"}, {"a", "1"}});
  // The first header has an empty caption, so clicking it leaves the row order as it is.
  SETHGRID(v, "Grid1", {60, 60}, {"", "X"}, 20, kColours, false, true);
  v.show();
  clickHeader(v, "Grid1H1");
  EXPECT_EQ(column("Grid1", 1), (std::vector<std::string>{"b", "a"}));
  // Written back or not, the sorted rows are returned.
  EXPECT_EQ(GRIDSORT("WinGen", "Grid1", 2, false)[0][0], "a");
  EXPECT_EQ(column("Grid1", 1), (std::vector<std::string>{"b", "a"}));
  v.release();
}

TEST(GridHeaders, MarkHeaderMarksAllThenUnmarksAllAndModeOneToggles) {
  // The first column holds 0 or 1 marks, and its header (V) is the mark header.
  gui::Window& w = questionGrid({{"0", "a", ""}, {"1", "b", ""}, {"0", "c", ""}}, true);
  // CTRLMETKA is true here because row 2 holds a mark.
  EXPECT_TRUE(CTRLMETKA("WinGen", "Grid1"));
  clickHeader(w, "Grid1H1");  // some marked: all unmarked
  EXPECT_EQ(column("Grid1", 1), (std::vector<std::string>{"0", "0", "0"}));
  EXPECT_FALSE(CTRLMETKA("WinGen", "Grid1"));
  clickHeader(w, "Grid1H1");  // none marked: all marked
  EXPECT_EQ(column("Grid1", 1), (std::vector<std::string>{"1", "1", "1"}));
  EXPECT_EQ(w.control("Grid1")->number(), 1);

  // After all rows are marked, row 2 is selected, and mode 1 toggles only that row's mark, from 1
  // to 0.
  w.control("Grid1")->setNumber(2);
  // The call returns false here, where the selected row's mark has just been cleared.
  EXPECT_FALSE(METGRIDALL("WinGen", "Grid1", 1));
  EXPECT_EQ(column("Grid1", 1), (std::vector<std::string>{"1", "0", "1"}));
  EXPECT_EQ(w.control("Grid1")->number(), 3);  // the selection moves on
  // The mark header sorts nothing; the others still do.
  clickHeader(w, "Grid1H2");
  EXPECT_EQ(column("Grid1", 2), (std::vector<std::string>{"a", "b", "c"}));
  w.release();
}
