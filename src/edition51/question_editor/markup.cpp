/*
 * Reads and writes the box's plain-text question markup. A question is the text between two lines
 * containing "QUE", and question n is found by counting those tag lines. The writers build the
 * blocks that the insertions place in the box: a new question, a hint, a sound line, a plan line,
 * a picture reference and a rewritten DETAIL line. The final function wraps one character in a
 * complete RTF document carrying its font, colour, size and style.
 */
#include "edition51/question_editor/markup.h"

#include "platform/text/strings.h"

namespace velmora::edition51::question_editor {

namespace {

// Every line written here ends in CR LF.
constexpr std::string_view kCrLf = "\r\n";
constexpr std::size_t kSeparatorLength = 60;

}  // namespace

// Any line containing "QUE" anywhere counts as a tag line, not just "[QUE]" on its own.
bool isTagLine(std::string_view line) { return line.find("QUE") != std::string_view::npos; }

QuestionLines findQuestion(const LineSource& lines, long n) {
  QuestionLines out;
  // A number below 1 gives a result that is neither opened nor closed.
  if (n < 1) return out;
  const long opening = 2 * n - 1, closing = 2 * n;
  long tags = 0;
  const int count = lines.count();
  // The first line is the project's head line and never a question's.
  for (int line = 1; line < count; ++line) {
    if (!isTagLine(text::trim(lines.text(line)))) continue;
    ++tags;
    if (tags == opening) {
      out.opened = true;
      out.pos.openLine = line;
      out.pos.openPos = lines.index(line);
    } else if (tags == closing) {
      out.closed = true;
      out.pos.closeLine = line;
      out.pos.closePos = lines.index(line);
      // If the lines run out before tag 2n, opened may be true while closed stays false.
      break;
    }
  }
  return out;
}

bool objectInQuestion(const LineSource& lines, const QuestionPosition& pos, std::string_view word) {
  // The search runs from the line after the opening tag through the closing tag line itself, by
  // substring.
  for (int line = pos.openLine + 1; line <= pos.closeLine; ++line)
    if (text::trim(lines.text(line)).find(word) != std::string::npos) return true;
  return false;
}

std::string_view answerPlaceholder(char typeLetter) {
  switch (typeLetter) {
    case ' ':
    case 'R':
    case 'I': return "000000000";
    default: return "  * * * * * * * * * *  ";
  }
}

// For example, 'N' with 5 points in section 2 gives an empty line, 60 dashes, "[QUE]", "[DETAIL] N
// * * ... *  :5:2 [DETAIL]", the typed text and "[QUE]".
std::string questionBlock(char typeLetter, long points, long section, std::string_view typed) {
  std::string b(kCrLf);
  b.append(kSeparatorLength, '-').append(kCrLf);
  b.append("[QUE]").append(kCrLf);
  b.append("[DETAIL] ").append(1, typeLetter).append(answerPlaceholder(typeLetter));
  b.append(":").append(std::to_string(points)).append(":").append(std::to_string(section));
  b.append(" [DETAIL]").append(kCrLf);
  b.append(typed).append(kCrLf);
  b.append("[QUE]").append(kCrLf);
  return b;
}

std::string hintBlock(std::string_view typed) {
  return std::string("[HINT]").append(kCrLf).append(typed).append(kCrLf).append("[HINT]").append(kCrLf);
}

std::string waveLine(std::string_view fileName) {
  return std::string("[WAVE] ").append(fileName).append(" [WAVE]").append(kCrLf);
}

std::string planLine(std::string_view fileName) {
  return std::string("[PLAN] ").append(fileName).append(" [PLAN]").append(kCrLf);
}

// For example, ("a.gif", 'C', 50) gives "~ a.gif: C: 50 ~", while letter 0 and scale 100 give "~
// a.gif ~".
std::string pictureReference(std::string_view fileName, char alignLetter, long scale) {
  std::string r = std::string("~ ").append(fileName);
  if (alignLetter != 0) r.append(": ").append(1, alignLetter);
  if (scale >= 1 && scale <= 99) r.append(": ").append(std::to_string(scale));
  return r.append(" ~");
}

std::optional<std::string> planDetailLine(std::string_view oldLine, const ::velmora::editor::Zone& zone) {
  const std::vector<std::string> pieces = text::splitPlain(oldLine, ":");
  if (pieces.size() < 2) return std::nullopt;
  const std::string& points = pieces[1];
  std::string section = pieces.size() > 2 ? pieces[2] : std::string();
  // The section keeps everything before the first '['. For example, "2 " from ":2 [DETAIL]" is
  // kept with its trailing space.
  section = section.substr(0, section.find('['));
  // The type letter becomes P, and the answer placeholder is replaced by the zone's text. Points
  // and section are carried over from the old line.
  return "[DETAIL] P " + editor::zoneText(zone) + ":" + points + ":" + section + " [DETAIL]" + std::string(kCrLf);
}

std::string symbolRtf(char character, int font, const SymbolFormat& f) {
  std::string r =
      "{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 Arial;}"
      "{\\f1\\froman\\fprq2\\fcharset2 Symbol;}{\\f2\\fnil\\fprq2\\fcharset2 Wingdings;}"
      "{\\f3\\fswiss\\fcharset204{\\*\\fname Arial;}Arial CYR;}}";
  // The colour's low byte is red, the next green and the next blue, so 0x0000FF gives red 255.
  r += "{\\colortbl ;\\red" + std::to_string(f.color & 0xFF) + "\\green" + std::to_string((f.color >> 8) & 0xFF) +
       "\\blue" + std::to_string((f.color >> 16) & 0xFF) + ";}";
  r += "\\viewkind4\\uc1\\pard";
  // font indexes the four-entry font table above, from 0 to 3. The size is given in half points.
  r += "\\f" + std::to_string(font) + "\\cf1\\fs" + std::to_string(f.halfPoints);
  if (f.bold) r += "\\b";
  if (f.italic) r += "\\i";
  if (f.underline) r += "\\ul";
  r += " ";
  // Bytes outside ASCII and RTF's own marks go as hexadecimal escapes, which
  // every reader takes as the same character code.
  const auto byte = static_cast<unsigned char>(character);
  // For example, '{' is written as \'7b, so it is not read as the start of a group.
  if (byte >= 0x80 || character == '\\' || character == '{' || character == '}') {
    static constexpr char kHex[] = "0123456789abcdef";
    r += "\\'";
    r += kHex[byte >> 4];
    r += kHex[byte & 0xF];
  } else {
    r += character;
  }
  r += "}";
  return r;
}

}  // namespace velmora::edition51::question_editor
