// The style rows every owner-drawn button is painted from, and how a button
// names its row and hover picture in its "Cargo" text.
#pragma once
#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/common/colour.h"

namespace velmora::common {

struct ButtonStyle {
  int number = 0;
  // 0 solid (the button's background colour), 1 vertical gradient,
  // 2 vertical mirrored at the middle, 3 horizontal, 4 horizontal mirrored.
  int fill = 0;
  Colour fillFrom, fillTo;            // normal state
  Colour hoverFrom, hoverTo;          // mouse over the button
  Colour text, hoverText;
  int border = 0;                     // 0 none, 1 rectangle, 2 rounded rectangle
  Colour borderColour, hoverBorderColour;
};

inline constexpr Colour kWhite{255, 255, 255};
inline constexpr Colour kBlack{0, 0, 0};

inline constexpr std::array<ButtonStyle, 5> ABUTSTYLES{{
    {0, 4, CLR_MEDIUM, CLR_LIGHT, CLR_MEDIUM, kWhite, kBlack, kBlack, 1, CLR_DARK, {80, 160, 80}},
    {1, 3, CLR_LIGHT, CLR_DARK, kWhite, CLR_DARK, kBlack, kBlack, 1, CLR_DARK, {80, 160, 80}},
    {2, 2, CLR_LIGHT, CLR_LIGHT, CLR_LIGHT, CLR_LIGHT, {164, 0, 0}, {255, 0, 0}, 1, CLR_LIGHT,
     {255, 0, 0}},
    {3, 0, CLR_LIGHT, CLR_LIGHT, CLR_LIGHT, CLR_LIGHT, CLR_DARK, {0, 0, 255}, 0, CLR_LIGHT,
     {255, 164, 164}},
    {4, 0, CLR_LIGHT, CLR_LIGHT, CLR_LIGHT, CLR_LIGHT, CLR_DARK, kBlack, 1, CLR_LIGHT,
     {128, 128, 128}},
}};

// What a "Cargo" text says: "style" or "style,picture".
struct ButtonCargo {
  std::optional<int> style;  // none without a Cargo text
  std::string hoverPicture;  // empty when none is named
};
ButtonCargo parseCargo(std::string_view cargo);

// The row a button is painted with, from `rows` (the built-in table unless an
// edition passes its own; never empty): the first row without a Cargo style,
// else the first row with that style number; a number the table lacks also
// gets the first row.
const ButtonStyle& findButtonStyle(std::string_view cargo, std::span<const ButtonStyle> rows = ABUTSTYLES);

// How a painter finds a button's row from its Cargo text.
using ButtonStyleLookup = std::function<const ButtonStyle&(std::string_view cargo)>;

// The row of a button that has a face or text colour of its own (the
// testing window's start and answer buttons): a solid face of that colour,
// the text in that colour whether hovered or not; the border stays the
// row's. A button without colours of its own keeps its row unchanged.
ButtonStyle withOwnColours(const ButtonStyle& row, std::optional<Colour> face, std::optional<Colour> text);

// The picture a button shows: the hover picture named by its Cargo while the
// mouse is over it, its own picture otherwise.
std::string currentPictureName(std::string_view cargo, std::string_view ownPicture, bool hovered);

// Number of CR LF pairs in a caption (its line count less one).
int lineBreakCount(std::string_view text);
// COUNTIT: counts the line breaks of a caption.
inline int COUNTIT(std::string_view text) { return lineBreakCount(text); }

}  // namespace velmora::common
