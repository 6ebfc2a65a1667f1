/*
 * Checks a project text before it is built. checkWholeProject reads the title, the section list
 * and the grading rule, and stops at the first problem with one message-box text. Its sections
 * then go to checkQuestion, which reads one question's tags and answer key, keeps checking after a
 * problem so the log gathers every line, and fills the fields a question line needs. All words
 * come from BuildCheckTexts; this code adds only tags, letters and numbers.
 */
#include "core/testfiles/builder_checks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/text/strings.h"
#include "core/testfiles/project_text.h"

namespace velmora::testfiles {

// Whole values under 1e15 print as integers (3.0 gives "3"); others print with ten decimals,
// trimmed of trailing zeros and a bare point, so 2.5 gives "2.5" and 1e-12 gives "0". NaN and
// infinities give "0".
std::string plainNumber(double value) {
  if (!std::isfinite(value)) return "0";
  char buf[64];
  if (value == std::floor(value) && std::fabs(value) < 1e15) {
    std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(value));
  } else {
    std::snprintf(buf, sizeof buf, "%.10f", value);
    std::string s(buf);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
  }
  return buf;
}

namespace {

// Non-finite values and magnitudes above 1e9 give 0 so the cast stays in int range; fractions are
// cut toward zero, so "3.7" gives 3.
int wholeNumber(std::string_view s) {
  double v = text::toNumber(s);
  if (!std::isfinite(v) || std::fabs(v) > 1e9) return 0;
  return static_cast<int>(v);
}

// Only spaces go; since the whole section list passes through here, section names lose their
// blanks too.
std::string removeBlanks(std::string_view s) {
  std::string out;
  for (char c : s)
    if (c != ' ') out += c;
  return out;
}

// A number of an answer key: "." is its only decimal point, so "2,5" is 2,
// as every reader of question lines takes it.
double keyNumber(std::string_view s) { return text::toNumber(s.substr(0, s.find(','))); }

// The threshold of a grading entry: the number before its first "=".
double threshold(std::string_view entry) {
  return text::toNumber(entry.substr(0, entry.find('=')));
}

}  // namespace

ProjectCheck checkWholeProject(std::string_view projectText, const BuildCheckTexts& texts) {
  const auto t = [&texts](BuildCheckText id) { return texts.text(id); };
  ProjectCheck c;
  ProjectHead& h = c.head;
  h.title = text::trim(textBetweenTags(TAG_HEADER, projectText, kPlainText));
  if (h.title.empty()) {
    c.message = t(BuildCheckText::HeaderError);
    return c;
  }
  // The container comment splits the title at ":" and "!".
  if (h.title.find_first_of(":!") != std::string::npos) {
    c.message = t(BuildCheckText::TitleForbidden);
    return c;
  }

  std::string list = removeBlanks(textBetweenTags(TAG_SECTION, projectText, kPlainText));
  if (list.find('*') == std::string::npos) {
    c.message = t(BuildCheckText::NoSeparator) + "\"*\" [SECTION]";
    return c;
  }
  // Empty pieces, as after a trailing "*", are skipped. A piece with exactly four ":" gives five
  // fields, so "1:Algebra:20:10:15" is section 1, named Algebra, with 20 questions, 10 picked and
  // 15 minutes.
  for (const std::string& piece : text::splitQuoted(list, "*")) {
    if (piece.empty()) continue;
    CountedSection row;
    if (std::count(piece.begin(), piece.end(), ':') == 4) {
      row.number = wholeNumber(text::tokenAt(piece, 1, ":"));
      row.name = text::tokenAt(piece, 2, ":");
      row.total = wholeNumber(text::tokenAt(piece, 3, ":"));
      row.pick = wholeNumber(text::tokenAt(piece, 4, ":"));
      row.minutes = wholeNumber(text::tokenAt(piece, 5, ":"));
    } else {
      // Any other piece gets a name holding "Error", which the loop below takes as the message
      // that stops the build.
      row.name = t(BuildCheckText::Section) + " -> Error";
    }
    h.sections.push_back(row);
  }
  if (h.sections.empty()) {
    c.message = t(BuildCheckText::Missing) + " [SECTION]";
    return c;
  }
  // Rows are checked in list order and the first problem wins; the message is the section's name,
  // CR LF and the word.
  for (const CountedSection& row : h.sections) {
    if (row.name.find("Error") != std::string::npos) {
      c.message = row.name;
      return c;
    }
    if (row.name.find('!') != std::string::npos) {
      c.message = row.name + "\r\n" + t(BuildCheckText::SectionNameForbidden);
      return c;
    }
    if (row.pick > row.total) {
      c.message = row.name + "\r\n" + t(BuildCheckText::PickOverTotal);
      return c;
    }
  }

  h.rule = text::replaceAll(textBetweenTags(TAG_RESULT, projectText, kPlainText), "\r\n", "");
  std::vector<std::string> pieces = text::splitQuoted(h.rule, ":");
  // Only the pieces between the first and the last are checked, so a rule of fewer than three
  // pieces, an empty one included, always passes; a checked piece whose threshold reads as 0 stops
  // the build.
  for (std::size_t i = 1; i + 1 < pieces.size(); ++i) {
    if (threshold(pieces[i]) == 0) {
      c.message = t(BuildCheckText::Missing) + " [RESULT]";
      return c;
    }
  }
  // On success `message` stays empty and `head` holds what was read.
  return c;
}

std::string problemLine(std::string_view message) { return "\r\n ERROR! " + std::string(message); }

namespace {

// problem only appends a line and marks the question bad, so every check after a problem still
// runs and adds its own line.
struct Checker {
  QuestionCheck& c;
  const BuildCheckTexts& texts;
  std::string t(BuildCheckText id) const { return texts.text(id); }
  void problem(std::string_view message) {
    c.log += problemLine(message);
    c.good = false;
  }
};

// Zeros and every other character are dropped: "3 1 2" gives "312", and "10" gives "1".
std::string digitsOneToNine(std::string_view s) {
  std::string out;
  for (char ch : s)
    if (ch >= '1' && ch <= '9') out += ch;
  return out;
}

// An ordering key may name at most nine digits and needs at least one.
void checkOrder(Checker& ck, char letter, std::string_view right) {
  std::string digits = digitsOneToNine(right);
  std::string prefix = std::string(" ") + letter;
  if (digits.size() > 9) ck.problem(prefix + " - " + ck.t(BuildCheckText::BadAnswerFormat) + " >9");
  if (digits.empty()) ck.problem(prefix + " - " + ck.t(BuildCheckText::NotTheAnswer));
}

void checkByType(Checker& ck, std::string_view answer, std::string_view right, std::string_view plan) {
  // answer holds at least two characters here, as checkQuestion ensures, so its first one can be
  // read.
  switch (answer[0]) {
    case 'S':
      if (right.empty()) ck.problem(" S - " + ck.t(BuildCheckText::NotTheAnswer));
      return;
    case 'N':
      if (!right.empty() && right[0] == '0') return;  // a key beginning with "0" is not checked
      if (text::toNumber(right) == 0) ck.problem(" N - " + ck.t(BuildCheckText::NotTheAnswer));
      // A range "a=b" needs a to be no greater than b: "10=5" is flagged, "5=10" is not.
      if (std::size_t eq = right.find('='); eq != std::string_view::npos) {
        if (text::toNumber(right.substr(0, eq)) > text::toNumber(right.substr(eq + 1)))
          ck.problem(" N - " + ck.t(BuildCheckText::WrongRange));
      }
      return;
    case 'D':
      if (!text::parseDate(right)) ck.problem(" D - " + ck.t(BuildCheckText::NotTheAnswer));
      return;
    case 'R':
    case 'I':
      checkOrder(ck, answer[0], right);
      return;
    case 'P': {
      auto numbers = text::tokens(right, " ");
      bool four = numbers.size() == 4 &&
                  std::all_of(numbers.begin(), numbers.end(), [](auto& n) { return text::isNumber(n); });
      if (!four) ck.problem(" P - " + ck.t(BuildCheckText::NotTheAnswer));
      if (plan.empty()) ck.problem(" P -  " + ck.t(BuildCheckText::Missing) + " PLAN");
      return;
    }
    case 'V': {
      std::size_t eq = right.find('=');
      // Without "=" the other V checks are skipped.
      if (eq == std::string_view::npos) {
        ck.problem(" V -  " + ck.t(BuildCheckText::Missing) + " \" = \"");
        return;
      }
      if (text::trim(right.substr(eq + 1)).empty()) ck.problem(" V -  " + ck.t(BuildCheckText::NoList));
      if (text::toNumber(right.substr(0, eq)) == 0) ck.problem(" V -  " + ck.t(BuildCheckText::NoRightAnswer));
      return;
    }
    case 'Z': {
      std::size_t eq = right.find('=');
      // The count of ","-separated values before "=" must match the count of "*"-separated answers
      // after it: "1,2,3=a*b*c" passes, "1,2=a*b*c" fails.
      if (eq == std::string_view::npos ||
          text::tokenCount(right.substr(0, eq), ",") != text::tokenCount(right.substr(eq + 1), "*"))
        ck.problem(" Z -  " + ck.t(BuildCheckText::NoValues));
      return;
    }
    default:
      // A choice key is the whole field, made of "0" and "1" only, with at least one "1" and at
      // most nine characters: "0100" passes, "0000" lacks its right answer, and "01a0" fails its
      // format with no further check.
      if (answer.find_first_not_of("01") != std::string_view::npos) {
        ck.problem(" " + ck.t(BuildCheckText::BadAnswerFormat));
        return;
      }
      if (answer.find('1') == std::string_view::npos) ck.problem(" " + ck.t(BuildCheckText::NoRightAnswer));
      if (answer.size() > 9) ck.problem(" " + ck.t(BuildCheckText::BadAnswerFormat) + " >9");
  }
}

// Lower-case letters are not type letters, so such a key is checked and stored as a choice.
bool isTypeLetter(char c) { return std::string_view("SNDRIPVZ").find(c) != std::string_view::npos; }

}  // namespace

QuestionCheck checkQuestion(std::string_view question, const std::vector<CountedSection>& sections,
                            const BuildCheckTexts& texts) {
  QuestionCheck c;
  Checker ck{c, texts};
  if (question.empty()) {
    ck.problem(" " + ck.t(BuildCheckText::NoQuestion) + "\r\n");
    return c;
  }
  c.sound = textBetweenTags(TAG_WAVE, question, kPlainText);
  c.plan = textBetweenTags(TAG_PLAN, question, kPlainText);
  std::string key = textBetweenTags(TAG_DETAIL, question, kPlainText);
  if (key.empty()) {
    ck.problem(" " + ck.t(BuildCheckText::Missing) + " [DETAIL]\r\n");
    return c;
  }
  // The key must be answer:points:section, as in "N5:2:1"; a wrong count logs only the tag.
  if (std::count(key.begin(), key.end(), ':') != 2) {
    ck.problem("  [DETAIL]");
    return c;
  }
  std::vector<std::string> fields = text::splitPlain(key, ":");
  std::string answer = text::trim(fields[0]);
  std::string sectionText = text::trim(fields[2]);
  // A field holding only the type letter carries no answer.
  if (answer.size() < 2) {
    ck.problem(ck.t(BuildCheckText::NoAnswerInfo));
    return c;
  }
  // keyNumber reads "2,5" as 2, and a fractional number such as 1.5 matches no section, since
  // section numbers are whole.
  const double section = keyNumber(sectionText);
  bool known = std::any_of(sections.begin(), sections.end(),
                           [&](const CountedSection& s) { return s.number == section; });
  if (!known) {
    ck.problem(ck.t(BuildCheckText::NoSectionNumber) + plainNumber(section));
    return c;
  }
  c.section = static_cast<int>(section);  // the number of a section row
  // lined is set only once the key checks pass; the PLAN, WAVE and type checks below can still
  // clear good while lined stays true.
  c.lined = true;
  // Points are read the same way and printed plain: "1.50" gives "1.5".
  c.points = plainNumber(keyNumber(text::trim(fields[1])));

  // The word "PLAN" anywhere in the question, not just in a tag, needs a non-empty PLAN text;
  // "WAVE" likewise needs a sound.
  if (question.find("PLAN") != std::string_view::npos && c.plan.empty())
    ck.problem(" " + ck.t(BuildCheckText::Missing) + " [PLAN]\r\n");
  if (question.find("WAVE") != std::string_view::npos && c.sound.empty())
    ck.problem(" " + ck.t(BuildCheckText::Missing) + " [WAVE]\r\n");

  // right drops the type letter and the surrounding blanks: "N 5" gives "5".
  std::string right = text::trim(std::string_view(answer).substr(1));
  checkByType(ck, answer, right, c.plan);
  // For a choice the stored answer is the whole field, first character included.
  if (!isTypeLetter(answer[0])) {
    c.type = ' ';
    c.answer = answer;
  } else {
    c.type = answer[0];
    // Ordering answers keep only their digits 1 to 9, the same digits checkOrder counted.
    c.answer = (c.type == 'R' || c.type == 'I') ? digitsOneToNine(right) : right;
  }
  return c;
}

}  // namespace velmora::testfiles
