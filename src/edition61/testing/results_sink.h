// Edition 6.1's results sink: a run into its results tables.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "edition61/results/results_tables.h"
#include "core/testing/run_records.h"

namespace velmora::edition61 {

// Edition 6.1's results: the run row in TEST1 (its end kind stored as 1, 2
// or 3), the answer rows in TEST2, written while `recording` (asked at each
// write, as the settings may change at another station during the run)
// says so. A row that cannot be written (a table locked beyond the wait, a
// full disk) is told through `tell` once per run, with the message of an
// end left unwritten; a run whose own row was not written at its start is
// told so again at its end, so that no run ends as if it were recorded.
class ResultsTablesSink : public testing::ResultsSink {
 public:
  ResultsTablesSink(results::ResultsSession& session, std::function<bool()> recording,
                    std::function<void(const std::string&)> tell)
      : session_(session), recording_(std::move(recording)), tell_(std::move(tell)) {}
  void runStarted(const results::TestRun& run) override;
  void questionAnswered(const results::QuestionRow& row) override;
  std::string runEnded(const results::TestRun& run, testing::EndKind kind, int points, std::string_view grade) override;

 private:
  // After a row of the run was not written: tells it, the first time in the run.
  void rowNotWritten();

  results::ResultsSession& session_;
  std::function<bool()> recording_;
  std::function<void(const std::string&)> tell_;
  bool told_ = false;  // a row of this run was told unwritten
  bool unrecorded_ = false;  // the run's own row was not written at its start
};

}  // namespace velmora::edition61
