// The definition of a table row that comes without one. Some programs write
// a row as its cells alone ("\intbl x\cell y\cell\row", no "\trowd" and no
// "\cellx"); other readers show such a row wrongly, so the box gives it a
// definition of its own before it is ever written.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace velmora::rtf {

// The width of the text of RTF's default page (12240 twips less two
// margins of 1800), which a row that joins no other spans.
inline constexpr int kDefaultRowWidth = 8640;

// What a row's definition gives its cells: how many widths ("\cellx") and
// the right edge of the last cell (0 when there is none).
struct RowWidths {
  std::size_t cells = 0;
  int right = 0;
};
RowWidths rowWidths(std::string_view definition);

// The definition for a row of `cells` cells that has none, next to the row
// whose definition is `joined` ("" when it joins none): that definition
// itself when it has as many widths, else one "\cellx" per cell, the cells
// of equal widths over the joined row's width (or kDefaultRowWidth).
std::string definitionForRow(std::size_t cells, std::string_view joined);

}  // namespace velmora::rtf
