// The end of a run: counts, percent, points, the grade by the grading rule,
// the summary and the result page; and the texts of the two timers.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/testing/run_texts.h"
#include "core/testing/session.h"

namespace velmora::testing {

// The grading rule: its mode (CPROCBALL) and entries (ARESULT).
struct GradingRule {
  std::string mode;
  std::vector<GradeEntry> entries;
};
// Parses the cleaned text of a grading rule: pieces at ":" (quote-aware),
// the first the mode, each further one threshold "=" grade text. An empty
// threshold reads 0; a grade text keeps its part before any further "=".
GradingRule parseGradingRule(std::string_view rule);

// Counts over the run's questions and the points of the right ones.
struct RunCounts {
  int unanswered = 0;
  int wrong = 0;
  int right = 0;
  int points = 0;
  int total() const { return unanswered + wrong + right; }
};

// Percent of right answers, unrounded; 0 without questions.
double percentRight(const RunCounts& c);
// Points when the mode begins with "BALL", otherwise the percent.
double gradingValue(std::string_view mode, const RunCounts& c);
// The first entry whose threshold the value reaches; else the last entry;
// "" without entries.
std::string gradeFor(const std::vector<GradeEntry>& entries, double value);

// The summary shown on the result page, its labels from the edition's texts.
std::string resultSummary(int questions, const RunCounts& c, const RunTexts& texts);
// The result page body: title and person (both escaped for the page), then
// the summary and the grade in an upward-scrolling marquee.
std::string resultPageHtml(std::string_view title, std::string_view person,
                           std::string_view summary, std::string_view grade);

// Everything ENDTEMA works out from the counts: fills AKOLOTV and gives
// points, grade and the result page.
struct RunEnd {
  int points = 0;
  double percent = 0;
  std::string grade;
  std::string summary;
  std::string page;
  std::string title, person;  // trimmed, as the page shows them
};
// Edition 5.1's result page, a whole body: the title and the person centred
// in the page's own font, the summary and the underlined grade scrolling
// upwards in blue; title and person escaped for the page.
std::string resultBody51(const RunEnd& end);
RunEnd finishRun(TestingSession& s, const RunCounts& c, std::string_view title,
                 std::string_view person, const RunTexts& texts);

// Minutes left as the test timer shows them: 3 digits with leading zeros.
std::string minutesLeftText(int timeTest, int elapsed);
// One more second of an open question; TIMER_Q holds at most 9999.
inline constexpr int kMaxQuestionSeconds = 9999;
int nextQuestionSeconds(int seconds);

}  // namespace velmora::testing
