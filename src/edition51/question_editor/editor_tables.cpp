/*
 * Holds the tool bar's constant lists in static arrays, hands them out as spans, and maps a
 * character format back to a list entry. The three lookups scan their array in order and return
 * positions counted from 1, so the first match wins. When nothing matches, a colour lookup falls
 * back to entry 1, and a face or size lookup gives 0.
 */
#include "edition51/question_editor/editor_tables.h"

#include <string>

namespace velmora::edition51::question_editor {

namespace {

constexpr std::array<std::string_view, 9> kFaces{"Arial",   "Comic Sans MS",   "Courier New", "Garamond", "Georgia",
                                                 "Symbol",  "Tahoma", "Times New Roman", "Verdana"};
constexpr std::array<std::string_view, 15> kSizes{"8",  "9",  "10", "11", "12", "14", "16", "18",
                                                  "20", "22", "24", "26", "28", "36", "48"};
// Each caption's percentage is numerator over denominator: "150%" is 3/2 and "10%" is 1/10. "100%"
// holds 0 and 0, which the header marks as zoom off.
constexpr std::array<ZoomEntry, 8> kZoom{{{"500%", 5, 1},
                                          {"200%", 2, 1},
                                          {"150%", 3, 2},
                                          {"100%", 0, 0},
                                          {"75%", 2, 3},
                                          {"50%", 1, 2},
                                          {"25%", 1, 4},
                                          {"10%", 1, 10}}};
constexpr std::array<Rgb, 16> kColours{{{0, 0, 0},
                                        {128, 0, 0},
                                        {0, 128, 0},
                                        {128, 128, 0},
                                        {0, 0, 128},
                                        {128, 0, 128},
                                        {0, 128, 128},
                                        {128, 128, 128},
                                        {192, 192, 192},
                                        {255, 0, 0},
                                        {0, 255, 0},
                                        {255, 128, 0},
                                        {0, 0, 255},
                                        {255, 0, 255},
                                        {0, 255, 255},
                                        {255, 255, 255}}};

}  // namespace

// The spans view arrays of static storage, so they stay valid for the whole run and never need
// copying.
std::span<const std::string_view> ALISTFONT() { return kFaces; }
std::span<const std::string_view> ASIZEFONT() { return kSizes; }
std::span<const ZoomEntry> ARATIOZOOM() { return kZoom; }
std::span<const Rgb> ACOLORRGB() { return kColours; }

int colourEntry(std::uint32_t color) {
  for (std::size_t i = 0; i < kColours.size(); ++i)
    if (kColours[i].number() == (color & 0xFFFFFF)) return static_cast<int>(i) + 1;
  return 1;
}

int faceEntry(std::string_view face) {
  // An empty face would be a prefix of every entry, so it is caught first and gives 0 rather than
  // 1.
  if (face.empty()) return 0;
  for (std::size_t i = 0; i < kFaces.size(); ++i)
    if (kFaces[i].starts_with(face)) return static_cast<int>(i) + 1;
  return 0;
}

int sizeEntry(int points) {
  // The size is compared as decimal text by prefix: 12 gives "12" at entry 5, and 36 gives entry
  // 14.
  const std::string digits = std::to_string(points);
  for (std::size_t i = 0; i < kSizes.size(); ++i)
    if (kSizes[i].starts_with(digits)) return static_cast<int>(i) + 1;
  return 0;
}

}  // namespace velmora::edition51::question_editor
