// The run in WinTest: the checks before a start, and the window as the
// run controller sees it (testing/core/run_controller.h), which does the
// start, the two timers and the end.
#include "core/frame/html_blocks.h"
#include "platform/gui/window.h"
#include "platform/sys/paths.h"
#include "platform/text/literal.h"
#include "platform/text/strings.h"
#include "platform/web/browser.h"
#include "core/results/protocol.h"
#include "core/testfiles/test_format.h"
#include "edition61/testing/attempts.h"
#include "core/testing/grading.h"
#include "core/testing/loading.h"
#include "core/testing/question_record.h"
#include "core/testing/question_table.h"
#include "core/testing/run_records.h"
#include "edition61/testing/protocols61.h"
#include "edition61/testing/results_sink.h"
#include "edition61/testing/settings_provider.h"
#include "edition61/testing/ui/messages.h"
#include "edition61/testing/ui/testing_window.h"

namespace velmora::edition61 {

using testing::checkChoice;
using testing::ChoiceCheck;
using testing::choiceMessage;
using testing::countStart;
using testing::EndKind;
using testing::RunController;
using testing::RunEnd;
using testing::RunPerson;
using testing::RunPlace;
using testing::RunProtocols;
using testing::RunText;
using testing::RunTexts;
using testing::RunView;
using testing::ShownQuestion;
using testing::StartCount;
using testing::startMessage;
using testing::Statistics;
using testing::TestingView;

using namespace velmora::text::literals;

namespace {

// Reads a box's text with the blanks around it trimmed, so a name or test typed with spaces goes
// into the start checks as the bare text.
std::string comboText(TestingWindow& t, const char* name) { return text::trimAll(t.ctl(name).text()); }

// Enables or disables the test, group and name boxes together: a run locks all three at its start
// and frees them at its end.
void setChoiceEnabled(TestingWindow& t, bool on) {
  for (const char* n : {"cboTema", "cboGrup", "cboFio"}) t.ctl(n).setEnabled(on);
}

// Sets the captions of the three bar labels from the edition's run texts; called when a run with
// statistics starts and again when its bars are emptied at the end.
void setBarCaptions(TestingWindow& t) {
  const RunTexts& texts = *t.runner->edition().texts;
  t.ctl("lblQwR").setCaption(texts.text(RunText::BarRight));
  t.ctl("lblQwN").setCaption(texts.text(RunText::BarWrong));
  t.ctl("lblQwO").setCaption(texts.text(RunText::BarLeft));
}

// Starts or stops the named timer control; the run controller reaches the test timer and the
// question timer only through this.
void setTimer(TestingWindow& t, const char* name, bool on) {
  if (on)
    t.ctl(name).start();
  else
    t.ctl(name).stop();
}

// The protocols of edition 6.1 into the program's DOCUM folder, dated the
// day the run ends.
class WindowProtocols : public RunProtocols {
 public:
  // Holds the window by reference, so the window must outlive this object; TestingWindow owns it
  // through protocols, which keeps that true.
  explicit WindowProtocols(TestingWindow& t) : t_(t) {}
  void write(const results::TestRun& run, const frame::Settings& set, std::string_view grade, int points,
             RunView& view) override {
    // The place is built at each write, so the documents folder and today's date are read when the
    // protocols are written; the folder's disk name is added as docFolder.
    results::ProtocolPlace place{t_.st.documentsFolder, text::today()};
    place.docFolder = sys::diskName(t_.st.documentsFolder);
    Protocols61(place).write(run, set, grade, points, view);
  }

 private:
  TestingWindow& t_;
};

// WinTest as the run controller sees it.
class WindowRunView : public TestingView {
 public:
  // Each view call is passed on to the window's controls or to helpers over the window; the window
  // is held by reference, as in WindowProtocols.
  explicit WindowRunView(TestingWindow& t) : t_(t) {}
  void tell(const std::string& message) override { edition61::tell(t_, message); }
  int ask(const std::string& message, const std::string& first, const std::string& second) override {
    return edition61::ask(t_, message, first, second);
  }
  void alarm(const std::string& message) override { stopBox(t_, message); }
  void processEvents() override { gui::processEvents(); }
  void setTestTimer(bool on) override { setTimer(t_, "TmrTst", on); }
  void setQuestionTimer(bool on) override { setTimer(t_, "TmrQ", on); }
  // A lit clock turns bright green; an unlit one keeps its colours, which showRunEnded resets to a
  // darker green.
  void showTestClock(const std::string& text, bool lit) override {
    t_.ctl("lblTT").setCaption(text);
    if (lit) t_.ctl("lblTT").setColors(gui::Color{0, 255, 0}, std::nullopt);
  }
  void showQuestionClock(const std::string& text) override { t_.ctl("lblTQ").setCaption(text); }
  void lightQuestionClock() override { t_.ctl("lblTQ").setColors(gui::Color{0, 255, 0}, std::nullopt); }
  // The order matters: the boxes are locked, the question table goes to its top and the list is
  // refilled before row 1 is made current, and only then is the description page loaded.
  void showRunStarted(const std::string& header, bool statistics) override {
    setChoiceEnabled(t_, false);
    if (statistics) setBarCaptions(t_);
    t_.ctl("Grid1").setItems({header});
    t_.questions()->top();
    // the list's first row made current before the page comes: choosing a
    // row leaves the page blank
    refreshQuestionList(t_);
    // The flag is true only around setNumber(1), so only that selection is told apart; with no
    // rows nothing is selected and the flag goes back at once.
    t_.descriptionComing = true;
    if (!t_.listRows.empty()) t_.ctl("Grid1").setNumber(1);
    t_.descriptionComing = false;
    // Without a browser the description sh.html is not shown; with one, the caption and focus
    // change only after the page has loaded.
    if (t_.browser) {
      t_.browser->navigate(t_.st.tempFolder + "sh.html");
      t_.browser->waitForPage();
    }
    // The start button serves as the stop button while a run is open; showResult puts its start
    // caption back.
    t_.ctl("Start").setCaption(t_.runner->edition().texts->text(RunText::StopRun));
    t_.ctl("Grid1").setFocus();
  }
  void resetAnswerArea(bool open, const std::string& ticks, bool pageFollows) override {
    showAnswerAreaReset(t_, open, ticks, pageFollows);
  }
  void showQuestionPage(const ShownQuestion& q) override {
    setPageBody(t_, q.page);
    // A question that locks the list disables Grid1 until showAnswerRecorded is called with unlock
    // set.
    if (q.lockList) t_.ctl("Grid1").setEnabled(false);
  }
  void showAnswerControl(const ShownQuestion& q) override { showAnswerControls(t_, q); }
  void focusAnswer() override {
    // Only when the answer box txtDV is on the window; otherwise nothing takes the focus.
    if (t_.has("txtDV")) t_.ctl("txtDV").setFocus();
  }
  void showAnswerRecorded(bool unlock) override {
    if (unlock) t_.ctl("Grid1").setEnabled(true);
    refreshQuestionList(t_);
  }
  void showStatistics(const Statistics& st, int questionCount) override { showStatisticsBars(t_, st, questionCount); }
  void selectQuestion(uint32_t recno) override { selectListRecord(t_, recno); }
  void closePlanWindow() override {
    // The plan window is looked up by name; when none is open nothing is closed.
    if (gui::Window* plan = gui::findWindow("WinPlan")) plan->close(0);
  }
  void showRunEnded(bool statistics) override {
    setChoiceEnabled(t_, true);
    // the list disabled while an unanswered question was open serves the next run
    t_.ctl("Grid1").setEnabled(true);
    // Sets the choice up for the next run: test number 0, which checkStartAllowed reads as no test
    // chosen, an empty name holding the focus, and the title and count labels blanked.
    t_.ctl("cboTema").setNumber(0);
    t_.ctl("cboFio").setValue("");
    t_.ctl("cboFio").setFocus();
    t_.ctl("lblTema").setCaption("");
    t_.ctl("lblNQ").setCaption("");
    if (statistics) {
      // Each bar keeps its height and is shrunk to zero width.
      for (const char* bar : {"progQwRF", "progQwNF", "progQwOF"}) t_.ctl(bar).resize(0, t_.ctl(bar).height());
      setBarCaptions(t_);
    }
    for (const char* n : {"lblTT", "lblTQ"}) {
      // Both clocks read "000" in dark green again, undoing the bright green that
      // lightQuestionClock or a lit test clock set.
      t_.ctl(n).setCaption("000");
      t_.ctl(n).setColors(gui::Color{0, 128, 0}, std::nullopt);
    }
    // Removing the typed-answer box brings the choice positions back; 9 is the number of labels
    // passed to showChoicePositions.
    if (t_.has("txtDV")) {
      t_.win->remove("txtDV");
      showChoicePositions(t_, 9);
    }
    t_.listRows.clear();
    t_.ctl("Grid1").refresh();
  }
  void showResult(const RunEnd& end) override {
    // The result body is kept in resultPage as well as shown.
    t_.resultPage = end.page;
    setPageBody(t_, end.page);
    t_.ctl("Start").setCaption(t_.runner->edition().texts->text(RunText::StartRun));
  }

 private:
  TestingWindow& t_;
};

}  // namespace

// Members are built in declaration order, so the provider, sink, protocols and view exist before
// the runner takes references to them; the sink's lambdas capture this and ask recording() and
// tell messages when they are called.
TestingWindow::TestingWindow(ProgramState& program)
    : st(program),
      settingsProvider(std::make_unique<SettRecordSettings>(engine)),
      resultsSink(std::make_unique<ResultsTablesSink>(results, [this] { return recording(); },
                                                  [this](const std::string& m) { edition61::tell(*this, m); })),
      protocols(std::make_unique<WindowProtocols>(*this)),
      view(std::make_unique<WindowRunView>(*this)),
      runner(std::make_unique<RunController>(s, engine, *settingsProvider, *resultsSink, *protocols, *view,
                                             testing::edition61())) {}

TestingWindow::~TestingWindow() {
  // A window still open goes with its state: its handlers refer to it. The
  // record is looked up by name, as the program may have released it.
  if (win && gui::findWindow(kWinTest) == win) win->release();
}

bool checkStartAllowed(TestingWindow& t) {
  const std::string name = comboText(t, "cboFio");
  const bool testChosen = t.ctl("cboTema").number() > 0;
  // On any result but Complete the message is told and the focus goes to the name box for NoName,
  // to the test box otherwise.
  ChoiceCheck c = checkChoice(name, testChosen, t.s);
  if (c != ChoiceCheck::Complete) {
    tell(t, choiceMessage(c, testing::runTexts61()));
    t.ctl(c == ChoiceCheck::NoName ? "cboFio" : "cboTema").setFocus();
    return false;
  }
  // The start is counted in TSTDAY from the name, the test's text, the T_REP setting, the computer
  // name and today's date; only Counted lets the run start.
  StartCount sc = countStart(*t.table("TSTDAY"), name, comboText(t, "cboTema"), t.settings().T_REP,
                             t.st.computerName, text::today());
  // Table locks are released whatever the count gave, before any message box is shown.
  t.engine.unlockAll();
  if (sc != StartCount::Counted) {
    tell(t, startMessage(sc, comboText(t, "cboTema"), testing::runTexts61()));
    return false;
  }
  // The test's position in cboTema is kept as chosenTest only once both checks have passed.
  t.s.chosenTest = t.ctl("cboTema").number();
  return true;
}

bool startTestRun(TestingWindow& t) {
  // A run already under way refuses a second start without any check; a failed check returns false
  // with its message already told.
  if (t.s.running || !checkStartAllowed(t)) return false;
  const RunPlace place{t.st.testsFolder, t.st.tempFolder, {t.st.htmlHead, t.st.htmlBody, t.st.htmlEnd}, t.st.hintButton};
  // The station label joins the computer and user names with an underscore: "PC1" and "ann" give
  // "PC1_ann".
  const RunPerson who{comboText(t, "cboFio"), comboText(t, "cboGrup"), comboText(t, "cboTema"),
                      t.st.computerName + "_" + t.st.userName};
  return t.runner->start(place, who);
}

// The timer ticks and the end go straight to the run controller, which keeps the run's state.
void tickTestTimer(TestingWindow& t) { t.runner->tickTest(); }

void tickOpenQuestionTimer(TestingWindow& t) { t.runner->tickQuestion(); }

void endTestRun(TestingWindow& t, EndKind kind) { t.runner->end(kind); }

// PRESTART: checks the name and test chosen and counts today's start.
bool PRESTART(TestingWindow& t) { return checkStartAllowed(t); }
// STARTTEMA: starts a run of the chosen test.
bool STARTTEMA(TestingWindow& t) { return startTestRun(t); }
// ENDTEMA: ends the run, records it and shows its result.
void ENDTEMA(TestingWindow& t, EndKind kind) { endTestRun(t, kind); }
// TIMERTST: counts down the time of the test.
void TIMERTST(TestingWindow& t) { tickTestTimer(t); }
// TIMERQ: counts the seconds spent on the open question.
void TIMERQ(TestingWindow& t) { tickOpenQuestionTimer(t); }

}  // namespace velmora::edition61
