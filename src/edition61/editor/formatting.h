// The rules of the editor's formatting side that need no window: the font
// and size lists, colour texts, the colour palette's layout, what the object
// view finds in a selection, and the text the source view shows.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace velmora::edition61 {

// The items of the font list and of the size list; a size item's number
// (from 1) is the HTML font size the page gets.
const std::vector<std::string>& AFONT();
const std::vector<std::string>& ASIZENAME();

struct Rgb {
  int r = 0, g = 0, b = 0;
};

// "#RRGGBB" in upper-case hexadecimal, two digits each.
std::string htmlColour(Rgb c);
// COLORHTML: the colour as HTML text "#RRGGBB".
std::string COLORHTML(Rgb c);

// One colour of the palette: colour k (1 to 64) takes red, green and blue
// from {0, 64, 160, 255} by its number, and sits in row (k-1) div 16 and
// column (k-1) mod 16.
struct PaletteCell {
  int number = 0;
  std::string name;  // "C" + red, green and blue index, each counted from 1
  Rgb colour;
  int x = 0, y = 0;  // from the palette window's top left corner
  bool blackNumber = false;  // right half of each row; white in the left half
};
inline constexpr int kPaletteWidth = 356, kPaletteHeight = 79;
inline constexpr int kPaletteCellWidth = 20, kPaletteCellHeight = 17;
std::vector<PaletteCell> paletteCells();

// What the object view shows for the selected text: the plan picture when
// the selection holds exactly two "[PLAN]" markers, else the sound when it
// holds exactly two "[WAVE]" markers, else nothing. `file` is the content
// of the first pair of those markers, trimmed.
struct SelectedObject {
  enum class Kind { None, Picture, Sound };
  Kind kind = Kind::None;
  std::string file;
};
SelectedObject selectedObject(std::string_view selectedText);

// The address under which the page names files of the project folder
// ("file://" + the folder in "/" form + "/").
std::string folderAddress(std::string_view projectFolder);

// The source view's text: the page's HTML without the folder address, and
// with CR LF after every "<BR>".
std::string sourceViewText(std::string_view bodyHtml, std::string_view folderAddress);

}  // namespace velmora::edition61
