// What sets one edition's questions apart from the other's: the answer kinds
// it knows, the widths of the key and of the recorded answers, how a number
// key shapes the entry mask and how wide the shown number of a question is.
// Question logic takes these as a parameter instead of holding either set.
#pragma once
#include <cstddef>

#include "core/questions/answer_keys.h"

namespace velmora::questions {

struct QuestionRules {
  bool listQuestions = true;        // V questions are known
  bool valuesQuestions = true;      // Z questions are known
  std::size_t keyWidth = 1000;      // A_TRUE
  std::size_t factAnsWidth = 150;   // FACT_ANS, the answers given joined
  std::size_t questionTextWidth = 800;  // Q_TXT, the question as shown
  // Integer places of a number mask beyond the integer digits of the key:
  // one spare place lets a longer number be typed, none gives the key's shape.
  int spareIntegerPlaces = 1;
  int shownNumberPlaces = 4;        // the number in SHOW_Q, right-aligned
  // A key with a point and no decimals ("3.") keeps its point in the mask
  // ("9."), or gives a mask without one ("99").
  bool maskKeepsBarePoint = false;
};

// Edition 6.1: every kind; keys of 1000, answers of 150; "12" gives the mask
// "999"; numbers in 4 places.
inline constexpr QuestionRules kRules61{};
// Edition 5.1: no V and no Z; keys and answers of 100; the mask has the key's
// shape ("125" gives "999", "12.5" gives "99.9", "3." gives "9."); numbers
// in 3 places.
inline constexpr QuestionRules kRules51{false, false, 100, 100, 800, 0, 3, true};

// Whether the edition knows questions of this kind.
constexpr bool allowsKind(const QuestionRules& rules, AnswerKind kind) {
  if (kind == AnswerKind::List) return rules.listQuestions;
  if (kind == AnswerKind::Values) return rules.valuesQuestions;
  return true;
}

}  // namespace velmora::questions
