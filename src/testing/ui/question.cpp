// The question cycle: opening a question with the answer control of its
// kind, the choice positions and tiles, judging and recording an answer,
// and the statistics.
#include "platform/gui/sound.h"
#include "platform/gui/window.h"
#include "testing/ui/ui_text.h"
#include "platform/text/strings.h"
#include "platform/web/browser.h"
#include "results/core/results_tables.h"
#include "questions/answer_keys.h"
#include "questions/judge.h"
#include "questions/variants.h"
#include "testing/core/open_question.h"
#include "testing/core/question_record.h"
#include "testing/core/question_table.h"
#include "testing/core/test_content.h"
#include "testing/ui/messages.h"
#include "testing/ui/testing_window.h"

namespace velmora::testing {

using namespace velmora::testing::ui_text;
using namespace velmora::questions;

namespace {

// Copies the three colour components across to the gui colour.
gui::Color col(common::Colour c) { return {c.r, c.g, c.b}; }
const gui::Color kWhite{255, 255, 255};

// Builds the 1 to 9 suffix of the numbered control names.
std::string digit(int k) { return std::to_string(k); }

// txtDV: a text entry of 200 characters or a number entry with a mask.
void typedAnswerBox(TestingWindow& t, gui::TextMode mode, const std::string& mask) {
  // Plain text gets the wide box at x 380, 400 wide, up to 200 characters, in Arial. Number and
  // date modes get a 200-wide box at x 480 with maxLength 0 and a monospace font.
  const bool wide = mode == gui::TextMode::Plain;
  t.win->add({.name = "txtDV", .kind = gui::Kind::TextBox, .x = t.X(wide ? 380 : 480), .y = t.Y(490),
              .width = t.X(wide ? 400 : 200), .height = t.Y(22), .mode = mode, .mask = mask,
              .maxLength = wide ? 200 : 0, .fore = kWhite, .back = col(t.st.ACLR[2]),
              .font = {wide ? "Arial" : "DejaVu Sans Mono", double(t.st.FONT11)}});
}

// The typed answer box of a text, number or date question.
void showTypedAnswerBox(TestingWindow& t, AnswerKind kind, const std::string& key) {
  // Any kind other than Text or Number falls through to the date box.
  if (kind == AnswerKind::Text)
    typedAnswerBox(t, gui::TextMode::Plain, "");
  else if (kind == AnswerKind::Number)
    typedAnswerBox(t, gui::TextMode::Number, numberMaskForKey(key, kQuestionRules));
  else
    typedAnswerBox(t, gui::TextMode::Date, "");
}

// The typed answer box of a values question: a number entry when the drawn
// answer is a number, else a text entry.
void showValuesAnswerBox(TestingWindow& t) {
  // Reads the answer drawn into the session, so drawValuesQuestion must have run first;
  // openSelectedQuestion calls it before building the controls.
  const std::string answer = drawnValuesAnswer(t.s);
  if (valuesAnswerIsNumber(answer))
    typedAnswerBox(t, gui::TextMode::Number, numberMask(answer, kQuestionRules));
  else
    typedAnswerBox(t, gui::TextMode::Plain, "");
}

// The drop-down list of a list question, its first item chosen.
void showAnswerList(TestingWindow& t, const std::string& key) {
  std::vector<std::string> items = drawAnswerList(t.s, key);
  gui::Control& c = t.win->add({.name = "cboSpis", .kind = gui::Kind::ComboBox, .x = t.X(380), .y = t.Y(490),
                                .width = t.X(400), .height = t.Y(24), .items = items, .fore = kWhite,
                                .back = col(t.st.ACLR[2]), .font = {"Arial", double(t.st.FONT10)}});
  // Item 1 is chosen only when the drawn list has items.
  if (!items.empty()) c.setNumber(1);
}

// The clickable tiles of an order or matching question, one per key digit.
void showAnswerTiles(TestingWindow& t, AnswerKind kind, const std::string& key) {
  // n is the trimmed key length and sets how many tiles are live; max is the key's largest digit
  // and bounds the matching letters.
  const std::string k = text::trimAll(key);
  const int n = static_cast<int>(k.size());
  const int max = largestKeyDigit(k);
  const bool order = kind == AnswerKind::Order;
  TestingWindow* tp = &t;
  // All nine tiles are always added. Tiles past n have blank captions and are disabled. Example:
  // key "312" as an order gives live tiles "1", "2", "3" and six blank ones.
  for (int i = 1; i <= 9; ++i) {
    const std::string name = "lblAn" + digit(i);
    std::string caption = i > n ? "" : order ? digit(i) : matchingCaption(i, 1);
    gui::Control& tile = t.win->add(
        {.name = name, .kind = gui::Kind::Label, .x = t.X(380 + 45 * (i - 1)), .y = t.Y(490), .width = t.X(40),
         .height = t.Y(25), .caption = caption, .fore = col(t.st.ACLR[0]), .back = col(t.st.ACLR[2]),
         .align = gui::Align::Center,
         .font = {order ? "Arial" : "Symbol", double(order ? t.st.FONT12 : t.st.FONT11), true},
         .enabled = i <= n});
    tile.setCursor(gui::Cursor::Hand);
    // The handler captures the window pointer and the tile name by value, and looks the control up
    // on each click. It reads the caption as a number and shows nextOrderNumber of it within 1..n.
    if (order)
      tile.events().click = [tp, name, n] {
        gui::Control& c = tp->ctl(name);
        c.setCaption(digit(nextOrderNumber(static_cast<int>(text::toNumber(c.get("caption"))), n)));
      };
    else
      tile.events().click = [tp, name, max] { cycleMatchingTile(*tp, name, max); };
  }
}

// ABUTOT holds one '0' or '1' per choice position, position k at index k - 1.
bool anyTicked(const TestingSession& s) { return s.ABUTOT.find('1') != std::string::npos; }

// DIRRECTAN: shows the typed answer box of a text, number or date question.
[[maybe_unused]] void DIRRECTAN(TestingWindow& t, AnswerKind kind, const std::string& key) { showTypedAnswerBox(t, kind, key); }
// ZANSW: shows the typed answer box of a values question.
[[maybe_unused]] void ZANSW(TestingWindow& t) { showValuesAnswerBox(t); }
// VIBSPISKBOX: shows the drop-down list of a list question.
[[maybe_unused]] void VIBSPISKBOX(TestingWindow& t, const std::string& key) { showAnswerList(t, key); }
// RIANSW: shows the answer tiles of an order or matching question.
[[maybe_unused]] void RIANSW(TestingWindow& t, AnswerKind kind, const std::string& key) { showAnswerTiles(t, kind, key); }

}  // namespace

// Writes the HTML and processes events, up to 100 times, until the browser reports a non-empty
// body. Returns false when there is no browser or the body never takes, so an empty html always
// returns false.
bool setPageBody(TestingWindow& t, const std::string& html) {
  if (!t.browser) return false;
  for (int i = 0; i < 100; ++i) {
    t.browser->setBodyInnerHtml(html);
    gui::processEvents();
    auto back = t.browser->bodyInnerHtml();
    if (back && !back->empty()) return true;
  }
  return false;
}

// Gives "" when there is no browser or the text is unavailable.
std::string pageText(TestingWindow& t) {
  if (!t.browser) return "";
  return t.browser->bodyInnerText().value_or("");
}

// Removes every control that any answer kind may add, whichever kind was shown before.
void removeAnswerControls(TestingWindow& t) {
  t.win->remove("txtDV");
  t.win->remove("cboSpis");
  for (int k = 1; k <= 9; ++k) t.win->remove("lblAn" + digit(k));
}

// Passing -1 hides all nine buttons and labels. Passing 0 to 9 shows all nine buttons and only the
// first `labels` labels. Example: 4 shows labels 1 to 4.
void showChoicePositions(TestingWindow& t, int labels) {
  for (int k = 1; k <= 9; ++k) {
    t.ctl("BOt" + digit(k)).setVisible(labels >= 0);
    t.ctl("LOt" + digit(k)).setVisible(k <= labels);
  }
}

void toggleChoicePosition(TestingWindow& t, const std::string& name) {
  // The position comes from the name's last character, so any name not ending in 1 to 9 is
  // ignored.
  const int k = name.back() - '0';
  if (k < 1 || k > 9) return;
  char& pos = t.s.ABUTOT[static_cast<std::size_t>(k - 1)];
  // Flips the stored state, then repaints the button picture and the label colour (dark red when
  // ticked, white when not) to match it.
  pos = pos == '1' ? '0' : '1';
  t.ctl("BOt" + digit(k)).setPicture(pos == '1' ? "OT_1" : "OT_0");
  gui::processEvents();
  t.ctl("LOt" + digit(k)).setColors(pos == '1' ? gui::Color{128, 0, 0} : kWhite, std::nullopt);
}

// Repaints only the ticked positions, then resets all nine to '0'.
void clearChoicePositions(TestingWindow& t) {
  for (int k = 1; k <= 9; ++k) {
    if (t.s.ABUTOT[static_cast<std::size_t>(k - 1)] != '1') continue;
    t.ctl("BOt" + digit(k)).setPicture("OT_0");
    gui::processEvents();
    t.ctl("LOt" + digit(k)).setColors(kWhite, std::nullopt);
  }
  t.s.ABUTOT = "000000000";
}

void cycleMatchingTile(TestingWindow& t, const std::string& tile, int max) {
  gui::Control& c = t.ctl(tile);
  c.setCaption(nextMatchingCaption(c.get("caption"), max));
  gui::processEvents();
}

void setQuestionOpen(TestingWindow& t, bool open) {
  // Does nothing outside a run. Opening or closing always clears ticks, the plan label, the sound,
  // the question timer, both media buttons and the plan marker. Only closing blanks the question
  // caption and the page.
  if (!t.s.LTEMA) return;
  if (anyTicked(t.s)) clearChoicePositions(t);
  t.win->remove("lblPla");
  gui::stopSound();
  t.ctl("OtR").setEnabled(open);
  if (!open) {
    t.ctl("lblNQ").setCaption("");
    // Clears the page with "&nbsp;" rather than "", because setPageBody counts only a non-empty
    // body as set.
    setPageBody(t, "&nbsp;");
  }
  t.ctl("TmrQ").stop();
  t.ctl("twinSound").setEnabled(false);
  t.ctl("twinPlan").setEnabled(false);
  t.s.ARCZONA = PlanMarker{};
  t.questionOpen = open;
}

void openSelectedQuestion(TestingWindow& t) {
  // Ignored outside a run and while a run is ending.
  if (!t.s.LTEMA || t.ending) return;
  dbf::Table* q = t.questions();
  const int row = t.ctl("Grid1").number();
  // Grid rows are 1-based indexes into listRows. An out-of-range row keeps the current record.
  if (row >= 1 && row <= static_cast<int>(t.listRows.size()))
    q->go(t.listRows[static_cast<std::size_t>(row - 1)].recno);
  const frame::Settings set = t.settings();
  if (!canOpenQuestion(*q, set.Q_REP)) {
    tell(t, "На этот вопрос все попытки выбраны !"_s);
    return;
  }
  const QuestionRecord question = readQuestion(*q);
  std::string html = questionHtml(t.s.TEXTTEST, question.number);
  // An empty question text stops with a message and opens nothing.
  if (html.empty()) {
    stopBox(t, "Текст вопроса поврежден"_s);
    return;
  }
  if (!t.s.LTEMA) return;
  const std::string key = text::trimAll(question.key);
  const AnswerKind kind = kindOf(question.type);
  // Build order matters. With both "<PRE>" and a hint, the hint prefix ends up before "<PRE>". The
  // hint is added only when Q_HINT is on and the text contains its marker word.
  t.s.TEXTQUE = html;
  if (t.s.LPRE) t.s.TEXTQUE = "<PRE>" + t.s.TEXTQUE;
  if (kind == AnswerKind::Values) drawValuesQuestion(t.s, key);
  if (set.Q_HINT && t.s.TEXTQUE.find("Подсказка"_s) != std::string::npos)
    t.s.TEXTQUE = t.st.CBUTHINT + t.s.TEXTQUE;
  setPageBody(t, t.s.TEXTQUE);
  // With Q_REP 0 the list is locked while a question is open. submitAnswer and endTestRun unlock
  // it.
  if (set.Q_REP == 0) t.ctl("Grid1").setEnabled(false);
  // setQuestionOpen resets the timer and the sound and plan buttons, so it runs before they are
  // enabled below. The old answer controls are removed before the new ones are added.
  setQuestionOpen(t, true);
  removeAnswerControls(t);
  if (!text::trimAll(question.sound).empty()) t.ctl("twinSound").setEnabled(true);
  if (!text::trimAll(question.plan).empty()) t.ctl("twinPlan").setEnabled(true);
  if (kind == AnswerKind::Choice) {
    // A choice question shows buttons and as many labels as the key has positions; every other
    // kind hides them with -1.
    showChoicePositions(t, keyPositions(key));
  } else {
    showChoicePositions(t, -1);
    switch (kind) {
      case AnswerKind::Text:
      case AnswerKind::Number:
      case AnswerKind::Date: showTypedAnswerBox(t, kind, key); break;
      case AnswerKind::Order:
      case AnswerKind::Matching: showAnswerTiles(t, kind, key); break;
      case AnswerKind::List: showAnswerList(t, key); break;
      case AnswerKind::Values: showValuesAnswerBox(t); break;
      case AnswerKind::Plan:
        t.win->add({.name = "lblPla", .kind = gui::Kind::Label, .x = t.X(380), .y = t.Y(490), .width = t.X(400),
                    .height = t.Y(27), .caption = "Установка маркера на плане"_s, .fore = gui::Color{0, 0, 0},
                    .back = col(t.st.ACLR[1]), .align = gui::Align::Center,
                    .font = {"Arial", double(t.st.FONT11), true}});
        break;
      default: break;
    }
  }
  // The question timer starts only after the controls exist, since setQuestionOpen stopped it.
  t.ctl("TmrQ").start();
  // Puts focus and the caret at the start of any typed box.
  if (t.has("txtDV")) {
    t.ctl("txtDV").setFocus();
    t.ctl("txtDV").set("caret", "0");
  }
  t.ctl("lblNQ").setCaption(text::trimAll(question.caption));
}

namespace {

// Collects from whichever controls exist. The date is set only when the text parses and is valid,
// and tile captions are gathered in tile order 1 to 9.
AnswerEntry readEntry(TestingWindow& t) {
  AnswerEntry e;
  if (t.has("txtDV")) {
    const std::string v = t.ctl("txtDV").value();
    e.text = v;
    e.number = enteredNumber(v);
    if (auto d = text::parseDate(v); d && text::isValidDate(*d)) e.date = *d;
  }
  for (int k = 1; k <= 9; ++k)
    if (t.has("lblAn" + digit(k))) e.tileCaptions.push_back(t.ctl("lblAn" + digit(k)).get("caption"));
  if (t.has("cboSpis")) {
    e.listPosition = t.ctl("cboSpis").number();
    e.listItem = text::trimAll(t.ctl("cboSpis").get("text"));
  }
  return e;
}

}  // namespace

void submitAnswer(TestingWindow& t) {
  // Ignored outside a run, with no question open, or while ending.
  if (!t.s.LTEMA || !t.questionOpen || t.ending) return;
  dbf::Table* q = t.questions();
  // The question text is read from the page before judging and recording.
  const std::string questionText = recordedQuestionText(pageText(t), kQuestionRules);
  const QuestionRecord question = readQuestion(*q);
  const Verdict v = testing::judgeAnswer(t.s, question.type, question.key, readEntry(t));
  // A refusal records nothing; the question stays open and focus returns to the typed box.
  if (v.refusal != Refusal::None) {
    tell(t, refusalMessage(v.refusal, questionTexts()));
    if (t.s.LTEMA && t.has("txtDV")) t.ctl("txtDV").setFocus();
    return;
  }
  // the time limit may have ended the run while the box was open
  if (!t.s.LTEMA || !t.questionOpen) return;
  // Records before notifying the results sink, which reads the record again so it sees the stored
  // answer.
  recordAnswer(*q, v, questionText);
  const frame::Settings set = t.settings();
  if (set.Q_REP == 0) t.ctl("Grid1").setEnabled(true);
  t.ctl("TmrQ").stop();
  t.resultsSink->questionAnswered(resultsRow(readQuestion(*q)));
  refreshQuestionList(t);
  setQuestionOpen(t, false);
  // A false result from the statistics ends the run as fully answered.
  if (!showStatistics(t)) {
    endTestRun(t, EndKind::AllAnswered);
    return;
  }
  // Rechecked because the statistics box may have ended the run.
  if (!t.s.LTEMA) return;
  // With Q_AUTO on, moves to and opens the first unanswered record; 0 means none is left.
  if (t.settings().Q_AUTO) {
    const uint32_t next = firstUnanswered(*q);
    if (next == 0) return;
    selectListRecord(t, next);
    openSelectedQuestion(t);
  }
}

bool showStatistics(TestingWindow& t) {
  const frame::Settings set = t.settings();
  const Statistics st = computeStatistics(t.s, *t.questions(), set.Q_REP);
  // Bars are drawn only with T_STAT on and at least one question, which also keeps the division
  // below away from zero.
  if (set.T_STAT && t.s.KOLQUETEST > 0) {
    // Pixels per question are the bar width minus 4, divided by the question count. Example: width
    // 404 and 20 questions give 20 pixels, so 7 right answers draw 140.
    const double unit = (text::toNumber(t.ctl("imgPR").get("width")) - 4) / t.s.KOLQUETEST;
    const std::pair<const char*, int> bars[] = {{"progQwRF", st.right}, {"progQwNF", st.wrong}, {"progQwOF", st.left}};
    for (auto [bar, count] : bars) t.ctl(bar).set("width", std::to_string(static_cast<int>(count * unit)));
    t.ctl("lblQwR").setCaption(statisticsCaption("Верно   "_s, st.right, t.s.KOLQUETEST));
    t.ctl("lblQwN").setCaption(statisticsCaption("Неверно "_s, st.wrong, t.s.KOLQUETEST));
    t.ctl("lblQwO").setCaption(statisticsCaption("Осталось"_s, st.left, t.s.KOLQUETEST));
  }
  // The run continues when more attempts remain and the first button is chosen. It ends when the
  // second button is chosen or all answers are given with none left.
  switch (st.state) {
    case RunState::GoesOn: return true;
    case RunState::AllAnsweredMore:
      return ask(t, "На все вопросы даны ответы"_s + "\r\n" + "Есть еще попытки"_s, "Ввод ответа"_s,
                 "Стоп тест"_s) == 1;
    case RunState::AllAnswered: tell(t, "На все вопросы даны ответы"_s); return false;
  }
  return true;
}

// CLICKBUTOT: ticks or unticks the choice position of the button `name`.
void CLICKBUTOT(TestingWindow& t, const std::string& name) { toggleChoicePosition(t, name); }
// RESETBUTOT: unticks every choice position.
void RESETBUTOT(TestingWindow& t) { clearChoicePositions(t); }
// CHANGEAN: moves a matching tile on to its next letter.
void CHANGEAN(TestingWindow& t, const std::string& tile, int max) { cycleMatchingTile(t, tile, max); }
// OTED: opens the answer controls of a question, or closes and clears them.
void OTED(TestingWindow& t, bool open) { setQuestionOpen(t, open); }
// CLICKBIL: opens the question chosen in the list.
void CLICKBIL(TestingWindow& t) { openSelectedQuestion(t); }
// OTREADY: judges and records the answer given to the open question.
void OTREADY(TestingWindow& t) { submitAnswer(t); }
// STATIS: updates the statistics bars and says whether the run goes on.
bool STATIS(TestingWindow& t) { return showStatistics(t); }

}  // namespace velmora::testing
