// Answer kinds and what the answer controls take from a question's key
// (A_TRUE): how many positions or tiles, the number mask, the tile cycles.
#pragma once
#include <string>
#include <string_view>

namespace velmora::questions {

struct QuestionRules;

enum class AnswerKind {
  Choice,    // blank (and any unknown letter): up to nine variants, key of "0"/"1"
  Text,      // S
  Number,    // N: a number or a range low=high
  Date,      // D: dd.mm.yyyy
  Order,     // R: digits, the right order
  Matching,  // I: digits, the partner of each item
  Plan,      // P: zone "x y w h" on the plan picture
  List,      // V: right item number "=" items
  Values,    // Z: answers "=" value sets
  None,      // F: no control is built
};

// The kind from the question's A_TYPE field (its first non-blank letter;
// a lower-case letter is a choice like any letter that names no kind).
AnswerKind kindOf(std::string_view aType);

// Positions of a choice question and tiles of R/I questions: one per key
// character, never more than the nine the window has.
inline constexpr int kMaxPositions = 9;
int keyPositions(std::string_view aTrue);

// The key a typed or chosen answer is compared with: A_TRUE trimmed and
// upper-cased by the code page; for choice, R and I cut to nine positions.
std::string judgingKey(AnswerKind kind, std::string_view aTrue);

// Number mask from a number text: "9" for each integer place plus the
// edition's spare integer places, then "." and one "9" per
// decimal place when the text has decimals. A decimal comma counts as a
// point. With one spare place "12" -> "999", "3.5" -> "99.9".
std::string numberMask(std::string_view number, const QuestionRules& rules);
// The mask of an N key: for a range low=high the widest of its bounds, so
// every number of the range can be typed.
std::string numberMaskForKey(std::string_view aTrue, const QuestionRules& rules);
// Decimal places a mask allows.
int maskDecimals(std::string_view mask);
// The largest number a mask lets one type (all nines).
double maskLimit(std::string_view mask);
// What a number entry shows before anything is typed: zero in the mask's
// shape, "0" for the mask 999, "0.0" for 99.9.
std::string zeroInMask(std::string_view mask);

// Caption cycle of an order tile: 1 .. n (at most nine, like the tiles),
// then 1 again.
int nextOrderNumber(int current, int n);
// Largest digit of an R/I key (a non-digit counts 0), the top of the
// matching cycle.
int largestKeyDigit(std::string_view aTrue);
// Matching tile caption: item digit, an arrow character, target digit.
// The click cycles the target 1 .. max.
std::string matchingCaption(int item, int target);
std::string nextMatchingCaption(std::string_view caption, int max);

}  // namespace velmora::questions
