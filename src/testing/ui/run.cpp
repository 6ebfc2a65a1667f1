// A run of a test: the start (attempt count, loading, description page,
// minute timer, results row), the two timers, and the end (counts, grade,
// results row, protocols, result page).
#include <chrono>
#include <ctime>

#include "frame/core/html_blocks.h"
#include "platform/gui/window.h"
#include "platform/sys/paths.h"
#include "testing/ui/ui_text.h"
#include "platform/text/strings.h"
#include "platform/web/browser.h"
#include "results/core/protocol.h"
#include "testfiles/core/test_format.h"
#include "testing/core/attempts.h"
#include "testing/core/grading.h"
#include "testing/core/loading.h"
#include "testing/core/question_record.h"
#include "testing/core/question_table.h"
#include "testing/core/run_records.h"
#include "testing/ui/messages.h"
#include "testing/ui/testing_window.h"

namespace velmora::testing {

using namespace velmora::testing::ui_text;

namespace {

// Formats the local time as HH:MM:SS.
std::string timeOfDay() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
  return buf;
}

std::string comboText(TestingWindow& t, const char* name) { return text::trimAll(t.ctl(name).get("text")); }

// Locks or unlocks the three choice lists together.
void setChoiceEnabled(TestingWindow& t, bool on) {
  for (const char* n : {"cboTema", "cboGrup", "cboFio"}) t.ctl(n).setEnabled(on);
}

void setBarCaptions(TestingWindow& t) {
  t.ctl("lblQwR").setCaption("Верно   "_s);
  t.ctl("lblQwN").setCaption("Неверно "_s);
  t.ctl("lblQwO").setCaption("Осталось"_s);
}

// The run as the results row of its start sees it.
void beginRun(TestingWindow& t) {
  results::TestRun& r = t.run;
  r = results::TestRun{};
  r.person = comboText(t, "cboFio");
  r.group = comboText(t, "cboGrup");
  r.title = comboText(t, "cboTema");
  // NFILETEMA is a 1-based index into AFILETEMA, set by checkStartAllowed.
  r.testFile = t.s.AFILETEMA[static_cast<std::size_t>(t.s.NFILETEMA - 1)].fileName;
  r.computer = t.st.COMPNAME + "_" + t.st.USERNAME;
  for (const SectionRow& s : t.s.ASECTIONSEL)
    r.sections.push_back({s.number, s.name, s.total, s.pick, s.minutes});
  r.questionCount = t.s.KOLQUETEST;
  r.minutes = t.s.TIMETEST;
  r.date = text::today();
  // Copies TIME1, so this runs after the start time is stamped.
  r.startTime = t.s.TIME1;
  r.settings = runSettings(t.settings());
}

// Every status without its own message, Ok included, maps to the damaged-file message.
std::string loadFailure(LoadStatus st) {
  switch (st) {
    case LoadStatus::CopyFailed: return "Тест не скопирован в рабочую папку !"_s;
    case LoadStatus::MediaFailed: return "Не удалось извлечь файлы теста !"_s;
    case LoadStatus::TooLarge: return std::string(testfiles::testTooLargeMessage());
    default: return "Файл теста поврежден !"_s;
  }
}

}  // namespace

bool checkStartAllowed(TestingWindow& t) {
  const std::string name = comboText(t, "cboFio");
  const bool testChosen = t.ctl("cboTema").number() > 0;
  ChoiceCheck c = checkChoice(name, testChosen, t.s);
  if (c != ChoiceCheck::Complete) {
    tell(t, choiceMessage(c));
    // Focus goes to the name list when the name is missing, else to the test list.
    t.ctl(c == ChoiceCheck::NoName ? "cboFio" : "cboTema").setFocus();
    return false;
  }
  StartCount sc = countStart(*t.table("TSTDAY"), name, comboText(t, "cboTema"), t.settings().T_REP,
                             t.st.COMPNAME, text::today());
  // Table locks are released whether or not the start was counted.
  t.engine.unlockAll();
  if (sc != StartCount::Counted) {
    tell(t, startMessage(sc, comboText(t, "cboTema")));
    return false;
  }
  // The chosen test is stored only when the start was counted.
  t.s.NFILETEMA = t.ctl("cboTema").number();
  return true;
}

bool startTestRun(TestingWindow& t) {
  // Refuses while a run is already on.
  if (t.s.LTEMA || !checkStartAllowed(t)) return false;
  const frame::Settings set = t.settings();
  LoadStatus st = startRun(t.s, t.engine, t.st.PATHTESTS, t.st.PATHTMP, {set.Q_SEL, set.Q_MIX},
                           {t.st.CHTMLHEAD, t.st.CHTMLBODY, t.st.CHTMLEND});
  if (st != LoadStatus::Ok) {
    tell(t, loadFailure(st));
    return false;
  }
  // With TIMETEST 0 the test timer and its label are left as they are. With T_TIME off, the label
  // shows 999 and the timer stays stopped.
  if (t.s.TIMETEST > 0) {
    if (set.T_TIME) {
      t.ctl("TmrTst").start();
      t.ctl("lblTT").setCaption(text::zeroPad(t.s.TIMETEST, 3));
      t.ctl("lblTT").setColors(gui::Color{0, 255, 0}, std::nullopt);
    } else {
      t.ctl("TmrTst").stop();
      t.ctl("lblTT").setCaption("999");
    }
  }
  t.ctl("lblTQ").setColors(gui::Color{0, 255, 0}, std::nullopt);
  // LTEMA is set before setQuestionOpen below, which does nothing outside a run and here blanks
  // the page and caption.
  t.s.LTEMA = true;
  t.s.TIME1 = timeOfDay();
  t.s.NTMR1 = 0;
  setChoiceEnabled(t, false);
  if (set.T_STAT) setBarCaptions(t);
  setQuestionOpen(t, false);
  t.ctl("Grid1").setItems({"Вопросов - "_s + std::to_string(t.s.KOLQUETEST)});
  t.questions()->top();
  // the list's first row made current before the page comes: choosing a
  // row leaves the page blank
  refreshQuestionList(t);
  if (!t.listRows.empty()) t.ctl("Grid1").setNumber(1);
  // Loads sh.html from the working folder and waits for it.
  if (t.browser) {
    t.browser->navigate(t.st.PATHTMP + "sh.html");
    t.browser->waitForPage();
  }
  t.ctl("Start").setCaption("Стоп тест"_s);
  t.ctl("Grid1").setFocus();
  beginRun(t);
  t.resultsSink->runStarted(t.run);
  return true;
}

// Each tick stops the timer and restarts it only while minutes remain. Example: with TIMETEST 30,
// the 30th tick ends the run for the time limit.
void tickTestTimer(TestingWindow& t) {
  t.ctl("TmrTst").stop();
  if (!t.s.LTEMA || t.ending) return;
  t.s.NTMR1 += 1;
  t.ctl("lblTT").setCaption(minutesLeftText(t.s.TIMETEST, t.s.NTMR1));
  if (t.s.NTMR1 >= t.s.TIMETEST)
    endTestRun(t, EndKind::TimeLimit);
  else
    t.ctl("TmrTst").start();
}

// Adds a tick to the current record's question timer and shows it as three digits. The timer is
// restarted only while a question is open.
void tickOpenQuestionTimer(TestingWindow& t) {
  t.ctl("TmrQ").stop();
  if (!t.s.LTEMA || !t.questionOpen) return;
  dbf::Table* q = t.questions();
  tickQuestionTimer(*q);
  t.ctl("lblTQ").setCaption(text::zeroPad(static_cast<long long>(q->getNumber(qfield::TIMER_Q)), 3));
  t.ctl("TmrQ").start();
}

namespace {

// The window as the run's records see it.
class WindowRunView : public RunView {
 public:
  // Lets recordRunEnd show its messages in the testing window's message box.
  explicit WindowRunView(TestingWindow& t) : t_(t) {}
  void tell(const std::string& message) override { testing::tell(t_, message); }

 private:
  TestingWindow& t_;
};

}  // namespace

void endTestRun(TestingWindow& t, EndKind kind) {
  if (!t.s.LTEMA || t.ending) return;
  // Stopping before every question is answered asks first, and a "no" leaves the run going.
  if (kind == EndKind::Stopped && !t.s.LALLQUE) {
    if (ask(t, "Вы хотите прервать тестирование ?"_s, "Да"_s, "Нет"_s) != 1) return;
    // the time limit may have ended the run while the question was open
    if (!t.s.LTEMA || t.ending) return;
  }
  // The ending flag keeps the timers, answering and opening away while the end's boxes run events;
  // it is cleared last.
  t.ending = true;
  gui::processEvents();
  t.s.TIME2 = timeOfDay();
  t.ctl("TmrTst").stop();
  setQuestionOpen(t, false);
  if (gui::Window* plan = gui::findWindow("WinPlan")) plan->close(0);
  if (kind == EndKind::TimeLimit) tell(t, "Ваше время вышло !"_s);

  const frame::Settings set = t.settings();
  results::ProtocolPlace place{t.st.PATHDOC, text::today()};
  place.docFolder = sys::diskName(t.st.PATHDOC);
  WindowRunView view(t);
  // The result page from recordRunEnd is kept and shown only after the controls are reset.
  const RunEnd end = recordRunEnd(t.s, *t.questions(), t.run, kind, set, place, *t.resultsSink, view);

  setChoiceEnabled(t, true);
  // the list disabled while an unanswered question was open serves the next run
  t.ctl("Grid1").setEnabled(true);
  t.ctl("cboTema").setNumber(0);
  t.ctl("cboFio").set("text", "");
  t.ctl("cboFio").setFocus();
  t.ctl("lblTema").setCaption("");
  t.ctl("lblNQ").setCaption("");
  if (set.T_STAT) {
    for (const char* bar : {"progQwRF", "progQwNF", "progQwOF"}) t.ctl(bar).set("width", "0");
    setBarCaptions(t);
  }
  for (const char* n : {"lblTT", "lblTQ"}) {
    t.ctl(n).setCaption("000");
    t.ctl(n).setColors(gui::Color{0, 128, 0}, std::nullopt);
  }
  // A typed answer box left open is removed and all nine choice buttons and labels are shown
  // again.
  if (t.has("txtDV")) {
    t.win->remove("txtDV");
    showChoicePositions(t, 9);
  }
  // Drops the question table and the list rows, so nothing of this run remains in the list.
  t.engine.drop(kQuestionTableFile);
  t.listRows.clear();
  t.ctl("Grid1").refresh();
  t.s.LTEMA = false;
  t.s.LALLQUE = false;
  t.resultPage = end.page;
  setPageBody(t, end.page);
  t.ctl("Start").setCaption("Старт тест"_s);
  t.ending = false;
  ++t.runsEnded;
}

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

}  // namespace velmora::testing
