// The fixed lists of the RTF question editor's tool bar: the nine font
// faces, the fifteen sizes, the eight zoom entries and the sixteen colours,
// and how the tool bar picks the entry that shows a character format.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace velmora::edition51::question_editor {

std::span<const std::string_view> ALISTFONT();  // "Arial" ... "Verdana"
std::span<const std::string_view> ASIZEFONT();  // "8" ... "48"

struct ZoomEntry {
  std::string_view caption;
  int numerator, denominator;  // 0 and 0: zoom off
};
std::span<const ZoomEntry> ARATIOZOOM();
inline constexpr int kZoomOffEntry = 4;  // "100%", from 1

struct Rgb {
  int r = 0, g = 0, b = 0;
  std::uint32_t number() const { return static_cast<std::uint32_t>(r + 256 * g + 65536 * b); }
};
std::span<const Rgb> ACOLORRGB();  // sixteen

// The entry (from 1) of the colour equal to `color` in red, green and blue;
// 1 (black) when none is.
int colourEntry(std::uint32_t color);
// SCANCLR: the list entry of a colour.
inline int SCANCLR(std::uint32_t color) { return colourEntry(color); }

// The first face (from 1) that begins with `face`; 0 when none does.
int faceEntry(std::string_view face);
// The first size (from 1) that begins with the digits of `points`; 0 when none does.
int sizeEntry(int points);

}  // namespace velmora::edition51::question_editor
