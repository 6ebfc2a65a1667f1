// The classic edition's results sink: a run into "std.dvr" and "tst.dvr".
// The run's end is stored as the classic tables code it (0 stopped, 1 time
// limit, 2 every question answered). A run that got no row at its start
// ends with the message of an end not written, so that no run ends as if
// it were recorded when it is not.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "edition51/frame/settings_line.h"
#include "edition51/results/results_tables.h"
#include "core/common/identifier.h"
#include "core/results/results_session.h"
#include "core/testing/run_records.h"

namespace velmora::edition51 {

// The end code the classic tables store for how a run ended.
int classicEndCode(testing::EndKind kind);

class ClassicResultsSink : public testing::ResultsSink {
 public:
  // `settings` is the settings line read at start-up (recording and the
  // copies into the run row); `key` the installation's results key;
  // `busy` the text shown through `tell` when a row could not be written
  // (the testing messages' "Занята другим пользователем", entry 12).
  ClassicResultsSink(results::ResultsSession& session, SettingsLine settings, std::string key, std::string busy,
                     std::function<void(const std::string&)> tell,
                     common::IdClock clock = common::stationClock())
      : session_(session),
        settings_(std::move(settings)),
        key_(std::move(key)),
        busy_(std::move(busy)),
        tell_(std::move(tell)),
        clock_(std::move(clock)) {}
  // The question text an answer row stores for a question by its number in
  // the test (the question table keeps none); without it the row's own text.
  void setQuestionText(std::function<std::string(int questionNumber)> text) { questionText_ = std::move(text); }
  // Opens the results tables, telling the person why not when they stay
  // closed (false then). Asked at the start of every run while recording is
  // on and the tables are not both open, so a station whose tables were
  // held by another station or damaged records again once they open.
  // Without it, tables that are not open stay closed.
  void setTablesOpener(std::function<bool()> open) { openTables_ = std::move(open); }
  void runStarted(const results::TestRun& run) override;
  void questionAnswered(const results::QuestionRow& row) override;
  std::string runEnded(const results::TestRun& run, testing::EndKind kind, int points,
                       std::string_view grade) override;

 private:
  void report(Write w);
  bool tablesOpen() const;

  results::ResultsSession& session_;
  SettingsLine settings_;
  std::string key_, busy_;
  std::function<void(const std::string&)> tell_;
  common::IdClock clock_;
  std::function<std::string(int)> questionText_;
  std::function<bool()> openTables_;
  // The run is recorded nowhere though recording is on: its row was not
  // written at its start. Its end tells so, as an end not written does.
  bool unrecorded_ = false;
};

}  // namespace velmora::edition51
