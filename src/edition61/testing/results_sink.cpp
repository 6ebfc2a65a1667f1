#include "edition61/testing/results_sink.h"

#include "core/testing/edition.h"

namespace velmora::edition61 {

using testing::EndKind;
using testing::storedEndCode;

void ResultsTablesSink::runStarted(const results::TestRun& run) { writeRunRow(session_, run, recording_()); }

void ResultsTablesSink::questionAnswered(const results::QuestionRow& row) {
  writeAnswerRow(session_, row, recording_());
}

std::string ResultsTablesSink::runEnded(const results::TestRun& run, EndKind kind, int points,
                                        std::string_view grade) {
  if (writeRunEnd(session_, run, storedEndCode(testing::edition61(), kind), points, grade, recording_())) return "";
  // Nothing to write (not recording, or the run never got its row) is no failure.
  if (!recording_() || session_.runRecord == 0) return "";
  return results::endNotWrittenMessage(session_);
}

}  // namespace velmora::edition61
