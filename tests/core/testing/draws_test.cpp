/*
 * Drives the random draws through ScriptedDraws, which supplies a fixed row of values, so
 * permutations, dropped-question selections, rounding draws and value-variant draws come out
 * known. In these tests pick(i, n) gives the value that selects the i-th of n. Each test keeps its
 * ScriptedDraws alive while the draws run, and left() reports how many scripted values were not
 * used.
 */
#include "core/questions/draws.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "platform/text/literal.h"
#include "core/testing/scripted_draws.h"
#include "core/questions/variants.h"
#include "core/testing/open_question.h"

using namespace velmora;
using namespace velmora::testing;
using namespace velmora::questions;
using namespace velmora::text::literals;
using testsupport::pick;
using testsupport::ScriptedDraws;

namespace {

TEST(Draws, PermutationTakesTheDrawnPlaceOfWhatIsLeft) {
  // pool 1..4: take 3rd (3), then 1st of {1,2,4} (1), then 2nd of {2,4} (4)
  ScriptedDraws d({pick(3, 4), pick(1, 3), pick(2, 2)});
  EXPECT_EQ(drawPermutation(4), (std::vector<int>{3, 1, 4, 2}));
  EXPECT_EQ(d.left(), 0u);  // the last number needs no draw
}

TEST(Draws, RoundingDrawGivesTheEndsHalfAsOften) {
  // r just below 0.25 rounds to 1 of draw(3), from 0.25 on to 2
  ScriptedDraws d({0.2499, 0.25, 0.7499, 0.75});
  // The bounds 0.25 and 0.75 give 1 and 3 a quarter of the range each and 2 the middle half.
  EXPECT_EQ(text::draw(3), 1);
  EXPECT_EQ(text::draw(3), 2);
  EXPECT_EQ(text::draw(3), 2);
  EXPECT_EQ(text::draw(3), 3);
}

TEST(Draws, SelectionDropsTotalLessPick) {
  ScriptedDraws d({pick(10, 10), pick(1, 9), pick(5, 8), pick(1, 7), pick(6, 6), pick(2, 5)});
  // Ten questions with four kept drop six, each drawn from what is left: 10th of 1..10 is 10, 1st
  // of 1..9 is 1, 5th of 2..9 is 6, 1st of {2,3,4,5,7,8,9} is 2, 6th of {3,4,5,7,8,9} is 9, 2nd of
  // {3,4,5,7,8} is 4.
  EXPECT_EQ(drawDropped(10, 4), (std::vector<int>{10, 1, 6, 2, 9, 4}));
  // Nothing is dropped when the kept count reaches or passes the total.
  EXPECT_TRUE(drawDropped(3, 3).empty());
  EXPECT_TRUE(drawDropped(3, 5).empty());
}

TEST(Draws, ListCaption) {
  // The caption has a fixed width of 15, with the number right-aligned in four places.
  EXPECT_EQ(SHOW_Q(7), std::string("    Вопрос    7"_w));
  EXPECT_EQ(SHOW_Q(1234), std::string("    Вопрос 1234"_w));
  EXPECT_EQ(SHOW_Q(7).size(), 15u);
}

TEST(Values, VariantDrawAndSubstitutionWithTenAndMorePlaceholders) {
  std::string sets;
  for (int v = 1; v <= 2; ++v) {
    if (v > 1) sets += "*";
    for (int k = 1; k <= 12; ++k) sets += (k > 1 ? "," : "") + std::to_string(v * 100 + k);
  }
  ScriptedDraws d({pick(2, 2)});
  TestingSession s;
  s.questionPage = "Z1+Z10+Z12=Z2? Z11";
  // Each of the two sets holds twelve values, so Z10, Z11 and Z12 must be replaced as whole
  // placeholders (210, not 201 followed by 0); variant 2 takes the values 201..212.
  drawValuesQuestion(s, "5, 7 =" + sets);
  EXPECT_EQ(s.drawnVariant, 2);
  EXPECT_EQ(s.variantAnswers, (std::vector<std::string>{"5", " 7"}));
  // The second answer is stored as " 7" with its blank and comes back from drawnValuesAnswer as
  // "7".
  EXPECT_EQ(drawnValuesAnswer(s), "7");
  EXPECT_EQ(s.questionPage, "201+210+212=202? 211");
}

TEST(Values, QuotedValuesKeepTheirSeparators) {
  ScriptedDraws d({pick(1, 2)});
  // Quotes keep "," and "*" inside a value from splitting it, and the quotes stay in the result.
  ValuesDraw v = drawValues("\"a,b\",c=\"x,y\",\"p*q\"*1,2");
  EXPECT_EQ(v.answers, (std::vector<std::string>{"\"a,b\"", "c"}));
  EXPECT_EQ(v.variant, 1);
  EXPECT_EQ(v.values, (std::vector<std::string>{"\"x,y\"", "\"p*q\""}));
}

TEST(Values, FewerValueSetsThanAnswersDrawOnlyVariantsWithValues) {
  // three answers but one value set: the draw is over one variant
  ScriptedDraws d({0.999});
  // 0.999 would select a late variant, but with only one value set the draw is over that one.
  ValuesDraw v = drawValues("1,2,3=10,20");
  EXPECT_EQ(v.variant, 1);
  EXPECT_EQ(v.values, (std::vector<std::string>{"10", "20"}));
  // no value part at all
  ValuesDraw none = drawValues("42");
  EXPECT_EQ(none.variant, 1);
  EXPECT_EQ(none.answers, (std::vector<std::string>{"42"}));
  EXPECT_EQ(substituteValues("Z1 stays", none.values), "Z1 stays");
}

TEST(Values, ThreeVariantsFavourTheMiddleOne) {
  std::map<int, int> seen;
  // A statistical check over 3000 draws: the middle variant gets half the range, so it must lead
  // each end by more than 500.
  for (int i = 0; i < 3000; ++i) seen[drawValues("a,b,c=1*2*3").variant]++;
  EXPECT_GT(seen[2], seen[1] + 500);
  EXPECT_GT(seen[2], seen[3] + 500);
}

}  // namespace
