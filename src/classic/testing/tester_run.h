// A test run in the classic testing window: the window's seams handed to
// the shared run controller, with this edition's settings (its settings
// line), results tables ("std.dvr", "tst.dvr"), protocols and texts, and
// the window's handlers of the question cycle, the end and the result page.
#pragma once
#include <memory>
#include <string>

#include "classic/testing/tester_window.h"
#include "testing/core/end_kind.h"

namespace velmora::testing {
class RunController;
}

namespace velmora::classic {

// The seams TESTER uses: when the window opens the results tables are
// opened (made when missing) where results are recorded; Start starts a
// run of the chosen test, and stops the running one.
ClassicTesterSeams classicRunSeams();

// The controller of the window's run; nullptr when the window was opened
// without the run seams.
velmora::testing::RunController* classicRunner(ClassicTester& t);

// The window's handlers; each does nothing without a run.
void CLICKBIL(ClassicTester& t);                             // opens the question of the list's row
void leaveQuestion(ClassicTester& t);                        // another row chosen: the open question is left
void CLICKBUTOT(ClassicTester& t, const std::string& name);  // ticks or unticks a choice position
void OTREADY(ClassicTester& t);                              // judges and records the answer
void TIMERTST(ClassicTester& t);                             // one minute of the test more
void TIMERQ(ClassicTester& t);                               // one second of the open question more
void ENDTEMA(ClassicTester& t, velmora::testing::EndKind kind);      // ends the run
// The plan picture of the open question (a GIF) in the plan window; for a
// plan question the person sets the marker on it (SETPLANZONA, picture
// pixels from its top-left corner).
void PLANTEST(ClassicTester& t);
void SETPLANZONA(ClassicTester& t, int x, int y);
// The sound of the open question, from the working folder.
void playQuestionSound(ClassicTester& t);
// Alt+B: every field of every row of the run's question table in a browse.
void BRWTEST(ClassicTester& t);
// Shows a whole page in the page area: a blank page, then `html` written
// into it, waiting a bounded time for the page engine to have it ready.
// An empty `html` leaves the blank page.
void SHOWHTML(ClassicTester& t, const std::string& html);

}  // namespace velmora::classic
