/*
 * Produces the mark-up and checks behind the editor's insert commands. answerTypes pairs each type
 * letter with one of two answer key templates, and questionBlock builds a new question's "[QUE]"
 * block from it, which insertQuestionBefore places in the project text. checkSelectedQuestion
 * tells whether a selection is one question, and withBlockAtEnd puts a sound, hint or plan block
 * into it; each of those blocks ends in its own "[QUE]". tableWidths checks the typed widths that
 * tableHtml then lays out.
 */
#include "edition61/editor/insertion.h"

#include <cctype>

#include "platform/text/literal.h"
#include "platform/text/strings.h"
#include "core/testfiles/test_format.h"
#include "core/testfiles/project_text.h"

namespace velmora::edition61 {

using namespace velmora::text::literals;
using testfiles::TAG_QUE;

namespace {

// The two key templates: stars for the types answered by typing, zeros for the choice, order and
// match types.
const std::string kStars = "  * * * * * * * * * *  ";
const std::string kDigits = "000000000";

std::string plainDecimal(long n) { return std::to_string(n); }

bool wholeNumber(std::string_view s) {
  // At most nine digits also keeps std::stoi in tableWidths within int range.
  if (s.empty() || s.size() > 9) return false;  // longer ones are past any sum of 100 anyway
  for (char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

}  // namespace

const std::vector<AnswerType>& answerTypes() {
  static const std::vector<AnswerType> types = {
      {std::string("  - Выбор варианта"_w), ' ', kDigits},
      {std::string("S - Ввод строки"_w), 'S', kStars},
      {std::string("N - Ввод числа"_w), 'N', kStars},
      {std::string("D - Ввод даты"_w), 'D', kStars},
      {std::string("R - Установление порядка"_w), 'R', kDigits},
      {std::string("I - Установление соответствия"_w), 'I', kDigits},
      {std::string("P - Установление позиции"_w), 'P', kStars},
      {std::string("V - Выбор из списка"_w), 'V', kStars},
      {std::string("Z - Подстановка значений"_w), 'Z', kStars},
  };
  return types;
}

std::vector<SectionChoice> sectionChoices(std::string_view projectText) {
  std::vector<SectionChoice> out;
  std::string list = testfiles::textBetweenTags(testfiles::TAG_SECTION, projectText, testfiles::kPlainText);
  for (const std::string& piece : text::splitQuoted(list, "*")) {
    if (piece.empty()) continue;
    std::vector<std::string> fields = text::splitPlain(piece, ":");
    // A piece without ":" gets an empty name; "2:History" gives section 2 named "History".
    out.push_back({static_cast<long>(text::toNumber(fields[0])), fields.size() > 1 ? fields[1] : ""});
  }
  return out;
}

bool questionTextAllowed(std::string_view typed) { return typed.find_first_of("[]") == std::string_view::npos; }

std::string questionBlock(int type, long points, long section, std::string_view typed) {
  const std::vector<AnswerType>& types = answerTypes();
  // A type outside 1 to 9 falls back to the first entry, the choice among variants.
  const AnswerType& t = types[static_cast<std::size_t>(type >= 1 && type <= int(types.size()) ? type - 1 : 0)];
  std::string body = text::replaceAll(text::htmlEscape(text::trim(typed)), "\r\n", "<BR>");
  // For type 2, 5 points and section 1 the key reads "S" + the stars template + ":5:1".
  return " <BR><BR>[QUE] <BR>[DETAIL] " + std::string(1, t.letter) + t.keyTemplate + ":" + plainDecimal(points) +
         ":" + plainDecimal(section) + " [DETAIL]" + " <BR>" + body + " <BR>" + std::string(TAG_QUE) +
         " <BR><BR>";
}

std::string insertQuestionBefore(std::string_view projectText, std::string_view block, long n) {
  std::string out(projectText);
  std::string target = testfiles::questionWithTags(projectText, n < 1 ? 1 : n);
  // The question is found by searching for its tagged text, so the first equal text in the project
  // is the one used; when it is not found the block goes at the end.
  std::size_t at = target.empty() ? std::string::npos : out.find(target);
  out.insert(at == std::string::npos ? out.size() : at, block);
  return out;
}

SelectedQuestion checkSelectedQuestion(std::string_view html) {
  if (testfiles::countQueTags(html) != 2) return SelectedQuestion::NotOneQuestion;
  // The tag count is checked first; a pair with no plain text between the tags is EmptyQuestion.
  if (testfiles::textBetweenTags(TAG_QUE, html, testfiles::kPlainText).empty()) return SelectedQuestion::EmptyQuestion;
  return SelectedQuestion::Ok;
}

std::string withBlockAtEnd(std::string_view question, std::string_view block) {
  std::size_t first = question.find(TAG_QUE);
  std::size_t second = first == std::string_view::npos ? first : question.find(TAG_QUE, first + TAG_QUE.size());
  std::string out(question);
  // Each block ends in " [QUE]", so replacing the second tag puts the block inside the question
  // and still closes it; with fewer than two tags the question comes back unchanged.
  if (second != std::string::npos) out.replace(second, TAG_QUE.size(), block);
  return out;
}

std::string waveBlock(std::string_view fileName) {
  return "[WAVE] " + std::string(fileName) + " [WAVE] <BR> [QUE]";
}

std::string hintBlock() { return "[HINT] <BR>  * * * * * * * * * * * * * * * * <BR>[HINT]<BR> [QUE]"; }

std::string planBlock(std::string_view fileName) {
  return "[PLAN] " + std::string(fileName) + " [PLAN] <BR> [QUE]";
}

std::optional<std::vector<int>> tableWidths(std::string_view typed) {
  std::vector<int> widths;
  int sum = 0;
  for (const std::string& piece : text::splitPlain(text::trim(typed), ",")) {
    std::string w = text::trimAll(piece);
    if (!wholeNumber(w)) return std::nullopt;
    // "30, 30,40" gives {30, 30, 40}, sum 100, accepted; "60,50" sums to 110 and is refused.
    widths.push_back(std::stoi(w));
    sum += widths.back();
  }
  if (sum > 100) return std::nullopt;
  return widths;
}

std::string tableHtml(const std::vector<int>& widths, int rows) {
  std::string html =
      "<TABLE style=\"WIDTH: 400px; HEIGHT: 100px\"  border=1 cellSpacing=0 cellPadding=0 ><TBODY>";
  for (int r = 0; r < rows; ++r) {
    html += "<TR>";
    // Each row holds one cell per width, the width as a percentage of the 400-pixel table.
    for (int w : widths) html += "<TD width=" + std::to_string(w) + "%> </TD>";
    html += "</TR>\r\n";
  }
  return html + "</TBODY></TABLE>\r\n";
}

std::string symbolHtml(int code) {
  return "<FONT FACE=\"Symbol\">" + std::string(1, static_cast<char>(code)) + "</FONT>";
}

std::vector<int> symbolCodes() {
  std::vector<int> codes;
  // 24 codes from each range, 48 in all.
  for (int c = 65; c <= 88; ++c) codes.push_back(c);
  for (int c = 97; c <= 120; ++c) codes.push_back(c);
  return codes;
}

}  // namespace velmora::edition61
