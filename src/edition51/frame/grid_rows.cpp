/*
 * Sorts and marks grid rows held as plain cell texts, apart from any grid control. The sort and
 * the marking read cells through cellOf, so a column beyond a row's length reads as an empty text
 * rather than failing. ASORTA and CTRLMETKA pass straight through to sortGridRows and
 * anyRowMarked.
 */
#include "edition51/frame/grid_rows.h"

#include <algorithm>

#include "platform/text/cp1251.h"
#include "platform/text/strings.h"

namespace velmora::edition51 {

namespace {

// Columns count from 1; column 0 or one past the row's end reads as the shared empty text.
const std::string& cellOf(const GridRow& row, std::size_t column) {
  static const std::string empty;
  return column >= 1 && column <= row.size() ? row[column - 1] : empty;
}

// -1, 0 or 1 as a goes before, with or after b.
int compareCells(const std::string& a, const std::string& b) {
  // Two numbers compare by value, so "9" goes before "10"; a number against a text compares as
  // text.
  if (text::isNumber(a) && text::isNumber(b)) {
    const double x = text::toNumber(a), y = text::toNumber(b);
    return x < y ? -1 : y < x ? 1 : 0;
  }
  return text::collate(a, b);
}

bool isMarked(const GridRow& row) { return text::trimAll(cellOf(row, 1)) == "1"; }

}  // namespace

GridRows& sortGridRows(GridRows& rows, std::size_t column, std::size_t thenColumn) {
  std::stable_sort(rows.begin(), rows.end(), [&](const GridRow& a, const GridRow& b) {
    const int first = compareCells(cellOf(a, column), cellOf(b, column));
    // With no second column, tied rows compare as equal, and the stable sort keeps their order.
    if (first != 0 || thenColumn == 0) return first < 0;
    return compareCells(cellOf(a, thenColumn), cellOf(b, thenColumn)) < 0;
  });
  return rows;
}

bool anyRowMarked(const GridRows& rows) { return std::any_of(rows.begin(), rows.end(), isMarked); }

std::size_t markRows(GridRows& rows, int mode, std::size_t selected) {
  auto setMark = [](GridRow& row, bool on) {
    // An empty row first gets its mark cell.
    if (row.empty()) row.emplace_back();
    row[0] = on ? "1" : "0";
  };
  if (mode == 1) {
    if (selected >= 1 && selected <= rows.size()) {
      setMark(rows[selected - 1], !isMarked(rows[selected - 1]));
      // E.g. with 3 rows, toggling row 3 returns 3, not 4, so the selection stays on the last row.
      return std::min(selected + 1, rows.size());
    }
    // A selection of 0 or past the last row marks nothing and comes back unchanged.
    return selected;
  }
  const bool any = anyRowMarked(rows);
  // Every row gets the same mark, so a partly marked grid ends fully unmarked.
  for (GridRow& row : rows) setMark(row, !any);
  return 1;
}

GridRows& ASORTA(GridRows& rows, std::size_t column, std::size_t thenColumn) {
  return sortGridRows(rows, column, thenColumn);
}

bool CTRLMETKA(const GridRows& rows) { return anyRowMarked(rows); }

}  // namespace velmora::edition51
