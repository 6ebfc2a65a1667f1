// The question mark-up the RTF question editor writes into a project's text:
// the new question block, the hint, sound and plan lines, the picture
// reference, the answer key of a plan with its zone, and the small RTF
// document that carries one symbol character. Also the search for a
// question's opening and closing lines among the box's display lines.
// Texts are windows-1251; line ends inserted are CR LF.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/editor/answer_zone.h"

namespace velmora::edition51::question_editor {

// ---- finding a question among the lines ----

// A line holding the capitals "QUE" anywhere opens or closes a question.
bool isTagLine(std::string_view line);

// {opening line, its first character, closing line, its first character};
// all 0 when the question is not found.
struct QuestionPosition {
  int openLine = 0, openPos = 0, closeLine = 0, closePos = 0;
  bool operator==(const QuestionPosition&) const = default;
};

// The lines of a text as the box shows them: their count, a line's text and
// the position of its first character.
struct LineSource {
  std::function<int()> count;
  std::function<std::string(int)> text;
  std::function<int(int)> index;
};

// Where question n stands: tag lines are counted from the second line on;
// the (2n-1)-th opens question n and the 2n-th closes it. `closed` tells
// whether a closing line was found (an opening line alone leaves the
// closing numbers 0).
struct QuestionLines {
  QuestionPosition pos;
  bool opened = false, closed = false;
};
QuestionLines findQuestion(const LineSource& lines, long n);

// Whether a line between the opening line (exclusive) and the closing line
// (inclusive) holds `word` once trimmed.
bool objectInQuestion(const LineSource& lines, const QuestionPosition& pos, std::string_view word);

// ---- the inserted pieces ----

// The new question: a separator of 60 "-", the [QUE] lines, the [DETAIL]
// line with the type letter (' ' for a choice), the answer placeholder, the
// points and the section number, and the typed text.
std::string questionBlock(char typeLetter, long points, long section, std::string_view typed);
// The answer placeholder of a type letter.
std::string_view answerPlaceholder(char typeLetter);

std::string hintBlock(std::string_view typed);
std::string waveLine(std::string_view fileName);
std::string planLine(std::string_view fileName);

// "~ name", then ": " and the alignment letter (L, R or C; none for 0), then
// ": " and the scale when it is 1 to 99, then " ~".
std::string pictureReference(std::string_view fileName, char alignLetter, long scale);

// The [DETAIL] line of a plan question with its zone: "[DETAIL] P x y w h:"
// + the old line's points + ":" + its section up to its first "[" +
// "[DETAIL]" CR LF; none when the old line has no second ":"-piece.
std::optional<std::string> planDetailLine(std::string_view oldLine, const ::velmora::editor::Zone& zone);

// ---- the symbol character ----

// The format the character takes from the text at the caret.
struct SymbolFormat {
  int halfPoints = 20;
  std::uint32_t color = 0;  // red + 256 * green + 65536 * blue
  bool bold = false, italic = false, underline = false;
};
// font: 0 Arial, 1 Symbol, 2 Wingdings.
std::string symbolRtf(char character, int font, const SymbolFormat& format);

}  // namespace velmora::edition51::question_editor
