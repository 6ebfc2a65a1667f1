// The records a run leaves behind, kept apart from the testing window: the
// results rows (through a results sink, so each edition writes its own
// tables), the counts, the grade and the protocols at the end of the run.
// The window is reached only through the small view interface below.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "frame/core/settings.h"
#include "platform/dbf/dbf.h"
#include "results/core/protocol.h"
#include "results/core/results_session.h"
#include "results/core/test_run.h"
#include "testing/core/end_kind.h"
#include "testing/core/grading.h"
#include "testing/core/run_texts.h"
#include "testing/core/session.h"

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

// Edition 6.1's protocols: the individual one (P_ISET, template P_INUM) and
// the list one (P_SSET, template P_SNUM) from the RTF templates of `place`.
class Protocols61 : public RunProtocols {
 public:
  explicit Protocols61(results::ProtocolPlace place) : place_(std::move(place)) {}
  void write(const results::TestRun& run, const frame::Settings& set, std::string_view grade, int points,
             RunView& view) override;

 private:
  results::ProtocolPlace place_;
};

// The settings in force as the results rows and protocols copy them.
results::RunSettings runSettings(const frame::Settings& s);

// The question table's rows, in list order, into the run.
void fillRunQuestions(dbf::Table& questions, results::TestRun& run);

// The end of a run once the window has stopped its timers: counts over the
// question table, the grade and result page (from the person and title line
// of the run), the run row's end through the sink and, as the settings ask,
// the individual and list protocols. Messages go to the view in that order.
RunEnd recordRunEnd(TestingSession& s, dbf::Table& questions, results::TestRun& run, EndKind kind,
                    const frame::Settings& set, const results::ProtocolPlace& place, ResultsSink& sink,
                    RunView& view);
// The same with the edition's protocols and texts.
RunEnd recordRunEnd(TestingSession& s, dbf::Table& questions, results::TestRun& run, EndKind kind,
                    const frame::Settings& set, RunProtocols& protocols, ResultsSink& sink, RunView& view,
                    const RunTexts& texts);

}  // namespace velmora::testing
