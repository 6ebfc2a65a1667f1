#include "edition51/editor/core/question_transfer.h"

#include <gtest/gtest.h>

using namespace velmora::edition51::editor;

namespace {

TEST(QuestionTransfer, ListedCountIsHalfTheRawQueWords) {
  EXPECT_EQ(listedQuestionCount(""), 0);
  EXPECT_EQ(listedQuestionCount("[QUE] a [QUE]"), 1);
  EXPECT_EQ(listedQuestionCount("[QUE] a [QUE] [QUE]"), 1);
  // A question text holding "QUE" in capitals counts too.
  EXPECT_EQ(listedQuestionCount("[QUE] QUEUE [QUE] [QUE] b [QUE]"), 2);
}

const std::vector<std::string> kSource = {
    "[QUE]\r",            // line 0 is not looked at
    "[HEADER] T [HEADER]\r",
    "[QUE]\r",            // 2: question 1 opens
    "[DETAIL] S1:1:1 [DETAIL]\r",
    "text\r",
    "[QUE]\r",            // 5: question 1 closes
    "-----\r",
    "  [QUE]  \r",        // 7: question 2 opens
    "[DETAIL] S2:1:1 [DETAIL]\r",
    "[QUE]\r",            // 9: question 2 closes
};

TEST(QuestionTransfer, FindsTheTagLinesOfQuestionN) {
  struct Case {
    int n;
    std::optional<QuestionLines> lines;
  } cases[] = {{1, QuestionLines{2, 5}}, {2, QuestionLines{7, 9}}, {3, std::nullopt}, {0, std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(findQuestionLines(kSource, c.n), c.lines) << c.n;
}

TEST(QuestionTransfer, RefusesPlacesThatAreNotFreeLinesOutsideQuestions) {
  const std::vector<std::string> target = {
      "head\r",                      // 0
      "[QUE]\r",                     // 1
      "\r",                          // 2: between the opening tag and the key: allowed
      "[DETAIL] S1:1:1 [DETAIL]\r",  // 3
      "text\r",                      // 4
      "\r",                          // 5: inside the question's text
      "[QUE]\r",                     // 6
      "\r",                          // 7: after the question
  };
  struct Case {
    int line;
    std::optional<PlaceRefusal> refusal;
  } cases[] = {
      {2, std::nullopt},
      {4, PlaceRefusal::NotEmpty},
      {5, PlaceRefusal::InsideQuestion},
      {7, std::nullopt},
      {0, PlaceRefusal::NotEmpty},
  };
  for (const Case& c : cases) EXPECT_EQ(refusePlace(target, c.line), c.refusal) << c.line;
}

}  // namespace
