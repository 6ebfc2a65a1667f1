/*
 * Reads a grid control's cells into GridRows, runs the row logic from grid_rows on them, and
 * writes the result back with a new selection. Each operation finds the grid again by window and
 * grid name and does nothing when it is not there. The header labels are separate controls above
 * the grid; their click handlers capture both names by value, so a click works on whatever grid
 * those names find then.
 */
#include "edition51/kit/grid_headers.h"

#include <algorithm>
#include <cmath>

#include "core/frame/ui/dialogs.h"
#include "platform/text/strings.h"

namespace velmora::edition51::kit {

namespace {

void showRows(gui::Control& g, const GridRows& rows, int select) {
  g.setRows(rows);
  // An empty grid keeps its selection, since there is no row to select.
  if (!rows.empty()) g.setNumber(select);
}

}  // namespace

GridRows gridRows(const std::string& window, const std::string& grid) {
  GridRows rows;
  gui::Control* g = gui::findControl(window, grid);
  if (!g) return rows;
  // The column count comes from the grid's items, at least one: a grid with 3 items and 2 rows
  // gives 2 rows of 3 cells.
  const int columns = std::max<int>(1, int(g->items().size()));
  for (int r = 1; r <= g->rowCount(); ++r) {
    GridRow row;
    for (int c = 1; c <= columns; ++c) row.push_back(g->cell(r, c));
    rows.push_back(std::move(row));
  }
  return rows;
}

GridRows sortGrid(const std::string& window, const std::string& grid, std::size_t column, bool writeBack) {
  GridRows rows = gridRows(window, grid);
  sortGridRows(rows, column);
  if (writeBack)
    if (gui::Control* g = gui::findControl(window, grid)) showRows(*g, rows, 1);
  return rows;
}

bool markGridRows(const std::string& window, const std::string& grid, int mode) {
  gui::Control* g = gui::findControl(window, grid);
  if (!g) return false;
  GridRows rows = gridRows(window, grid);
  // A negative selection is passed as 0; markRows returns the row to select next.
  const std::size_t next = markRows(rows, mode, std::size_t(std::max(0, g->number())));
  showRows(*g, rows, int(next));
  // Returns false whenever the grid is found, the same as when it is not.
  return false;
}

bool anyGridRowMarked(const std::string& window, const std::string& grid) {
  return anyRowMarked(gridRows(window, grid));
}

void addGridHeaders(gui::Window& window, const std::string& grid, const std::vector<int>& widths,
                    const std::vector<std::string>& headers, int height, const GridHeaderColours& colours,
                    bool markHeader, bool sortable) {
  gui::Control* g = window.control(grid);
  if (!g) return;
  // The headers sit height pixels above the grid and the line one pixel above them: grid at y=100
  // with height 20 puts headers at 80 and the line at 79.
  const int left = g->x(), top = g->y() - height, width = g->width();
  // The grid's font size is rounded to a whole number for the header font.
  const double fontSize = std::nearbyint(g->fontSize());
  const std::string windowName = window.name();
  const gui::Color textColour = frame::guiColour(colours.text), back = frame::guiColour(colours.back);

  window.add({.name = grid + "Line", .kind = gui::Kind::Label, .x = left + 1, .y = top - 1, .width = width - 1,
              .height = 1, .back = frame::guiColour(colours.line)});
  auto header = [&](const std::string& name, int x, int w, const std::string& caption, gui::Handler click) {
    window.add({.name = name, .kind = gui::Kind::Label, .x = x, .y = top, .width = w, .height = height,
                .caption = caption, .fore = textColour, .back = back, .align = gui::Align::Center,
                .font = {.name = "Arial", .size = fontSize}, .on = {.click = std::move(click)}});
  };

  // Widths or headers past the shorter list are ignored.
  const std::size_t columns = std::min(widths.size(), headers.size());
  // Each label is one pixel narrower than its column, leaving a gap: left=10, widths {20,50} with
  // a mark header give H1 at 11 (width 19) and H2 at 32 (width 49), then x=82.
  int x = left + 2;
  std::size_t first = 0;
  if (markHeader && columns > 0) {
    header(grid + "H1", left + 1, widths[0] - 1, headers[0],
           [windowName, grid] { markGridRows(windowName, grid, 0); });
    x += widths[0];
    first = 1;
  }
  // With a mark header the loop starts at the second column, so column 1 never gets a sort
  // handler.
  for (std::size_t i = first; i < columns; ++i) {
    gui::Handler sort;
    // A sort header's column is the last character of its name.
    if (sortable && !headers[i].empty() && i < 9)
      sort = [windowName, grid, column = i + 1] { sortGrid(windowName, grid, column); };
    // An empty Handler means the label does nothing when clicked (empty caption, unsortable grid
    // or tenth column onward).
    header(grid + "H" + std::to_string(i + 1), x, widths[i] - 1, headers[i], std::move(sort));
    x += widths[i];
  }
  // HEnd runs from the last header to one pixel short of the grid's right edge, width 0 when the
  // columns already reach past it.
  window.add({.name = grid + "HEnd", .kind = gui::Kind::Label, .x = x, .y = top,
              .width = std::max(0, left + width - 1 - x), .height = height, .back = back});
}

// The classic names below only forward to the functions above, with the same arguments and
// results.
void SETHGRID(gui::Window& window, const std::string& grid, const std::vector<int>& widths,
              const std::vector<std::string>& headers, int height, const GridHeaderColours& colours,
              bool markHeader, bool sortable) {
  addGridHeaders(window, grid, widths, headers, height, colours, markHeader, sortable);
}

GridRows GRIDSORT(const std::string& window, const std::string& grid, std::size_t column, bool writeBack) {
  return sortGrid(window, grid, column, writeBack);
}

bool METGRIDALL(const std::string& window, const std::string& grid, int mode) {
  return markGridRows(window, grid, mode);
}

bool CTRLMETKA(const std::string& window, const std::string& grid) { return anyGridRowMarked(window, grid); }

}  // namespace velmora::edition51::kit
