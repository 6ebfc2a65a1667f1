/*
 * Works out the end of a run from its counts: the percent right, the value that is graded (points
 * or percent), the grade from the session's rule entries, and the summary and result page built
 * from the edition's texts. finishRun joins these steps and also writes the three counts back into
 * the session. The texts of the two timers are formatted here as well.
 */
#include "core/testing/grading.h"

#include <cmath>

#include "platform/text/literal.h"
#include "platform/text/strings.h"

namespace velmora::testing {

using namespace velmora::text::literals;

GradingRule parseGradingRule(std::string_view rule) {
  GradingRule r;
  // An empty rule leaves the mode empty and no entries, so gradeFor later gives "".
  if (rule.empty()) return r;
  auto pieces = text::splitQuoted(rule, ":");
  r.mode = pieces[0];
  for (std::size_t i = 1; i < pieces.size(); ++i) {
    const std::string& p = pieces[i];
    std::size_t eq = p.find('=');
    GradeEntry e;
    e.threshold = text::toNumber(eq == std::string::npos ? p : p.substr(0, eq));
    // The token at index 1 of the piece from its "=" on is the text between that "=" and the next;
    // e.g. "75=good=x" gives threshold 75 and text "good".
    if (eq != std::string::npos) e.text = text::tokenAt(p.substr(eq), 1, "=");
    r.entries.push_back(std::move(e));
  }
  return r;
}

double percentRight(const RunCounts& c) {
  // E.g. 7 right, 2 wrong and 1 unanswered give 100 × 7 / 10 = 70.0.
  return c.total() == 0 ? 0.0 : 100.0 * c.right / c.total();
}

double gradingValue(std::string_view mode, const RunCounts& c) {
  return text::prefixEquals(mode, "BALL") ? c.points : percentRight(c);
}

std::string gradeFor(const std::vector<GradeEntry>& entries, double value) {
  if (entries.empty()) return "";
  // Entries are scanned in stored order and the first one reached wins, so they must run from the
  // highest threshold down. With 90, 70, 50 a value of 75 gives the 70 entry, and 30 falls through
  // to the last entry.
  for (const auto& e : entries)
    if (e.threshold <= value) return e.text;
  return entries.back().text;
}

std::string resultSummary(int questions, const RunCounts& c, const RunTexts& texts) {
  // Rounds half up before padding to five places; e.g. 66.67 gives "   67" and 62.5 gives "   63".
  long rounded = static_cast<long>(std::floor(percentRight(c) + 0.5));
  return "<u>" + texts.text(RunText::SummaryQuestions) + std::to_string(questions) + "</u><br><br>" +
         texts.text(RunText::SummaryRight) + std::to_string(c.right) + " " +
         texts.text(RunText::SummaryWrong) + std::to_string(c.wrong) + " " +
         texts.text(RunText::SummaryLeft) + std::to_string(c.unanswered) + "<br>" +
         texts.text(RunText::SummaryPercent) + text::padLeft(std::to_string(rounded), 5) + "%" +
         texts.text(RunText::SummaryPoints) + std::to_string(c.points) + "<br>";
}

std::string resultPageHtml(std::string_view title, std::string_view person,
                           std::string_view summary, std::string_view grade) {
  return "<center><FONT SIZE=4> " + text::htmlEscape(title) + "<br><br><b>" +
         text::htmlEscape(person) + "</b><br><br></FONT></center>" +
         "<MARQUEE direction=up scrollamount=3 hspace=100 height=200>"
         "<FONT SIZE=5 COLOR=blue>" + std::string(summary) + "<br><FONT COLOR=red><u>" +
         std::string(grade) + "</u></FONT></FONT></MARQUEE>";
}

RunEnd finishRun(TestingSession& s, const RunCounts& c, std::string_view title,
                 std::string_view person, const RunTexts& texts) {
  // The session keeps the counts in the order unanswered, wrong, right.
  s.answerCounts = {c.unanswered, c.wrong, c.right};
  RunEnd e;
  e.points = c.points;
  e.percent = percentRight(c);
  e.grade = gradeFor(s.grades, gradingValue(s.gradingMode, c));
  e.summary = resultSummary(s.questionCount, c, texts);
  e.title = text::trim(title);
  e.person = text::trim(person);
  e.page = resultPageHtml(e.title, e.person, e.summary, e.grade);
  return e;
}

std::string resultBody51(const RunEnd& end) {
  return "<BODY oncontextmenu=\"return false\"><br><center>" + text::htmlEscape(end.title) + "<br><br>" +
         text::htmlEscape(end.person) + "<br><br></center>" +
         "<MARQUEE DIRECTION=\"up\" scrollamount=3 hspace=100 height=200><FONT SIZE=5 COLOR=\"blue\">" +
         end.summary + "<br><u>" + end.grade + "</u></FONT></MARQUEE></BODY>";
}

std::string minutesLeftText(int timeTest, int elapsed) {
  // E.g. 45 minutes allowed and 12 elapsed give "033".
  return text::zeroPad(timeTest - elapsed, 3);
}

int nextQuestionSeconds(int seconds) {
  // The count stops at the cap instead of going past what the four-digit TIMER_Q field holds.
  return seconds >= kMaxQuestionSeconds ? kMaxQuestionSeconds : seconds + 1;
}

}  // namespace velmora::testing
