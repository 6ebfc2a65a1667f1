/*
 * Tests editor formatting helpers: colour text as "#RRGGBB", the layout of the 64-cell palette,
 * recognising a selected sound or picture block, and the source view text that drops the project
 * folder's file address and breaks lines after <BR>.
 */
#include "edition61/editor/formatting.h"

#include <gtest/gtest.h>

using namespace velmora::edition61;

TEST(Formatting, ColourTextIsUpperCaseHexPaddedToTwoDigits) {
  struct Case {
    Rgb colour;
    const char* text;
  } cases[] = {
      {{0, 0, 0}, "#000000"}, {{255, 64, 0}, "#FF4000"}, {{10, 160, 255}, "#0AA0FF"}, {{1, 2, 3}, "#010203"}};
  for (const Case& c : cases) EXPECT_EQ(COLORHTML(c.colour), c.text);
}

// The cases fit 16 cells per row across 4 rows, with x stepping 22 from 3 and y stepping 19 from
// 3. Each of the name's three digits from 1 to 4 picks 00, 40, A0 or FF for red, green and blue;
// for example C124 gives #0040FF.
TEST(Formatting, PaletteCellsTakeTheirColourPlaceAndNumberColourFromTheirNumber) {
  const std::vector<PaletteCell> cells = paletteCells();
  ASSERT_EQ(cells.size(), 64u);
  struct Case {
    int number;
    const char* name;
    const char* colour;
    int x, y;
    bool blackNumber;
  } cases[] = {
      {1, "C111", "#000000", 3, 3, false},
      {8, "C124", "#0040FF", 157, 3, false},
      {9, "C131", "#00A000", 179, 3, true},
      {16, "C144", "#00FFFF", 333, 3, true},
      {17, "C211", "#400000", 3, 22, false},
      {35, "C313", "#A000A0", 47, 41, false},
      {64, "C444", "#FFFFFF", 333, 60, true},
  };
  for (const Case& c : cases) {
    // Number 35 is index 34, which is row 2 (y 41) and column 2 (x 3+2*22 = 47).
    const PaletteCell& cell = cells[static_cast<std::size_t>(c.number - 1)];
    EXPECT_EQ(cell.number, c.number);
    EXPECT_EQ(cell.name, c.name) << c.number;
    EXPECT_EQ(COLORHTML(cell.colour), c.colour) << c.number;
    EXPECT_EQ(cell.x, c.x) << c.number;
    EXPECT_EQ(cell.y, c.y) << c.number;
    EXPECT_EQ(cell.blackNumber, c.blackNumber) << c.number;
  }
  // The last cell ends inside the palette's frame.
  EXPECT_LT(cells.back().x + kPaletteCellWidth, kPaletteWidth);
  EXPECT_LT(cells.back().y + kPaletteCellHeight, kPaletteHeight);
}

TEST(Formatting, SelectedObjectNeedsAWholeBlock) {
  using K = SelectedObject::Kind;
  struct Case {
    const char* selected;
    K kind;
    const char* file;
  } cases[] = {
      {"[WAVE] a.wav [WAVE]", K::Sound, "a.wav"},
      {"text [PLAN]plan.png[PLAN] text", K::Picture, "plan.png"},
      {"[WAVE] a.wav", K::None, ""},                                   // one marker only
      {"[WAVE]a[WAVE][WAVE]b[WAVE]", K::None, ""},                     // four markers
      {"[WAVE]s.wav[WAVE] [PLAN]p.gif[PLAN]", K::Picture, "p.gif"},    // both: the picture
      {"[PLAN]p.gif [WAVE]s.wav[WAVE]", K::Sound, "s.wav"},            // a broken plan block
      {"", K::None, ""},
  };
  for (const Case& c : cases) {
    // A kind is chosen only from a block with exactly two of its markers. When a whole plan block
    // and a whole wave block are both present, the picture is chosen.
    SelectedObject o = selectedObject(c.selected);
    EXPECT_EQ(o.kind, c.kind) << c.selected;
    EXPECT_EQ(o.file, c.file) << c.selected;
  }
}

TEST(Formatting, SourceTextLosesTheFolderAddressAndBreaksLinesAfterBr) {
  const std::string address = folderAddress("/data/PROJECT/Alpha");
  EXPECT_EQ(address, "file:///data/PROJECT/Alpha/");
  // Backslashes become slashes, the drive gets a leading "/", and a trailing separator is not
  // doubled.
  EXPECT_EQ(folderAddress("C:\\VR\\PROJECT\\Alpha\\"), "file:///C:/VR/PROJECT/Alpha/");
  // Only this folder's address is removed, so a picture from another project keeps its full
  // address, and each <BR> is followed by CRLF.
  EXPECT_EQ(sourceViewText("<IMG src=\"file:///data/PROJECT/Alpha/p.gif\">a<BR>b<BR><BR>"
                           "<IMG src=\"file:///data/PROJECT/Beta/q.gif\">",
                           address),
            "<IMG src=\"p.gif\">a<BR>\r\nb<BR>\r\n<BR>\r\n<IMG src=\"file:///data/PROJECT/Beta/q.gif\">");
}
