/*
 * Turns a question's A_TYPE letter and A_TRUE key into what the answer controls and the judge
 * need: the kind, the number of positions or tiles, the comparison key, the entry mask for numbers
 * and the caption cycles of order and matching tiles. Number masks come from shapeOf, which
 * measures the integer and decimal places of a number text, and maskFrom, which writes a "9" per
 * place; numberMaskForKey widens that over the bounds of a range key. The edition's QuestionRules
 * set the spare integer places and whether a bare point survives in the mask.
 */
#include "core/questions/answer_keys.h"

#include <algorithm>

#include "platform/text/cp1251.h"
#include "platform/text/strings.h"
#include "core/questions/rules.h"

namespace velmora::questions {

AnswerKind kindOf(std::string_view aType) {
  // Blanks before the letter are dropped, so " S" is a text question; an empty or all-blank type
  // is a choice.
  std::string t = text::trim(aType);
  if (t.empty()) return AnswerKind::Choice;
  // Only the capital letters name a kind; any other letter is a choice.
  switch (t[0]) {
    case 'S': return AnswerKind::Text;
    case 'N': return AnswerKind::Number;
    case 'D': return AnswerKind::Date;
    case 'R': return AnswerKind::Order;
    case 'I': return AnswerKind::Matching;
    case 'P': return AnswerKind::Plan;
    case 'V': return AnswerKind::List;
    case 'Z': return AnswerKind::Values;
    case 'F': return AnswerKind::None;
    default: return AnswerKind::Choice;
  }
}

int keyPositions(std::string_view aTrue) {
  // Counts trimmed characters, not digits: the key "0101" gives 4 positions, and a key of twelve
  // characters is held to nine.
  return static_cast<int>(std::min<std::size_t>(text::trim(aTrue).size(), kMaxPositions));
}

std::string judgingKey(AnswerKind kind, std::string_view aTrue) {
  std::string key = text::upper(text::trim(aTrue));
  if (kind == AnswerKind::Choice || kind == AnswerKind::Order || kind == AnswerKind::Matching ||
      kind == AnswerKind::None)
    key.resize(std::min<std::size_t>(key.size(), kMaxPositions));
  return key;
}

namespace {
struct MaskShape {
  int integerPlaces = 1;
  int decimals = 0;
  bool point = false;  // the number holds a point
};

MaskShape shapeOf(std::string_view number, int spare) {
  std::string k = text::trim(number);
  std::replace(k.begin(), k.end(), ',', '.');
  std::size_t dot = k.find('.');
  // Without a point every character counts as an integer place, a sign too: "12" with one spare
  // place gives {3, 0, false}.
  if (dot == std::string::npos) return {static_cast<int>(k.size()) + spare, 0};
  // Places before the point plus the spare ones, and every character after it as a decimal: "3.5"
  // with one spare gives {2, 1, true}, "3." gives {2, 0, true}.
  return {static_cast<int>(dot) + spare, static_cast<int>(k.size() - dot - 1), true};
}

std::string maskFrom(MaskShape s, bool keepBarePoint = false) {
  std::string mask(static_cast<std::size_t>(s.integerPlaces), '9');
  // With no spare places, "3." gives {1, 0, true}, which becomes "9." only when keepBarePoint is
  // set, and "9" otherwise.
  if (s.decimals > 0 || (s.point && keepBarePoint))
    mask += "." + std::string(static_cast<std::size_t>(s.decimals), '9');
  return mask;
}
}  // namespace

std::string numberMask(std::string_view number, const QuestionRules& rules) {
  return maskFrom(shapeOf(number, rules.spareIntegerPlaces), rules.maskKeepsBarePoint);
}

std::string numberMaskForKey(std::string_view aTrue, const QuestionRules& rules) {
  std::string key = text::trim(aTrue);
  if (key.find('=') == std::string::npos) return numberMask(key, rules);
  // Starts at zero so the maxima come from the bounds alone; point stays false, so a range mask
  // never keeps a bare point. With one spare place "1.5=12" gives {2, 1} and {3, 0}, hence
  // "999.9".
  MaskShape widest{0, 0};
  for (const auto& bound : text::tokens(key, "=")) {
    MaskShape s = shapeOf(bound, rules.spareIntegerPlaces);
    widest.integerPlaces = std::max(widest.integerPlaces, s.integerPlaces);
    widest.decimals = std::max(widest.decimals, s.decimals);
  }
  // When no bound adds an integer place, one place keeps the mask from having no digit before the
  // point.
  if (widest.integerPlaces == 0) widest.integerPlaces = 1;
  return maskFrom(widest);
}

int maskDecimals(std::string_view mask) {
  std::size_t dot = mask.find('.');
  return dot == std::string_view::npos ? 0 : static_cast<int>(mask.size() - dot - 1);
}

// Reads the mask's nines as a number: "99.9" gives 99.9.
double maskLimit(std::string_view mask) { return text::toNumber(mask); }

std::string zeroInMask(std::string_view mask) {
  if (mask.find('.') == std::string_view::npos) return "0";
  return "0." + std::string(static_cast<std::size_t>(maskDecimals(mask)), '0');
}

int nextOrderNumber(int current, int n) {
  // The top is n, but never above nine: with n = 4 the captions go 1, 2, 3, 4, 1, and a current
  // already past the top restarts at 1.
  return current >= std::min(n, kMaxPositions) ? 1 : current + 1;
}

int largestKeyDigit(std::string_view aTrue) {
  std::string key = text::trim(aTrue);
  // Only the first nine key characters count, as for the tiles.
  key.resize(std::min<std::size_t>(key.size(), kMaxPositions));
  int max = 0;
  for (char c : key)
    if (c >= '0' && c <= '9') max = std::max(max, c - '0');
  return max;
}

// The arrow between item and target: code 174, which the tiles' "Symbol"
// face draws as an arrow to the right (the code page has no arrow).
static constexpr char kArrow = '\xAE';

std::string matchingCaption(int item, int target) {
  return std::string(1, static_cast<char>('0' + item)) + kArrow + static_cast<char>('0' + target);
}

std::string nextMatchingCaption(std::string_view caption, int max) {
  if (caption.empty()) return std::string(caption);
  // Keeps at most the item digit and the arrow, never the last character; a caption of one
  // character gives an empty head.
  std::string head(caption.substr(0, std::min<std::size_t>(2, caption.size() - 1)));
  char last = caption.back();
  // A last character that is not a digit counts as 0, so the next target is 1; with max 3, item 2
  // at target 3 goes to target 1.
  int n = last >= '0' && last <= '9' ? last - '0' : 0;
  int next = n >= max ? 1 : n + 1;
  return head + static_cast<char>('0' + next);
}

}  // namespace velmora::questions
