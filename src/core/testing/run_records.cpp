/*
 * Records the end of a run. Counts come from the question table, and finishRun turns them into the
 * grade and points. The run's end time, counts and settings are copied into the run before the
 * sink writes its end row. Any sink failure is told to the view first. The question rows are
 * filled and the protocols written only when either protocol setting is on.
 */
#include "core/testing/run_records.h"

#include "platform/text/strings.h"
#include "core/testing/edition.h"
#include "core/testing/question_record.h"
#include "core/testing/question_table.h"

namespace velmora::testing {

results::RunSettings runSettings(const frame::Settings& s) {
  results::RunSettings r;
  r.questionOrder = s.Q_MIX;
  r.answeredMarking = s.Q_IND;
  r.selection = s.Q_SEL;
  r.timeLimit = s.T_TIME;
  r.attemptsAllowed = s.Q_REP;
  r.hints = s.Q_HINT;
  r.startsPerDay = s.T_REP;
  r.readOnlyProtocols = s.P_READ;
  return r;
}

void fillRunQuestions(dbf::Table& questions, results::TestRun& run) {
  run.questions.clear();
  // The current record is saved and restored afterwards, so walking the whole table leaves the
  // window's row where it was.
  uint32_t keep = questions.recno();
  for (questions.top(); !questions.eof(); questions.skip()) run.questions.push_back(resultsRow(readQuestion(questions)));
  questions.go(keep);
}

RunEnd recordRunEnd(TestingSession& s, dbf::Table& questions, results::TestRun& run, EndKind kind,
                    const frame::Settings& set, RunProtocols& protocols, ResultsSink& sink, RunView& view,
                    const RunTexts& texts) {
  const RunCounts counts = countRun(questions);
  const RunEnd end = finishRun(s, counts, text::trimAll(s.titleLine), run.person, texts);
  run.endTime = s.endTime;
  run.open = counts.unanswered;
  run.wrong = counts.wrong;
  run.right = counts.right;
  run.settings = runSettings(set);
  if (std::string failure = sink.runEnded(run, kind, end.points, end.grade); !failure.empty()) view.tell(failure);
  // The run's question list is filled only here, just before protocols that read it.
  if (set.P_ISET || set.P_SSET) {
    fillRunQuestions(questions, run);
    protocols.write(run, set, end.grade, end.points, view);
  }
  return end;
}

}  // namespace velmora::testing
