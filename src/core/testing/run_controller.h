// A test run from its start to its end, without the window: loading the
// chosen test, the minute and second timers, opening, answering and
// leaving questions, the statistics and the end with its records. The
// window is reached only through the view below, the time of day through a
// clock, the results and protocols through the edition's sink and writer;
// the timers themselves belong to the view, which calls the two tick
// functions, so a test drives time by calling them.
//
// The view's ask, tell, alarm and processEvents run the window's event loop,
// in which the timers' ticks and the window's handlers run too (the time
// limit may end the run while a question box is open). The controller reads
// its state again after each of them; a view holds no reference into the
// session or the question table across them.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/dbf/dbf.h"
#include "platform/text/strings.h"
#include "core/questions/judge.h"
#include "core/results/test_run.h"
#include "core/testing/edition.h"
#include "core/testing/loading.h"
#include "core/testing/question_table.h"
#include "core/testing/run_records.h"
#include "core/testing/session.h"
#include "core/testing/settings_provider.h"

namespace velmora::testing {

// The time of day and the date as a run records them.
class RunClock {
 public:
  virtual ~RunClock() = default;
  virtual std::string timeOfDay() const = 0;  // "hh:mm:ss"
  virtual text::Date today() const = 0;
};
// The system's clock.
RunClock& systemClock();

// The question as the window shows it when it opens.
struct ShownQuestion {
  questions::AnswerKind kind = questions::AnswerKind::Choice;  // as the edition shows it
  std::string key;           // A_TRUE trimmed
  std::string page;          // the question's HTML (TEXTQUE)
  std::string caption;       // SHOW_Q trimmed
  bool sound = false;        // the question has a sound
  bool plan = false;         // the question has a plan picture
  bool lockList = false;     // the list stays disabled until it is answered
  int positions = 0;         // choice positions shown (choice kinds)
  std::string numberMask;    // N, and Z with a number answer: the entry mask
  bool numberEntry = false;  // N, and Z with a number answer: a number entry
  std::vector<std::string> listItems;  // V: the drawn list
  std::string planCaption;   // P: the caption standing in for the control
};

// What the run needs the window to show and do.
class TestingView : public RunView {
 public:
  // A question with two buttons: 1 for the first, 2 otherwise.
  virtual int ask(const std::string& message, const std::string& first, const std::string& second) = 0;
  // The plain stop box (a damaged question page).
  virtual void alarm(const std::string& message) = 0;
  // Lets pending window events run.
  virtual void processEvents() = 0;
  // The minute timer (ticks tickTest) and the second timer (ticks tickQuestion).
  virtual void setTestTimer(bool on) = 0;
  virtual void setQuestionTimer(bool on) = 0;
  // The minutes left; `lit` shows them in the running colour.
  virtual void showTestClock(const std::string& text, bool lit) = 0;
  // The open question's seconds; the clock lights up when the run starts.
  virtual void showQuestionClock(const std::string& text) = 0;
  virtual void lightQuestionClock() = 0;
  // The run has started: the choice is locked, the list shows `header` and
  // its first row, the description page is shown, the bars get their
  // captions when `statistics`.
  virtual void showRunStarted(const std::string& header, bool statistics) = 0;
  // Resets the answer area: unticks `ticks`, removes the plan caption, stops
  // the sound, the answer button follows `open`; a question left (`open`
  // false) clears its caption and page; sound and plan buttons disabled.
  // With `pageFollows` (a run starting, whose description page is shown
  // next) the page is left as it is rather than blanked first.
  virtual void resetAnswerArea(bool open, const std::string& ticks, bool pageFollows) = 0;
  // The opened question's page (and the list locked when it asks).
  virtual void showQuestionPage(const ShownQuestion& q) = 0;
  // The answer control of the opened question, its sound and plan buttons,
  // the focus and its caption.
  virtual void showAnswerControl(const ShownQuestion& q) = 0;
  // After a refused answer: the focus back to the typed answer.
  virtual void focusAnswer() = 0;
  // After a recorded answer: the list unlocked when `unlock`, then shown anew.
  virtual void showAnswerRecorded(bool unlock) = 0;
  // The statistics bars and captions.
  virtual void showStatistics(const Statistics& st, int questionCount) = 0;
  // Makes a row of the list current (it opens no question).
  virtual void selectQuestion(uint32_t recno) = 0;
  // Closes the plan window when it is open.
  virtual void closePlanWindow() = 0;
  // The window ready for the next person (before the question table is dropped).
  virtual void showRunEnded(bool statistics) = 0;
  // The result page, after the run's state is cleared.
  virtual void showResult(const RunEnd& end) = 0;
};

// Who takes the run and where it runs, as the edition's results keep them.
struct RunPerson {
  std::string person, group, title, computer;
};
struct RunPlace {
  std::string testsFolder;  // where the test files are
  std::string workFolder;   // the working folder
  PageBlocks blocks;        // page head, body start and end
  std::string hintButton;   // put before a question's page that has a hint
};

// Everything passed in (session, engine, settings, sink, protocols, view,
// clock) must outlive the controller. The edition, a few pointers and
// flags often made on the spot, is kept as a copy.
class RunController {
 public:
  RunController(TestingSession& s, dbf::Engine& engine, const SettingsProvider& settings, ResultsSink& sink,
                RunProtocols& protocols, TestingView& view, TestingEdition edition,
                RunClock& clock = systemClock())
      : s_(s), engine_(engine), settings_(settings), sink_(sink), protocols_(protocols), view_(view),
        edition_(std::move(edition)), clock_(clock) {}

  // STARTTEMA's run part, the choice checked: loads the chosen test, starts
  // the minute timer, shows the run and writes its first results row.
  // False when a run goes on or the test could not be loaded (told).
  bool start(const RunPlace& place, const RunPerson& who);
  // TIMERTST: one minute more; the end when the time is up.
  void tickTest();
  // TIMERQ: one second more on the open question.
  void tickQuestion();
  // CLICKBIL: opens the current row of the question table.
  void openQuestion();
  // OTED: opens (true) or leaves (false) the answer area; `pageFollows` as
  // for TestingView::resetAnswerArea.
  void setQuestionOpen(bool open, bool pageFollows = false);
  // OTREADY: judges the entry (the page's plain text as shown), records it,
  // shows the statistics and ends the run or opens the next question.
  void answer(const questions::AnswerEntry& entry, const std::string& pageText);
  // STATIS: counts and shows the statistics; false when the run ends.
  bool statistics();
  // ENDTEMA: ends the run (asking first when the person stops it).
  void end(EndKind kind);

  bool questionOpen() const { return questionOpen_; }
  bool ending() const { return ending_; }
  int runsEnded() const { return runsEnded_; }
  const results::TestRun& run() const { return run_; }
  const TestingEdition& edition() const { return edition_; }
  dbf::Table* questions() const { return engine_.select(kQuestionTableAlias); }

 private:
  TestingSession& s_;
  dbf::Engine& engine_;
  const SettingsProvider& settings_;
  ResultsSink& sink_;
  RunProtocols& protocols_;
  TestingView& view_;
  const TestingEdition edition_;
  RunClock& clock_;
  std::string hintButton_;
  results::TestRun run_;
  bool questionOpen_ = false;
  bool ending_ = false;
  int runsEnded_ = 0;
};

}  // namespace velmora::testing
