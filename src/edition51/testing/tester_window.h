// The classic edition's testing window WinTest and the state that lives
// while it is open: the choice of person, test and sections, the optional
// roster, the page area and the controls a run works with. The run itself
// is started and stopped through the seams the program passes in.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "edition51/testing/choice.h"
#include "edition51/ui/launcher.h"
#include "core/frame/ui/dialogs.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/window.h"
#include "core/testing/session.h"

namespace velmora::web {
class Browser;
}

namespace velmora::edition51 {

inline constexpr const char* kWinTest = "WinTest";
// The blank page, written into the working folder to be shown.
inline constexpr const char* kBlankPageFile = "blank.html";
inline constexpr const char* kWinSect = "WinSect";

struct ClassicTester;

// What the page area was last told to show.
enum class PageShown { None = 0, Question = 1, Description = 2, Blank = 3, Result = 4 };
struct ClassicRun;

// What the window asks of the run: get ready as the window opens, start
// one with the choice (Start while no run goes on, the choice already
// checked) and stop the running one (Start while a run goes on). No start:
// the person is told the run cannot start.
struct ClassicTesterSeams {
  std::function<void(ClassicTester&)> opened;
  std::function<void(ClassicTester&, const ClassicTestChoice&)> startRun;
  std::function<void(ClassicTester&)> stopRun;
};

struct ClassicTester {
  ClassicTester(ClassicApp& a, ClassicTesterSeams seams) : app(a), st(a.st), run(std::move(seams)) {}
  // A window still open goes with its state: its handlers refer to it.
  ~ClassicTester();
  ClassicTester(const ClassicTester&) = delete;
  ClassicTester& operator=(const ClassicTester&) = delete;
  ClassicApp& app;
  ClassicState& st;
  ClassicTesterSeams run;
  velmora::testing::TestingSession s;      // LTEMA, the list of tests and the chosen sections
  frame::MessageColours messageColours;   // ACLRMSG: every message box of testing mode
  std::string blankPage;                  // CHTMBLANK: the blank page's body
  PageShown pageShown = PageShown::None;  // NSHOWHTML: what the page area was last told to show
  std::vector<std::string> groups;        // AGR: groups of the roster, sorted
  std::vector<std::string> groupNames;  // AFIO: names of the chosen group, sorted
  dbf::Engine engine;             // the roster GRST while the window is open
  // The question list: the SHOW_Q caption and state of each row of the run.
  struct ListRow {
    std::string caption;
    int state = 0;
    uint32_t recno = 0;  // the row of the question table
  };
  std::vector<ListRow> questionList;
  gui::Window* win = nullptr;
  web::Browser* browser = nullptr;
  std::shared_ptr<ClassicRun> runner;  // the run's parts, made by the `opened` seam

  gui::Control& ctl(const std::string& name) const { return *win->control(name); }
  // Base sizes of the 800 x 600 layout scaled across and down.
  int X(double v) const;
  int Y(double v) const;
  // The choice as the boxes and the session hold it now.
  ClassicTestChoice choice() const;
  // Shows a message of testing mode; the window is active again after it.
  void tell(std::string_view message) const;
};

// The open testing window of the program (nullptr when testing mode is not
// open). The program context owns its state (ClassicApp::tester).
ClassicTester* classicTester(const ClassicApp& app);

// Builds WinTest with the session state, the roster and the list of tests
// and shows it, without waiting.
ClassicTester& openClassicTester(ClassicApp& app, ClassicTesterSeams seams);
// Opens the window and returns when it is released. Without seams given, a
// test runs in it (classicRunSeams, tester_run.h).
void runClassicTesting(ClassicApp& app);
void runClassicTesting(ClassicApp& app, ClassicTesterSeams seams);
// TESTER: opens testing mode and waits until it is left.
void TESTER(ClassicApp& app);
void TESTER(ClassicApp& app, ClassicTesterSeams seams);

// The window's operations.
void showGroupNames(ClassicTester& t, int n);
// CHANGEGRUP: fills the name box with the chosen group's names.
void CHANGEGRUP(ClassicTester& t, int n);
void readClassicTestList(ClassicTester& t);
// READZAG: reads the list of tests in the tests folder.
void READZAG(ClassicTester& t);
void chooseTestSections(ClassicTester& t, int n);
// SELECTSECTION: takes the sections of the chosen test.
void SELECTSECTION(ClassicTester& t, int n);
void leaveTestingWindow(ClassicTester& t);
// ALTX: leaves testing mode when no run goes on.
void ALTX(ClassicTester& t);
// Start: a run is asked for when none goes on, else the running one stops.
void startPressed(ClassicTester& t);
// The window while a run goes on (`running`): LTEMA set, Start reads
// "Стоп тест" and the three choice boxes are disabled. After the run: Start
// reads "Старт тест" again and the window is ready for the next person, the
// name box cleared and no test chosen.
void showRunState(ClassicTester& t, bool running);
// The chooser of sections under the test box; true when it closed with Ok.
bool chooseSectionsWindow(ClassicTester& t);
// The blank page in the page area.
void showBlankPage(ClassicTester& t);

}  // namespace velmora::edition51
