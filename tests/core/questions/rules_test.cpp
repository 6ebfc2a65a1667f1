/*
 * Tests the two question rule sets kRules61 and kRules51. The cases cover which answer kinds each
 * edition allows and how a number mask is shaped from an answer key. They also cover the zero text
 * a mask shows before typing, the length of a joined fact and answer, and the spacing of a
 * question caption.
 */
#include "core/questions/rules.h"

#include <gtest/gtest.h>

#include "platform/text/literal.h"
#include "core/questions/answer_keys.h"
#include "core/questions/draws.h"
#include "core/questions/judge.h"

using namespace velmora;
using namespace velmora::questions;
using namespace velmora::text::literals;

namespace {

TEST(QuestionRules, EachEditionKnowsItsKinds) {
  struct Case {
    AnswerKind kind;
    bool in61, in51;
  };
  // List and Values are allowed only in 6.1. Every other kind is allowed in both editions.
  const Case cases[] = {
      {AnswerKind::Choice, true, true},   {AnswerKind::Text, true, true},
      {AnswerKind::Number, true, true},   {AnswerKind::Date, true, true},
      {AnswerKind::Order, true, true},    {AnswerKind::Matching, true, true},
      {AnswerKind::Plan, true, true},     {AnswerKind::None, true, true},
      {AnswerKind::List, true, false},    {AnswerKind::Values, true, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(allowsKind(kRules61, c.kind), c.in61) << static_cast<int>(c.kind);
    EXPECT_EQ(allowsKind(kRules51, c.kind), c.in51) << static_cast<int>(c.kind);
  }
}

TEST(QuestionRules, WidthsMasksAndCaptionsFollowTheEdition) {
  struct Case {
    const QuestionRules* rules;
    const char* key;
    const char* mask;
    const char* zero;  // what the number entry shows before anything is typed
  };
  // Each digit of the key becomes 9 and the point is kept. In 6.1 a trailing point without
  // decimals gives the point-less "99".
  const Case masks[] = {
      {&kRules61, "12", "999", "0"}, {&kRules61, "3.5", "99.9", "0.0"},
      {&kRules51, "125", "999", "0"}, {&kRules51, "12.5", "99.9", "0.0"},
      // a point without decimals stays in the key's shape in 5.1 only
      {&kRules51, "3.", "9.", "0."},   {&kRules51, "12.", "99.", "0."}, {&kRules51, ".5", ".9", "0.0"},
      {&kRules61, "3.", "99", "0"},
  };
  for (const auto& c : masks) {
    EXPECT_EQ(numberMaskForKey(c.key, *c.rules), c.mask) << c.key;
    EXPECT_EQ(zeroInMask(c.mask), c.zero) << c.mask;
  }

  // The same 98 + 4 characters give 100 under 5.1 and 103 under 6.1.
  EXPECT_EQ(joinFactAns(std::string(98, 'A'), "BCDE", kRules51).size(), 100u);
  EXPECT_EQ(joinFactAns(std::string(98, 'A'), "BCDE", kRules61).size(), 103u);

  // The captions differ only in padding: one more space before the number in 6.1.
  EXPECT_EQ(questionCaption(7, kRules61, texts61()), std::string("    Вопрос    7"_w));
  EXPECT_EQ(questionCaption(7, kRules51, texts61()), std::string("    Вопрос   7"_w));
}

}  // namespace
