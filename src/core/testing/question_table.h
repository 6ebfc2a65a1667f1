// The question table of a run: the in-memory table TEST, one row per
// question. Made at the start, read and written by the question cycle and
// the end of the run, dropped at the end.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/dbf/dbf.h"
#include "core/testing/edition.h"
#include "core/testing/grading.h"
#include "core/questions/judge.h"
#include "core/testing/session.h"
#include "core/testing/test_content.h"

namespace velmora::testing {

inline constexpr const char* kQuestionTableFile = "mem:test.dbf";
inline constexpr const char* kQuestionTableAlias = "TEST";

// Edition 6.1's sixteen fields, in order.
const std::vector<dbf::FieldDef>& questionTableFields();

// Creates the question table in the edition's layout and opens it under the
// alias TEST; nullptr when it can't be made.
dbf::Table* createQuestionTable(dbf::Engine& engine, const TestingEdition& edition);
// CREATEDBFTESTMEM: creates and opens the question table (createQuestionTable).
dbf::Table* CREATEDBFTESTMEM(dbf::Engine& engine);

// Appends one row per question line: SELECT_ 1, counters 0, texts blank.
bool fillQuestionTable(dbf::Table& test, const std::vector<testfiles::LoadedQuestionLine>& lines);
// Marks deleted every row whose section is not among the chosen ones.
void filterSections(dbf::Table& test, const std::vector<SectionRow>& chosen);
// Per chosen section in order: the order draw sets N_RND 1..total on the
// rows by their ordinal; with selection (qSel 2) total - pick rows drawn
// independently are marked deleted. An ordinal without a row is skipped.
void drawOrderAndSelection(dbf::Table& test, const std::vector<SectionRow>& chosen, int qSel);
// The list order and captions: with qMix above 1 the table follows N_RND
// (ties in record order); SHOW_Q shows Q_NUM (qMix 1 or 3) or the running
// count (qMix 2), blank for any other qMix, in the edition's caption form.
// Gives the number of questions.
int numberQuestions(dbf::Table& test, int qMix, const TestingEdition& edition);

// Whether the current question may be opened: not yet answered, or
// answered fewer times than the attempts per question (qRep 0 and 1 give
// one answer).
bool canOpenQuestion(const dbf::Table& test, int qRep);
// One more second for the current question (held at 9999).
void tickQuestionTimer(dbf::Table& test);
// Records a judged answer in the current row, cut to the edition's widths
// (a table without Q_TXT keeps no question text).
void recordAnswer(dbf::Table& test, const questions::Verdict& v, std::string_view questionText,
                  const questions::QuestionRules& rules);
// Counts over the visible rows (the points of the right ones).
RunCounts countRun(dbf::Table& test);
// Whether some answered question still has attempts left.
bool attemptsLeft(dbf::Table& test, int qRep);
// Record number of the first unanswered question in list order, 0 when none.
uint32_t firstUnanswered(dbf::Table& test);

// What the statistics decide after an answer.
enum class RunState {
  GoesOn,            // questions are left
  AllAnsweredMore,   // none left, some attempts remain: ask whether to go on
  AllAnswered,       // none left, no attempts: the run ends
};
struct Statistics {
  int right = 0, wrong = 0, left = 0;
  RunState state = RunState::GoesOn;
};
// The statistics without the window: the counts, LALLQUE, and what comes next.
Statistics computeStatistics(TestingSession& s, dbf::Table& test, int qRep);
// STATIS: counts the run and says what comes next (computeStatistics).
Statistics STATIS(TestingSession& s, dbf::Table& test, int qRep);
// Caption of a statistics bar: label, count in 4 places, share in percent
// in 5 places with one decimal.
std::string statisticsCaption(std::string_view label, int count, int total);

// Text colour of a row of the question list by the marking setting.
struct Rgb {
  int r, g, b;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};
Rgb rowColour(int qInd, int typeOtvet);

}  // namespace velmora::testing
