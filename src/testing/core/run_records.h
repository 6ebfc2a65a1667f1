// The records a run leaves behind, kept apart from the testing window: the
// results rows (through a results sink, so each edition writes its own
// tables), the counts, the grade and the protocols at the end of the run.
// The window is reached only through the small view interface below.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "frame/core/settings_record.h"
#include "platform/dbf/dbf.h"
#include "results/core/protocol.h"
#include "results/core/results_tables.h"
#include "results/core/test_run.h"
#include "testing/core/grading.h"
#include "testing/core/session.h"

namespace velmora::testing {

// How a run ended, as the run row stores it.
enum class EndKind {
  Stopped = 1,      // the person stopped it
  TimeLimit = 2,    // the time allowed ran out
  AllAnswered = 3,  // every question was answered
};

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

// Edition 6.1's results: the run row in TEST1, the answer rows in TEST2,
// written while `recording` (asked at each write, as the settings may change
// at another station during the run) says so.
class ResultsTablesSink : public ResultsSink {
 public:
  ResultsTablesSink(results::ResultsSession& session, std::function<bool()> recording)
      : session_(session), recording_(std::move(recording)) {}
  void runStarted(const results::TestRun& run) override;
  void questionAnswered(const results::QuestionRow& row) override;
  std::string runEnded(const results::TestRun& run, EndKind kind, int points, std::string_view grade) override;

 private:
  results::ResultsSession& session_;
  std::function<bool()> recording_;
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

}  // namespace velmora::testing
