// The classic edition's grid helpers on the gui layer's grid control: a row
// of header labels above a grid whose headers sort it when clicked, sorting
// all rows by a column, and a mark column (column 1, "1" or "0") set for one
// row or for all rows at once. The row logic is classic/frame/grid_rows.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "edition51/frame/grid_rows.h"
#include "core/common/colour.h"
#include "platform/gui/window.h"

namespace velmora::edition51::kit {

struct GridHeaderColours {
  common::Colour text, back, line;
};

// Header labels directly above the grid `grid` of `window` (after the grid
// was added), `height` pixels high, in "Arial" of the grid's font size:
// grid+"Line" (a line one pixel above them), grid+"H1" (the mark header,
// with `markHeader`: a click marks or unmarks every row), grid+"H"+i for the
// other columns (with `sortable`: a click on a header with a caption sorts
// by its column), grid+"HEnd" filling the rest of the row. One width and
// one header per column; sort headers serve grids of up to nine columns.
void addGridHeaders(gui::Window& window, const std::string& grid, const std::vector<int>& widths,
                    const std::vector<std::string>& headers, int height, const GridHeaderColours& colours,
                    bool markHeader, bool sortable);
// SETHGRID: adds the header labels above a grid.
void SETHGRID(gui::Window& window, const std::string& grid, const std::vector<int>& widths,
              const std::vector<std::string>& headers, int height, const GridHeaderColours& colours,
              bool markHeader, bool sortable);

// The grid's rows, in grid order.
GridRows gridRows(const std::string& window, const std::string& grid);

// Sorts the grid's rows by `column` (from 1): numbers by value, texts in the
// windows-1251 order. With `writeBack` the grid shows the sorted rows and its
// first row is selected. Returns the sorted rows (none without such a grid).
GridRows sortGrid(const std::string& window, const std::string& grid, std::size_t column, bool writeBack = true);
// GRIDSORT: sorts a grid's rows by a column.
GridRows GRIDSORT(const std::string& window, const std::string& grid, std::size_t column, bool writeBack = true);

// Mode 1 toggles the selected row's mark and selects the next row; mode 0
// unmarks every row when any is marked, else marks all, and selects the
// first row. Returns false.
bool markGridRows(const std::string& window, const std::string& grid, int mode = 0);
// METGRIDALL: marks or unmarks one row or every row of a grid.
bool METGRIDALL(const std::string& window, const std::string& grid, int mode = 0);

// Whether at least one row of the grid is marked.
bool anyGridRowMarked(const std::string& window, const std::string& grid);
// CTRLMETKA: tells whether any row of the grid is marked.
bool CTRLMETKA(const std::string& window, const std::string& grid);

}  // namespace velmora::edition51::kit
