#include "edition61/testing/results_sink.h"

#include "core/testing/edition.h"

namespace velmora::edition61 {

using testing::EndKind;
using testing::storedEndCode;

void ResultsTablesSink::rowNotWritten() {
  if (told_) return;
  told_ = true;
  if (tell_) tell_(results::endNotWrittenMessage(session_));
}

// Nothing to write (not recording, no tables) is no failure; answers of a
// run without its row were told with the row.
void ResultsTablesSink::runStarted(const results::TestRun& run) {
  told_ = false;
  unrecorded_ = !writeRunRow(session_, run, recording_()) && recording_() && session_.engine;
  if (unrecorded_) rowNotWritten();
}

void ResultsTablesSink::questionAnswered(const results::QuestionRow& row) {
  if (!writeAnswerRow(session_, row, recording_()) && recording_() && session_.engine && session_.runRecord != 0)
    rowNotWritten();
}

std::string ResultsTablesSink::runEnded(const results::TestRun& run, EndKind kind, int points,
                                        std::string_view grade) {
  if (writeRunEnd(session_, run, storedEndCode(testing::edition61(), kind), points, grade, recording_())) return "";
  if (unrecorded_) return results::endNotWrittenMessage(session_);
  // Nothing to write (not recording, or the run never got its row) is no failure.
  // A row already told unwritten in this run is not told again.
  if (!recording_() || session_.runRecord == 0 || told_) return "";
  return results::endNotWrittenMessage(session_);
}

}  // namespace velmora::edition61
