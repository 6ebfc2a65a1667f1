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
// says so.
class ResultsTablesSink : public testing::ResultsSink {
 public:
  ResultsTablesSink(results::ResultsSession& session, std::function<bool()> recording)
      : session_(session), recording_(std::move(recording)) {}
  void runStarted(const results::TestRun& run) override;
  void questionAnswered(const results::QuestionRow& row) override;
  std::string runEnded(const results::TestRun& run, testing::EndKind kind, int points, std::string_view grade) override;

 private:
  results::ResultsSession& session_;
  std::function<bool()> recording_;
};

}  // namespace velmora::edition61
