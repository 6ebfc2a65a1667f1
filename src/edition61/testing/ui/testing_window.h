// Testing mode's window WinTest and the state that lives while it is open:
// the testing session, the tables testing works on, the page area and the
// run's results rows. Every handler of the window is a plain function over
// this one struct.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "edition61/frame/program_state.h"
#include "edition61/frame/settings_record.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/window.h"
#include "platform/sys/status.h"
#include "core/results/test_run.h"
#include "edition61/results/results_tables.h"
#include "core/testing/run_controller.h"
#include "core/testing/run_records.h"
#include "core/testing/session.h"
#include "core/testing/settings_provider.h"

namespace velmora::web {
class Browser;
}

namespace velmora::edition61 {

inline constexpr const char* kWinTest = "WinTest";
// The welcome page, written into the working folder to be shown.
inline constexpr const char* kWelcomePageFile = "welcome.html";

struct TestingWindow {
  explicit TestingWindow(ProgramState& program);
  ~TestingWindow();
  ProgramState& st;
  dbf::Engine engine;          // SETT, GRP, STD, TSTDAY, TEST1, TEST2 and the question table
  std::unique_ptr<testing::SettingsProvider> settingsProvider;  // the SETT record, read at each use
  testing::TestingSession s;
  results::ResultsSession results;
  bool resultsOpen = false;    // TEST1 and TEST2 were opened (recording was on at opening)
  std::unique_ptr<testing::ResultsSink> resultsSink;  // the run's rows into TEST1 and TEST2
  std::unique_ptr<testing::RunProtocols> protocols;   // the run's protocols from the DOCUM templates
  std::unique_ptr<testing::TestingView> view;         // this window as the run controller sees it
  std::unique_ptr<testing::RunController> runner;     // the run: start, timers, questions, end
  gui::Window* win = nullptr;
  web::Browser* browser = nullptr;
  struct ListRow {
    uint32_t recno = 0;   // record of TEST shown in the row
    std::string caption;  // SHOW_Q
    int state = 0;        // TYPE_OTVET
  };
  std::vector<ListRow> listRows;   // the question list, in the table's order
  // A run's description is on its way: the list's first row, made current
  // before it, blanks no page.
  bool descriptionComing = false;
  std::vector<uint32_t> groupRecords;  // record of GRP behind each item of cboGrup
  int qInd = 1;                // the row colouring fixed when the window opened
  std::string resultPage;      // body of the last result page

  // The settings in force, asked of the provider afresh at each use.
  frame::Settings settings() const { return settingsProvider->current(); }
  bool recording() const { return resultsOpen && settings().WRK_REG > 1; }
  dbf::Table* table(const char* alias) { return engine.select(alias); }
  dbf::Table* questions() { return engine.select("TEST"); }
  gui::Control& ctl(const std::string& name) const { return *win->control(name); }
  bool has(const std::string& name) const { return win && win->control(name) != nullptr; }
  // Base sizes of the 800 x 600 layout scaled across and down.
  int X(double v) const;
  int Y(double v) const;
};

// The open testing window of the program (nullptr when testing mode is not
// open). The program context owns its state (ProgramState::testing).
TestingWindow* testingWindow(const ProgramState& st);

// Opens testing mode: the tables, the test list and WinTest, handed back in
// `window` (nullptr on failure). When a shared table can't be opened the
// status carries the table engine's code and the message to show.
sys::Status openTesting(ProgramState& st, TestingWindow*& window);
// Testing mode as the launcher calls it: opens WinTest and waits until it
// is released; a shared table that can't be opened is told in a message
// box and testing mode does not open. True when testing mode opened.
bool runTestingMode(ProgramState& st);
// TESTER: opens testing mode and waits until it is left (runTestingMode).
bool TESTER(ProgramState& st);

// Handlers of the window.
void CHANGEGRUP(TestingWindow& t, uint32_t recno);
void SELECTSECTION(TestingWindow& t, int n);
void ALTX(TestingWindow& t);
bool PRESTART(TestingWindow& t);
bool STARTTEMA(TestingWindow& t);
void ENDTEMA(TestingWindow& t, testing::EndKind kind);
void TIMERTST(TestingWindow& t);
void TIMERQ(TestingWindow& t);
void CLICKBIL(TestingWindow& t);
void CLICKBUTOT(TestingWindow& t, const std::string& name);
void RESETBUTOT(TestingWindow& t);
void CHANGEAN(TestingWindow& t, const std::string& tile, int max);
void OTED(TestingWindow& t, bool open);
void OTREADY(TestingWindow& t);
bool STATIS(TestingWindow& t);
void PLANTEST(TestingWindow& t);
void SETPLANZONA(TestingWindow& t, int x, int y);
void HELPSHOW(TestingWindow& t);

// What the handlers above do.
void showGroupMembers(TestingWindow& t, uint32_t recno);
void selectTestSections(TestingWindow& t, int n);
void leaveTesting(TestingWindow& t);
bool checkStartAllowed(TestingWindow& t);
bool startTestRun(TestingWindow& t);
void endTestRun(TestingWindow& t, testing::EndKind kind);
void tickTestTimer(TestingWindow& t);
void tickOpenQuestionTimer(TestingWindow& t);
void placePlanMarker(TestingWindow& t, int x, int y);
void showPlanWindow(TestingWindow& t);
void showHelpWindow(TestingWindow& t);
void openSelectedQuestion(TestingWindow& t);
void toggleChoicePosition(TestingWindow& t, const std::string& name);
void clearChoicePositions(TestingWindow& t);
void cycleMatchingTile(TestingWindow& t, const std::string& tile, int max);
void setQuestionOpen(TestingWindow& t, bool open);
void submitAnswer(TestingWindow& t);
bool showStatistics(TestingWindow& t);

// Pieces shared by the handlers' files.
void refreshQuestionList(TestingWindow& t);
void selectListRecord(TestingWindow& t, uint32_t recno);
void buildTestingWindow(TestingWindow& t);
void showWelcomePage(TestingWindow& t, bool greeting);
bool setPageBody(TestingWindow& t, const std::string& html);
std::string pageText(TestingWindow& t);
void removeAnswerControls(TestingWindow& t);
void showChoicePositions(TestingWindow& t, int labels);
// Unticks the pictures of the positions ticked in `ticks`.
void clearChoicePictures(TestingWindow& t, const std::string& ticks);
// The window's part of resetting the answer area (RunController::setQuestionOpen).
void showAnswerAreaReset(TestingWindow& t, bool open, const std::string& ticks, bool pageFollows);
// The answer control of an opened question, its buttons, focus and caption.
void showAnswerControls(TestingWindow& t, const testing::ShownQuestion& q);
// The statistics bars and their captions.
void showStatisticsBars(TestingWindow& t, const testing::Statistics& st, int questionCount);

}  // namespace velmora::edition61
