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
#include "testing/ui/messages.h"
#include "testing/ui/testing_window.h"

namespace velmora::testing {

using namespace velmora::testing::ui_text;

namespace {

std::string timeOfDay() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
  return buf;
}

std::string comboText(TestingWindow& t, const char* name) { return text::trimAll(t.ctl(name).get("text")); }

void setChoiceEnabled(TestingWindow& t, bool on) {
  for (const char* n : {"cboTema", "cboGrup", "cboFio"}) t.ctl(n).setEnabled(on);
}

void setBarCaptions(TestingWindow& t) {
  t.ctl("lblQwR").setCaption("Верно   "_s);
  t.ctl("lblQwN").setCaption("Неверно "_s);
  t.ctl("lblQwO").setCaption("Осталось"_s);
}

results::RunSettings runSettings(const frame::Settings& s) {
  results::RunSettings r;
  r.questionOrder = s.Q_MIX;
  r.answeredMarking = s.Q_IND;
  r.selection = s.Q_SEL;
  r.timeLimit = s.T_TIME;
  r.attemptsAllowed = s.Q_REP;
  r.hints = s.Q_HINT;
  r.startsPerDay = s.T_REP;
  r.readOnlyProtocols = s.P_READ;
  return r;
}

// The run as the results row of its start sees it.
void beginRun(TestingWindow& t) {
  results::TestRun& r = t.run;
  r = results::TestRun{};
  r.person = comboText(t, "cboFio");
  r.group = comboText(t, "cboGrup");
  r.title = comboText(t, "cboTema");
  r.testFile = t.s.AFILETEMA[static_cast<std::size_t>(t.s.NFILETEMA - 1)].fileName;
  r.computer = t.st.COMPNAME + "_" + t.st.USERNAME;
  for (const SectionRow& s : t.s.ASECTIONSEL)
    r.sections.push_back({s.number, s.name, s.total, s.pick, s.minutes});
  r.questionCount = t.s.KOLQUETEST;
  r.minutes = t.s.TIMETEST;
  r.date = text::today();
  r.startTime = t.s.TIME1;
  r.settings = runSettings(t.settings());
}

std::string loadFailure(LoadStatus st) {
  switch (st) {
    case LoadStatus::CopyFailed: return "Тест не скопирован в рабочую папку !"_s;
    case LoadStatus::MediaFailed: return "Не удалось извлечь файлы теста !"_s;
    case LoadStatus::TooLarge: return std::string(testfiles::testTooLargeMessage());
    default: return "Файл теста поврежден !"_s;
  }
}

}  // namespace

bool PRESTART(TestingWindow& t) {
  const std::string name = comboText(t, "cboFio");
  const bool testChosen = t.ctl("cboTema").number() > 0;
  ChoiceCheck c = checkChoice(name, testChosen, t.s);
  if (c != ChoiceCheck::Complete) {
    tell(t, choiceMessage(c));
    t.ctl(c == ChoiceCheck::NoName ? "cboFio" : "cboTema").setFocus();
    return false;
  }
  StartCount sc = countStart(*t.table("TSTDAY"), name, comboText(t, "cboTema"), t.settings().T_REP,
                             t.st.COMPNAME, text::today());
  t.engine.unlockAll();
  if (sc != StartCount::Counted) {
    tell(t, startMessage(sc, comboText(t, "cboTema")));
    return false;
  }
  t.s.NFILETEMA = t.ctl("cboTema").number();
  return true;
}

bool STARTTEMA(TestingWindow& t) {
  if (t.s.LTEMA || !PRESTART(t)) return false;
  const frame::Settings set = t.settings();
  LoadStatus st = startRun(t.s, t.engine, t.st.PATHTESTS, t.st.PATHTMP, {set.Q_SEL, set.Q_MIX},
                           {t.st.CHTMLHEAD, t.st.CHTMLBODY, t.st.CHTMLEND});
  if (st != LoadStatus::Ok) {
    tell(t, loadFailure(st));
    return false;
  }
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
  t.s.LTEMA = true;
  t.s.TIME1 = timeOfDay();
  t.s.NTMR1 = 0;
  setChoiceEnabled(t, false);
  if (set.T_STAT) setBarCaptions(t);
  OTED(t, false);
  t.ctl("Grid1").setItems({"Вопросов - "_s + std::to_string(t.s.KOLQUETEST)});
  t.questions()->top();
  // the list's first row made current before the page comes: choosing a
  // row leaves the page blank
  refreshQuestionList(t);
  if (!t.listRows.empty()) t.ctl("Grid1").setNumber(1);
  if (t.browser) {
    t.browser->navigate(t.st.PATHTMP + "sh.html");
    t.browser->waitForPage();
  }
  t.ctl("Start").setCaption("Стоп тест"_s);
  t.ctl("Grid1").setFocus();
  beginRun(t);
  results::APPTEST1(t.results, t.run, t.recording());
  return true;
}

void TIMERTST(TestingWindow& t) {
  t.ctl("TmrTst").stop();
  if (!t.s.LTEMA || t.ending) return;
  t.s.NTMR1 += 1;
  t.ctl("lblTT").setCaption(minutesLeftText(t.s.TIMETEST, t.s.NTMR1));
  if (t.s.NTMR1 >= t.s.TIMETEST)
    ENDTEMA(t, 2);
  else
    t.ctl("TmrTst").start();
}

void TIMERQ(TestingWindow& t) {
  t.ctl("TmrQ").stop();
  if (!t.s.LTEMA || !t.questionOpen) return;
  dbf::Table* q = t.questions();
  tickQuestionTimer(*q);
  t.ctl("lblTQ").setCaption(text::zeroPad(static_cast<long long>(q->getNumber(qfield::TIMER_Q)), 3));
  t.ctl("TmrQ").start();
}

void fillRunFromQuestions(TestingWindow& t) {
  t.run.questions.clear();
  dbf::Table* q = t.questions();
  if (!q) return;
  uint32_t keep = q->recno();
  for (q->top(); !q->eof(); q->skip()) {
    t.run.questions.push_back(resultsRow(readQuestion(*q)));
  }
  q->go(keep);
}

void ENDTEMA(TestingWindow& t, int kind) {
  if (!t.s.LTEMA || t.ending) return;
  const std::string person = comboText(t, "cboFio");
  const std::string title = text::trimAll(t.ctl("lblTema").get("caption"));
  if (kind == 1 && !t.s.LALLQUE) {
    if (ask(t, "Вы хотите прервать тестирование ?"_s, "Да"_s, "Нет"_s) != 1) return;
    // the time limit may have ended the run while the question was open
    if (!t.s.LTEMA || t.ending) return;
  }
  t.ending = true;
  gui::processEvents();
  t.s.TIME2 = timeOfDay();
  t.ctl("TmrTst").stop();
  OTED(t, false);
  if (gui::Window* plan = gui::findWindow("WinPlan")) plan->close(0);
  if (kind == 2) tell(t, "Ваше время вышло !"_s);

  dbf::Table* q = t.questions();
  const RunCounts counts = countRun(*q);
  const RunEnd end = finishRun(t.s, counts, title, person);
  const frame::Settings set = t.settings();
  t.run.endTime = t.s.TIME2;
  t.run.open = counts.unanswered;
  t.run.wrong = counts.wrong;
  t.run.right = counts.right;
  t.run.settings = runSettings(set);
  if (!results::ENDTEST1(t.results, t.run, kind, end.points, end.grade, t.recording()) &&
      t.recording() && t.results.runRecord != 0)
    tell(t, results::endNotWrittenMessage(t.results));
  if (set.P_ISET || set.P_SSET) {
    fillRunFromQuestions(t);
    results::ProtocolPlace place{t.st.PATHDOC, text::today()};
    place.docFolder = sys::diskName(t.st.PATHDOC);
    if (set.P_ISET) {
      auto r = results::PROTOCOLSTD(place, t.run, std::to_string(set.P_INUM), end.grade, end.points);
      if (!r.message.empty()) tell(t, r.message);
    }
    if (set.P_SSET) {
      auto r = results::PROTOCOLTST(place, t.run, std::to_string(set.P_SNUM), end.grade, end.points);
      if (!r.message.empty()) tell(t, r.message);
    }
  }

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
  if (t.has("txtDV")) {
    t.win->remove("txtDV");
    showChoicePositions(t, 9);
  }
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

}  // namespace velmora::testing
