// The records a run leaves behind, kept apart from the testing window: the
// results rows (through a results sink, so each edition writes its own
// tables), the counts, the grade and the protocols at the end of the run.
// The window is reached only through the small view interface below.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/frame/settings.h"
#include "platform/dbf/dbf.h"
#include "core/results/protocol.h"
#include "core/results/results_session.h"
#include "core/results/test_run.h"
#include "core/testing/end_kind.h"
#include "core/testing/grading.h"
#include "core/testing/run_texts.h"
#include "core/testing/session.h"

namespace velmora::testing {

// What the run's records need the window to do.
class RunView {
 public:
  virtual ~RunView() = default;
  // Shows a message and waits until the person has read it.
  virtual void tell(const std::string& message) = 0;
};

// Where the results rows of a run go.
class ResultsSink {
 public:
  virtual ~ResultsSink() = default;
  virtual void runStarted(const results::TestRun& run) = 0;
  virtual void questionAnswered(const results::QuestionRow& row) = 0;
  // "" when the end was written or there was nothing to write; otherwise
  // the message that tells the person the run's row was left open.
  virtual std::string runEnded(const results::TestRun& run, EndKind kind, int points,
                               std::string_view grade) = 0;
};

// Where the protocols of an ended run go; each edition writes its own.
class RunProtocols {
 public:
  virtual ~RunProtocols() = default;
  // Writes the protocols the settings ask for, each failure told to the
  // view before the next protocol is written.
  virtual void write(const results::TestRun& run, const frame::Settings& set, std::string_view grade, int points,
                     RunView& view) = 0;
};

// The settings in force as the results rows and protocols copy them.
results::RunSettings runSettings(const frame::Settings& s);

// The question table's rows, in list order, into the run.
void fillRunQuestions(dbf::Table& questions, results::TestRun& run);

// The end of a run once the window has stopped its timers: counts over the
// question table, the grade and result page (from the person and title line
// of the run), the run row's end through the sink and, as the settings ask,
// the individual and list protocols. Messages go to the view in that order.
// The protocols are the edition's, its texts tell the grade.
RunEnd recordRunEnd(TestingSession& s, dbf::Table& questions, results::TestRun& run, EndKind kind,
                    const frame::Settings& set, RunProtocols& protocols, ResultsSink& sink, RunView& view,
                    const RunTexts& texts);

}  // namespace velmora::testing
