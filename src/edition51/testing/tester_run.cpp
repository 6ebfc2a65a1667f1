#include "edition51/testing/tester_run.h"

#include <chrono>

#include "edition51/frame/core_texts.h"
#include "edition51/kit/button_sets.h"
#include "edition51/protocols/protocol.h"
#include "edition51/protocols/protocol_text.h"
#include "edition51/results/results_sink.h"
#include "edition51/results/results_tables.h"
#include "edition51/testing/answer_area.h"
#include "edition51/testing/line_settings.h"
#include "edition51/testing/testing_texts.h"
#include "core/frame/ui/dialogs.h"
#include "platform/gui/sound.h"
#include "platform/gui/window.h"
#include "platform/sys/files.h"
#include "platform/sys/identity.h"
#include "platform/sys/paths.h"
#include "platform/text/literal.h"
#include "platform/text/strings.h"
#include "platform/web/browser.h"
#include "core/testing/question_record.h"
#include "core/testing/question_table.h"
#include "core/testfiles/test_format.h"
#include "core/testing/run_controller.h"

namespace velmora::edition51 {

namespace {

using namespace velmora::text::literals;
using velmora::testing::EndKind;
using velmora::testing::RunText;

const gui::Color kDigitsOff{0, 128, 0}, kDigitsOn{0, 255, 0};

void setTimer(ClassicTester& t, const char* name, bool on) {
  if (on)
    t.ctl(name).start();
  else
    t.ctl(name).stop();
}

void setBarCaptions(ClassicTester& t, const testing::RunTexts& texts) {
  t.ctl("lblQwR").setCaption(texts.text(RunText::BarRight));
  t.ctl("lblQwN").setCaption(texts.text(RunText::BarWrong));
  t.ctl("lblQwO").setCaption(texts.text(RunText::BarLeft));
}

// The question list anew from the question table, in its current order.
void refreshQuestionList(ClassicTester& t, dbf::Table* q) {
  t.questionList.clear();
  if (q) {
    const uint32_t keep = q->recno();
    for (q->top(); !q->eof(); q->skip())
      t.questionList.push_back({text::trimAll(q->get(testing::qfield::SHOW_Q)),
                                static_cast<int>(q->getNumber(testing::qfield::TYPE_OTVET)), q->recno()});
    q->go(keep);
  }
  if (t.win) t.ctl("Grid1").refresh();
}

// Whether the running test was built by the HTML editor (by its creator
// string): its pages are HTML, not this edition's converted text.
bool htmlEditorTest(const velmora::testing::TestingSession& s) {
  if (s.chosenTest < 1 || s.chosenTest > static_cast<int>(s.testFiles.size())) return false;
  return !testfiles::madeByEdition51(s.testFiles[static_cast<std::size_t>(s.chosenTest - 1)].creator);
}

// The protocols of this edition into the program's documents folder.
class ClassicRunProtocols : public testing::RunProtocols {
 public:
  explicit ClassicRunProtocols(ClassicTester& t) : t_(t) {}
  void write(const results::TestRun& run, const frame::Settings&, std::string_view grade, int points,
             testing::RunView& view) override {
    const results::ProtocolPlace place{t_.st.documentsFolder, text::today()};
    const ProtocolRun pr{run, t_.s.testContent, t_.s.foreignTest, t_.st.settings, t_.st.texts, htmlEditorTest(t_.s)};
    for (const results::ProtocolResult& r : protocolsAtEnd(place, pr, grade, points))
      if (!r.message.empty()) view.tell(r.message);
  }

 private:
  ClassicTester& t_;
};

// WinTest as the run controller sees it.
class ClassicRunView : public testing::TestingView {
 public:
  ClassicRunView(ClassicTester& t, const testing::RunTexts& texts) : t_(t), texts_(texts) {}
  void tell(const std::string& message) override { t_.tell(message); }
  int ask(const std::string& message, const std::string& first, const std::string& second) override {
    const int r = frame::animatedMessageBox(t_.st.appName, message, t_.messageColours, {first, second});
    if (t_.win) t_.win->activate();
    return r;
  }
  void alarm(const std::string& message) override { frame::showMessage("Stop", message); }
  void processEvents() override { gui::processEvents(); }
  void setTestTimer(bool on) override { setTimer(t_, "TmrTst", on); }
  void setQuestionTimer(bool on) override { setTimer(t_, "TmrQ", on); }
  void showTestClock(const std::string& text, bool lit) override {
    t_.ctl("lblTT").setCaption(text);
    if (lit) t_.ctl("lblTT").setColors(kDigitsOn, std::nullopt);
  }
  void showQuestionClock(const std::string& text) override { t_.ctl("lblTQ").setCaption(text); }
  void lightQuestionClock() override { t_.ctl("lblTQ").setColors(kDigitsOn, std::nullopt); }
  void showRunStarted(const std::string& header, bool statistics) override {
    showRunState(t_, true);
    kit::markTestRunning(true);
    if (statistics) setBarCaptions(t_, texts_);
    t_.ctl("Grid1").setItems({header});
    dbf::Table* q = t_.engine.select(testing::kQuestionTableAlias);
    if (q) q->top();
    // The first row is made current before the description comes, so
    // choosing it leaves the description shown.
    refreshQuestionList(t_, q);
    if (!t_.questionList.empty()) t_.ctl("Grid1").setNumber(1);
    showPageFile(PageShown::Description);
    t_.ctl("Grid1").setFocus();
  }
  void resetAnswerArea(bool open, const std::string& ticks, bool pageFollows) override {
    clearTickedPositions(t_, ticks);
    t_.win->remove("lblPla");
    gui::stopSound();
    t_.ctl("OtR").setEnabled(open);
    if (!open) {
      t_.ctl("lblNQ").setCaption("");
      // The description a run starts with stays while the person moves in
      // the list; a question's page gives way to the blank page. A start
      // shows its description next, so it blanks nothing first, nor does the
      // blank page the window opened on (nothing told yet) give way to itself.
      if (!pageFollows && t_.pageShown != PageShown::None && t_.pageShown != PageShown::Blank &&
          t_.pageShown != PageShown::Description) {
        showBlankPage(t_);
        t_.pageShown = PageShown::Blank;
      }
    }
    t_.ctl("twinSound").setEnabled(false);
    t_.ctl("twinPlan").setEnabled(false);
  }
  void showQuestionPage(const testing::ShownQuestion& q) override {
    // The page is a file of the working folder, so its pictures and sounds
    // unpacked there are found beside it. A page that cannot be written is
    // told, naming the file, and no page is shown in its place: the file
    // still holds the previous question.
    const std::string page = sys::joinPath(t_.st.tempFolder, "sh.html");
    pageWritten_ = sys::writeWholeFile(page, t_.s.pageHead + q.page + t_.st.htmlEnd).ok();
    if (!pageWritten_) t_.tell(std::string("Ошибка записи файла "_w) + page);
    if (q.lockList) t_.ctl("Grid1").setEnabled(false);
  }
  void showAnswerControl(const testing::ShownQuestion& q) override {
    showAnswerControls(t_, q);
    if (pageWritten_) {
      showPageFile(PageShown::Question);
    } else {
      showBlankPage(t_);
      t_.pageShown = PageShown::Blank;
    }
    t_.ctl("lblNQ").setCaption(q.caption);
    focusTypedAnswer(t_);
  }
  void focusAnswer() override { focusTypedAnswer(t_); }
  void showAnswerRecorded(bool unlock) override {
    if (unlock) t_.ctl("Grid1").setEnabled(true);
    refreshQuestionList(t_, t_.engine.select(testing::kQuestionTableAlias));
  }
  void showStatistics(const testing::Statistics& st, int questionCount) override {
    const double unit = (t_.ctl("imgPR").width() - 4.0) / questionCount;
    const std::pair<const char*, int> bars[] = {{"progQwRF", st.right}, {"progQwNF", st.wrong}, {"progQwOF", st.left}};
    for (auto [bar, count] : bars) t_.ctl(bar).resize(static_cast<int>(count * unit), t_.ctl(bar).height());
    t_.ctl("lblQwR").setCaption(testing::statisticsCaption(texts_.text(RunText::BarRight), st.right, questionCount));
    t_.ctl("lblQwN").setCaption(testing::statisticsCaption(texts_.text(RunText::BarWrong), st.wrong, questionCount));
    t_.ctl("lblQwO").setCaption(testing::statisticsCaption(texts_.text(RunText::BarLeft), st.left, questionCount));
  }
  void selectQuestion(uint32_t recno) override {
    for (std::size_t i = 0; i < t_.questionList.size(); ++i) {
      if (t_.questionList[i].recno != recno) continue;
      if (dbf::Table* q = t_.engine.select(testing::kQuestionTableAlias)) q->go(recno);
      t_.ctl("Grid1").setNumber(static_cast<int>(i) + 1);
      return;
    }
  }
  void closePlanWindow() override {
    if (gui::Window* plan = gui::findWindow("WinPlan")) plan->close(0);
  }
  void showRunEnded(bool statistics) override {
    showRunState(t_, false);
    kit::markTestRunning(false);
    // The list disabled while an unanswered question was open serves the next run.
    t_.ctl("Grid1").setEnabled(true);
    t_.ctl("cboFio").setFocus();
    t_.ctl("lblNQ").setCaption("");
    if (statistics) {
      for (const char* bar : {"progQwRF", "progQwNF", "progQwOF"}) t_.ctl(bar).resize(0, t_.ctl(bar).height());
      setBarCaptions(t_, texts_);
    }
    for (const char* n : {"lblTT", "lblTQ"}) {
      t_.ctl(n).setCaption("000");
      t_.ctl(n).setColors(kDigitsOff, std::nullopt);
    }
    if (t_.win->control("txtDV")) {
      t_.win->remove("txtDV");
      showChoicePositions(t_, 9);
    }
    t_.questionList.clear();
    t_.ctl("Grid1").refresh();
  }
  void showResult(const testing::RunEnd& end) override {
    showWholePage(t_, t_.st.htmlHead + testing::resultBody51(end));
    t_.pageShown = PageShown::Result;
  }

 private:
  void showPageFile(PageShown what) {
    t_.pageShown = what;
    if (!t_.browser) return;
    t_.browser->navigate(sys::joinPath(t_.st.tempFolder, "sh.html"));
    t_.browser->waitForPage();
  }

  ClassicTester& t_;
  const testing::RunTexts& texts_;
  bool pageWritten_ = true;  // the last question page reached its file
};

}  // namespace

// The run's parts, made when the window opens and kept while it is open.
struct ClassicRun {
  explicit ClassicRun(ClassicTester& t)
      : texts(t.st.texts),
        coreTexts(t.st.texts),
        edition(testingEdition(texts)),
        settings(t.st.settings),
        protocols(t),
        view(t, texts) {
    SettingsLine line = t.st.settings;
    if (line.recordResults == 1) {
      const std::string problem = openClassicResultsTables(resultsEngine, t.st.appFolder, coreTexts);
      if (!problem.empty()) {
        // Without its tables the station tests on and records nothing.
        frame::showMessage("Stop", problem);
        line.recordResults = 0;
      }
    }
    results.engine = &resultsEngine;
    results.texts = &coreTexts;
    const std::string busy = t.st.text(TestingMsg::TableBusy);
    sink = std::make_unique<ClassicResultsSink>(results, line, t.st.resultsKey, busy,
                                                [&t](const std::string& m) { t.tell(m); });
    // An answer row keeps the question's page as QUETOTXT gives it.
    sink->setQuestionText([&t](int number) {
      return questionTextOf(t.s.testContent, number, t.s.foreignTest, htmlEditorTest(t.s));
    });
    controller = std::make_unique<testing::RunController>(t.s, t.engine, settings, *sink, protocols, view, edition);
  }
  TestingTexts texts;
  ClassicCoreTexts coreTexts;
  testing::TestingEdition edition;
  LineSettings settings;
  dbf::Engine resultsEngine;  // STD and TST
  results::ResultsSession results;
  std::unique_ptr<ClassicResultsSink> sink;
  ClassicRunProtocols protocols;
  ClassicRunView view;
  std::unique_ptr<testing::RunController> controller;
};

testing::RunController* classicRunner(ClassicTester& t) { return t.runner ? t.runner->controller.get() : nullptr; }

ClassicTesterSeams classicRunSeams() {
  ClassicTesterSeams seams;
  seams.opened = [](ClassicTester& t) { t.runner = std::make_shared<ClassicRun>(t); };
  seams.startRun = [](ClassicTester& t, const ClassicTestChoice& c) {
    testing::RunController* r = classicRunner(t);
    if (!r) return;
    const ClassicState& st = t.st;
    t.s.chosenTest = c.test;
    const testing::RunPlace place{st.testsFolder, st.tempFolder, {st.htmlHead, st.htmlBody, st.htmlEnd}, st.hintButton};
    // The results keep the group as the box shows it and the test's title
    // as the test list holds it; the protocols trim both.
    const testing::RunPerson who{text::trimAll(c.name), c.group, c.title, sys::computerName() + "_" + sys::userName()};
    r->start(place, who);
  };
  seams.stopRun = [](ClassicTester& t) { endClassicRun(t, EndKind::Stopped); };
  return seams;
}

void openChosenQuestion(ClassicTester& t) {
  testing::RunController* r = classicRunner(t);
  if (!r || !t.s.running || r->ending() || !t.win) return;
  const int row = t.ctl("Grid1").number();
  dbf::Table* q = r->questions();
  if (q && row >= 1 && row <= static_cast<int>(t.questionList.size()))
    q->go(t.questionList[static_cast<std::size_t>(row - 1)].recno);
  r->openQuestion();
}

void leaveQuestion(ClassicTester& t) {
  testing::RunController* r = classicRunner(t);
  if (!r || !t.s.running || r->ending() || !t.win) return;
  const int row = t.ctl("Grid1").number();
  if (row < 1 || row > static_cast<int>(t.questionList.size())) return;
  if (dbf::Table* q = r->questions()) q->go(t.questionList[static_cast<std::size_t>(row - 1)].recno);
  r->setQuestionOpen(false);
}

void choicePositionClicked(ClassicTester& t, const std::string& name) {
  testing::RunController* r = classicRunner(t);
  if (!r || !t.s.running || !r->questionOpen()) return;
  toggleChoicePosition(t, name);
}

void submitClassicAnswer(ClassicTester& t) {
  testing::RunController* r = classicRunner(t);
  if (!r || !t.s.running || !r->questionOpen() || r->ending()) return;
  const std::string page = t.browser ? t.browser->bodyInnerText().value_or("") : "";
  r->answer(readAnswerEntry(t), page);
}

void playQuestionSound(ClassicTester& t) {
  testing::RunController* r = classicRunner(t);
  dbf::Table* q = r ? r->questions() : nullptr;
  if (!q || !t.s.running || !r->questionOpen()) return;
  gui::playSound(t.st.tempFolder + text::trimAll(q->get(testing::qfield::F_WAVE)));
}

void testMinutePassed(ClassicTester& t) {
  if (testing::RunController* r = classicRunner(t)) r->tickTest();
}

void questionSecondPassed(ClassicTester& t) {
  if (testing::RunController* r = classicRunner(t)) r->tickQuestion();
}

void endClassicRun(ClassicTester& t, EndKind kind) {
  if (testing::RunController* r = classicRunner(t)) r->end(kind);
}

void showWholePage(ClassicTester& t, const std::string& html) {
  if (!t.browser) return;
  t.browser->navigateHtmlInFolder("<html><body></body></html>", t.st.tempFolder, kBlankPageFile);
  t.browser->waitForPage();
  gui::processEvents();
  // The waits run the event loop: the window may have been left meanwhile
  // (Alt+X once the run has ended), so the page view is looked up again.
  if (html.empty() || !t.browser) return;
  t.browser->documentWrite(html);
  // The page engine may never report the page ready: the wait is bounded.
  using clock = std::chrono::steady_clock;
  const clock::time_point until = clock::now() + std::chrono::milliseconds(t.browser->pageTimeout());
  while (t.browser && t.browser->readyState() < 3 && clock::now() < until) gui::processEvents();
}

void CLICKBIL(ClassicTester& t) { openChosenQuestion(t); }

void CLICKBUTOT(ClassicTester& t, const std::string& name) { choicePositionClicked(t, name); }

void OTREADY(ClassicTester& t) { submitClassicAnswer(t); }

void TIMERTST(ClassicTester& t) { testMinutePassed(t); }

void TIMERQ(ClassicTester& t) { questionSecondPassed(t); }

void ENDTEMA(ClassicTester& t, EndKind kind) { endClassicRun(t, kind); }

void SHOWHTML(ClassicTester& t, const std::string& html) { showWholePage(t, html); }

}  // namespace velmora::edition51
