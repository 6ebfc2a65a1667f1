/*
 * Follows the grading rule from the test content to the chosen grade: gradingRuleText and
 * parseGradingRule turn the RESULT block into a mode and threshold=text entries, gradingValue
 * picks points or percent by mode, gradeFor picks an entry, and finishRun combines these into the
 * summary and grade and stores the counts in the session. The result page escaping and the timer
 * texts are checked as well.
 */
#include "core/testing/grading.h"

#include <gtest/gtest.h>

#include "platform/text/literal.h"
#include "core/testing/test_content.h"

using namespace velmora;
using namespace velmora::testing;
using namespace velmora::text::literals;

namespace {

TEST(GradingRule, ParsedFromTheTestContent) {
  std::string content =
      "<style>x</style>[DESCR] d [DESCR][RESULT]<p>PROC:&nbsp;90=Excellent:\r\n"
      "70=<b>Good</b>:50=Fair:0=Poor</p>[RESULT]";
  // Markup, the non-breaking space and the line break are gone by the time entries are read, so
  // "<b>Good</b>" yields "Good".
  GradingRule r = parseGradingRule(gradingRuleText(content));
  EXPECT_EQ(r.mode, "PROC");
  const std::vector<GradeEntry> expected = {
      {90, "Excellent"}, {70, "Good"}, {50, "Fair"}, {0, "Poor"}};
  EXPECT_EQ(r.entries, expected);
}

TEST(GradingRule, FormsOfEntries) {
  struct Case {
    const char* rule;
    std::string mode;
    std::vector<GradeEntry> entries;
  };
  const Case cases[] = {
      {"", "", {}},
      {"BALL", "BALL", {}},
      // an empty threshold reads 0 and keeps its text
      {"PROC:=Poor", "PROC", {{0, "Poor"}}},
      // a grade text holding "=" keeps its part before it
      {"PROC:50=a=b", "PROC", {{50, "a"}}},
      // a quoted grade may hold ":"
      {"BALL:10=\"A: top\":0=\"B\"", "BALL", {{10, "\"A: top\""}, {0, "\"B\""}}},
      {"PROC:75.5=x", "PROC", {{75.5, "x"}}},
      {"PROC:60", "PROC", {{60, ""}}},
  };
  for (const auto& c : cases) {
    GradingRule r = parseGradingRule(c.rule);
    EXPECT_EQ(r.mode, c.mode) << c.rule;
    EXPECT_EQ(r.entries, c.entries) << c.rule;
  }
}

TEST(Grading, FirstEntryReachedElseTheLast) {
  const std::vector<GradeEntry> descending = {{90, "A"}, {70, "B"}, {50, "C"}, {0, "D"}};
  const std::vector<GradeEntry> ascending = {{0, "D"}, {50, "C"}, {70, "B"}, {90, "A"}};
  const std::vector<GradeEntry> noZero = {{90, "A"}, {70, "B"}};
  const struct {
    const std::vector<GradeEntry>* table;
    double value;
    const char* grade;
  } cases[] = {
      {&descending, 75, "B"}, {&descending, 30, "D"}, {&descending, 90, "A"},
      {&descending, 89.99, "B"}, {&ascending, 95, "D"}, {&ascending, 10, "D"},
      {&noZero, 20, "B"},  // none reached: the last entry
  };
  // gradeFor returns the first entry in table order whose threshold the value reaches, so the
  // ascending table gives D even for 95; when none is reached it returns the last entry, and an
  // empty table gives "".
  for (const auto& c : cases) EXPECT_EQ(gradeFor(*c.table, c.value), c.grade) << c.value;
  EXPECT_EQ(gradeFor({}, 50), "");
}

TEST(Grading, ModeChoosesPointsOrPercent) {
  RunCounts c{1, 0, 2, 7};  // 2 right of 3, 7 points
  // Only BALL and BALLS select points; any other mode, including empty and lower-case ball,
  // selects the percent of right answers.
  EXPECT_DOUBLE_EQ(gradingValue("BALL", c), 7);
  EXPECT_DOUBLE_EQ(gradingValue("BALLS", c), 7);
  EXPECT_NEAR(gradingValue("PROC", c), 66.6667, 1e-3);
  EXPECT_NEAR(gradingValue("", c), 66.6667, 1e-3);
  EXPECT_NEAR(gradingValue("ball", c), 66.6667, 1e-3);
  // Zero counts give 0 percent rather than a division by zero.
  EXPECT_DOUBLE_EQ(percentRight(RunCounts{}), 0);
}

TEST(Grading, UnroundedPercentGradesAndRoundedOneIsShown) {
  TestingSession s;
  s.questionCount = 3;
  s.gradingMode = "PROC";
  s.grades = {{67, "high"}, {0, "low"}};
  RunCounts c{1, 0, 2, 4};
  // 66.67 percent against a threshold of 67.
  RunEnd e = finishRun(s, c, " Algebra ", " Ivanov ", velmora::testing::runTexts61());
  // 66.67 shows as 67 but does not reach 67
  EXPECT_EQ(e.grade, "low");
  EXPECT_NE(e.summary.find(std::string("Процент  - "_w) + "   67%"), std::string::npos);
  EXPECT_NE(e.summary.find(std::string("Балл - "_w) + "4<br>"), std::string::npos);
  // The summary must begin with the question count line followed by the right count.
  EXPECT_EQ(e.summary.rfind(std::string("<u>Вопросов 3</u><br><br>Верно    - 2 "_w), 0), 0u);
  // finishRun copies the first three counts into the session.
  EXPECT_EQ((s.answerCounts), (std::array<int, 3>{1, 0, 2}));
}

TEST(Grading, ResultPageEscapesNameAndTitle) {
  // The name and title are escaped, while the summary and grade are expected verbatim inside the
  // closing markup.
  std::string page = resultPageHtml("A<b>&C", "O'Brien <script>", "sum", "grade");
  EXPECT_NE(page.find("A&lt;b&gt;&amp;C"), std::string::npos);
  EXPECT_NE(page.find("<b>O&#39;Brien &lt;script&gt;</b>"), std::string::npos);
  EXPECT_EQ(page.find("<script>"), std::string::npos);
  EXPECT_NE(page.find("sum<br><FONT COLOR=red><u>grade</u></FONT></FONT></MARQUEE>"),
            std::string::npos);
}

TEST(Timers, MinutesLeftAndQuestionSecondsStopAt9999) {
  // Minutes left are padded to three digits: 20 allowed, 1 used gives 019.
  EXPECT_EQ(minutesLeftText(20, 1), "019");
  EXPECT_EQ(minutesLeftText(20, 20), "000");
  EXPECT_EQ(nextQuestionSeconds(0), 1);
  // The question timer counts up by one and holds at 9999.
  EXPECT_EQ(nextQuestionSeconds(9998), 9999);
  EXPECT_EQ(nextQuestionSeconds(9999), 9999);
}

}  // namespace
