/*
 * Turns the testing calls into writes of the classic results tables. runStarted opens the tables
 * when needed and writes the run row, questionAnswered writes each answer row, and runEnded writes
 * the run's end. unrecorded_ carries from the start of a run to its end, so that end can report
 * it.
 */
#include "edition51/results/results_sink.h"

namespace velmora::edition51 {

int classicEndCode(testing::EndKind kind) {
  switch (kind) {
    case testing::EndKind::Stopped: return 0;
    case testing::EndKind::TimeLimit: return 1;
    case testing::EndKind::AllAnswered: return 2;
  }
  // Reached only for a value outside the three cases; it is stored as 0, like a stopped run.
  return 0;
}

void ClassicResultsSink::report(Write w) {
  // Only Busy and Failed show busy_ through tell_; Written and Skipped stay silent.
  if ((w == Write::Busy || w == Write::Failed) && tell_) tell_(busy_);
}

bool ClassicResultsSink::tablesOpen() const {
  return session_.engine && session_.engine->select("STD") && session_.engine->select("TST");
}

void ClassicResultsSink::runStarted(const results::TestRun& run) {
  const bool recording = settings_.recordResults == 1;
  if (recording && !tablesOpen() && openTables_) openTables_();
  const Write w = writeClassicRunRow(session_, run, settings_, key_, clock_);
  // A row that is Skipped because the tables stayed closed also marks the run as unrecorded.
  unrecorded_ = recording && w != Write::Written;
  report(w);
}

void ClassicResultsSink::questionAnswered(const results::QuestionRow& row) {
  if (settings_.recordResults != 1) return;
  if (!questionText_) return report(writeClassicAnswerRow(session_, row, key_));
  results::QuestionRow withText = row;
  withText.text = questionText_(row.num);
  report(writeClassicAnswerRow(session_, withText, key_));
}

std::string ClassicResultsSink::runEnded(const results::TestRun& run, testing::EndKind kind, int points,
                                         std::string_view grade) {
  if (settings_.recordResults != 1) return "";
  if (unrecorded_) return results::endNotWrittenMessage(session_);
  const Write w = writeClassicRunEnd(session_, run, classicEndCode(kind), points, grade);
  // Skipped counts as a stored end here.
  if (w == Write::Written || w == Write::Skipped) return "";
  return results::endNotWrittenMessage(session_);
}

}  // namespace velmora::edition51
