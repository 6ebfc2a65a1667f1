// A test run in the classic testing window: the window's seams handed to
// the shared run controller, with this edition's settings (its settings
// line), results tables ("std.dvr", "tst.dvr"), protocols and texts, and
// the window's handlers of the question cycle, the end and the result page.
#pragma once
#include <memory>
#include <string>

#include "edition51/testing/tester_window.h"
#include "core/testing/end_kind.h"

namespace velmora::testing {
class RunController;
}

namespace velmora::edition51 {

// The seams runClassicTesting uses: when the window opens the results tables are
// opened (made when missing) where results are recorded; Start starts a
// run of the chosen test, and stops the running one.
ClassicTesterSeams classicRunSeams();

// The controller of the window's run; nullptr when the window was opened
// without the run seams.
velmora::testing::RunController* classicRunner(ClassicTester& t);

// The window's handlers; each does nothing without a run.
void openChosenQuestion(ClassicTester& t);                              // opens the question of the list's row
void leaveQuestion(ClassicTester& t);                                   // another row chosen: the open question is left
void choicePositionClicked(ClassicTester& t, const std::string& name);  // ticks or unticks a choice position
void submitClassicAnswer(ClassicTester& t);                             // judges and records the answer
void testMinutePassed(ClassicTester& t);                                // one minute of the test more
void questionSecondPassed(ClassicTester& t);                            // one second of the open question more
void endClassicRun(ClassicTester& t, velmora::testing::EndKind kind);   // ends the run
// The plan picture of the open question (a GIF) in the plan window; for a
// plan question the person sets the marker on it (setPlanMarker, picture
// pixels from its top-left corner).
void showPlanPicture(ClassicTester& t);
void setPlanMarker(ClassicTester& t, int x, int y);
// The sound of the open question, from the working folder.
void playQuestionSound(ClassicTester& t);
// Alt+B: every field of every row of the run's question table in a browse.
void browseQuestionTable(ClassicTester& t);
// BRWTEST: shows the run's question table in a browse.
void BRWTEST(ClassicTester& t);
// Shows a whole page in the page area: a blank page, then `html` written
// into it, waiting a bounded time for the page engine to have it ready.
// An empty `html` leaves the blank page.
void showWholePage(ClassicTester& t, const std::string& html);
// SHOWHTML: shows a whole page in the page area.
void SHOWHTML(ClassicTester& t, const std::string& html);

// CLICKBIL: opens the question of the list's row.
void CLICKBIL(ClassicTester& t);
// CLICKBUTOT: ticks or unticks a choice position.
void CLICKBUTOT(ClassicTester& t, const std::string& name);
// OTREADY: judges and records the answer.
void OTREADY(ClassicTester& t);
// TIMERTST: counts one minute of the test more.
void TIMERTST(ClassicTester& t);
// TIMERQ: counts one second of the open question more.
void TIMERQ(ClassicTester& t);
// ENDTEMA: ends the run.
void ENDTEMA(ClassicTester& t, velmora::testing::EndKind kind);
// PLANTEST: shows the open question's plan picture in the plan window.
void PLANTEST(ClassicTester& t);
// SETPLANZONA: sets the marker on the plan picture.
void SETPLANZONA(ClassicTester& t, int x, int y);

}  // namespace velmora::edition51
