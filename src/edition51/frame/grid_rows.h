// Sorting and marking of grid rows, apart from the grid control: rows are
// lists of cell texts, column 1 first. A mark column is column 1 holding
// "1" (marked) or "0".
#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace velmora::edition51 {

using GridRow = std::vector<std::string>;
using GridRows = std::vector<GridRow>;

// Sorts ascending by `column` (from 1): two numbers by value, anything else
// as texts in the windows-1251 order people expect; rows whose cells tie
// keep their order. A second column, when given (not 0), orders the ties.
GridRows& sortGridRows(GridRows& rows, std::size_t column, std::size_t thenColumn = 0);
// ASORTA: sorts grid rows by a column.
GridRows& ASORTA(GridRows& rows, std::size_t column, std::size_t thenColumn = 0);

// Whether any row is marked.
bool anyRowMarked(const GridRows& rows);
// CTRLMETKA: tells whether any row is marked.
bool CTRLMETKA(const GridRows& rows);

// Mode 1 toggles the mark of row `selected` (from 1) and returns the row to
// select next; mode 0 unmarks every row when any is marked, else marks all,
// and returns 1 (the first row).
std::size_t markRows(GridRows& rows, int mode, std::size_t selected);

}  // namespace velmora::edition51
