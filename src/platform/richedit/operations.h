// The operations that the editors, the converter and the protocols use on a
// rich-edit box, one thin entry point each. Positions are 0-based character
// indices, lines 0-based display lines (after word wrap), texts
// windows-1251, colours red + 256 * green + 65536 * blue, offsets twips.
//
// Scope of a character-format change: negative = the whole text; 0 = the
// selection, or with no selection the format at the caret (for text typed
// next); positive = the selection extended at both ends to whole words, or
// with no selection the word at the caret.
#pragma once
#include <QImage>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/richedit/box.h"

namespace velmora::richedit {

void backRtf(RichEditBox& box);

struct SelRange {
  int start = 0, end = 0;
  bool operator==(const SelRange&) const = default;
};
SelRange getSelRange(const RichEditBox& box);
// Start and end both -1 put the caret at the end of the text; an end of -1
// alone selects to the end; positions past the text stop at its end.
void setSelRange(RichEditBox& box, int start = 0, int end = 0);
int rangeSelRtf(const RichEditBox& box);

void copyRtf(RichEditBox& box);
// Puts an RTF document on the clipboard (with its plain text beside it),
// replacing what the clipboard held, for a paste into a box.
void setClipboardRtf(std::string_view rtf);
void cutRtf(RichEditBox& box);
void pasteRtf(RichEditBox& box);
void clearRtf(RichEditBox& box);
void undoRtf(RichEditBox& box);
void redoRtf(RichEditBox& box);
bool canUndo(const RichEditBox& box);
bool canRedo(const RichEditBox& box);
bool canPaste(const RichEditBox& box);
void clearUndoBuffer(RichEditBox& box);
// True when the text changed since the flag was last cleared; a non-zero
// reset clears it first (and the result is false).
bool modifyRtf(RichEditBox& box, int reset = 0);

// Display lines: the lines the text is shown in, under word wrap.
int getLineCount(const RichEditBox& box);
int getLineIndex(const RichEditBox& box, int line);  // -1 past the last line
// The line's characters (a paragraph's last line ends with CR), at most 4096.
std::string getLine(const RichEditBox& box, int line);
struct LinePos {
  int line = 0, column = 0;
  bool operator==(const LinePos&) const = default;
};
LinePos linePos(const RichEditBox& box);  // of the selection's end
void lineScroll(RichEditBox& box, int lines);
// numerator / denominator, above 1/64 and below 64; 0 and 0 switch it off.
// 1 when accepted, else 0.
int setZoom(RichEditBox& box, int numerator, int denominator);

inline constexpr std::size_t kSelTextLimit = 1023;
std::string getSelText(const RichEditBox& box);
// Replaces the selection (or inserts at the caret) as one undo step; false
// (nothing changed) when the text would pass the box's limit.
bool replaceSel(RichEditBox& box, std::string_view text);

struct Found {
  int start = -1, end = -1, position = -1;  // position < 0: not found
  bool operator==(const Found&) const = default;
};
Found findChr(RichEditBox& box, std::string_view text, bool down, bool wholeWord, bool matchCase,
              bool select = true);

// The character format as eight values.
struct FontInfo {
  std::string face;
  int size = 0;  // whole points
  bool bold = false, italic = false;
  std::uint32_t color = 0;
  bool underline = false, strike = false;
  int charset = 0;
  bool operator==(const FontInfo&) const = default;
};
// which > 0: the selection's format (its first character), else the box's default.
FontInfo getFontRtf(const RichEditBox& box, int which);

// Attributes a format change may touch.
enum FontMask : int {
  kMaskFace = 1, kMaskSize = 2, kMaskBold = 4, kMaskItalic = 8, kMaskUnderline = 16, kMaskStrike = 32,
  kMaskColor = 64,
};
// Applies the attributes named by mask (mask <= 0: all; the face only when
// not empty, the size only when not 0) within the scope.
bool setFontRtf(RichEditBox& box, int scope, const FontInfo& f, int mask);
// The vertical offset in twips (positive raises, negative lowers, 0 normal).
bool setYFontRtf(RichEditBox& box, int scope, int offsetTwips);
// One attribute of the selection, or of the whole text.
bool setFontNameRtf(RichEditBox& box, std::string_view face, bool wholeText = false);
bool setFontBoldRtf(RichEditBox& box, bool on, bool wholeText = false);
bool setFontItalicRtf(RichEditBox& box, bool on, bool wholeText = false);
bool setFontUnderlineRtf(RichEditBox& box, bool on, bool wholeText = false);

// A colour swatch: white outline, black frame, the colour inside; mark
// draws a black tick. Width and height 0 and 0 give 16 x 16.
QImage createColorBmp(int width, int height, std::uint32_t color, int mark);

}  // namespace velmora::richedit
