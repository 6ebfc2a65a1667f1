// The question cycle: opening a question with the answer control of its
// kind, the choice positions and tiles, judging and recording an answer,
// and the statistics.
#include "platform/gui/sound.h"
#include "platform/gui/window.h"
#include "platform/text/literal.h"
#include "platform/text/strings.h"
#include "platform/web/browser.h"
#include "edition61/results/results_tables.h"
#include "core/questions/answer_keys.h"
#include "core/questions/judge.h"
#include "core/questions/variants.h"
#include "core/testing/open_question.h"
#include "core/testing/question_record.h"
#include "core/testing/question_table.h"
#include "core/testing/run_controller.h"
#include "core/testing/test_content.h"
#include "core/testing/ui/choice_tiles.h"
#include "edition61/testing/ui/messages.h"
#include "edition61/testing/ui/testing_window.h"

namespace velmora::edition61 {

using testing::RunText;
using testing::RunTexts;
using testing::ShownQuestion;
using testing::Statistics;
using testing::statisticsCaption;

using namespace velmora::text::literals;
using namespace velmora::questions;

namespace {

gui::Color col(common::Colour c) { return {c.r, c.g, c.b}; }
const gui::Color kWhite{255, 255, 255};

std::string digit(int k) { return std::to_string(k); }

// txtDV: a text entry of 200 characters starting blank, a date entry
// starting empty, or a number entry with a mask starting at 0, selected as
// the box gets the focus so that the first digit typed replaces it.
void typedAnswerBox(TestingWindow& t, gui::TextMode mode, const std::string& mask) {
  const bool wide = mode == gui::TextMode::Plain, number = mode == gui::TextMode::Number;
  t.win->add({.name = "txtDV", .kind = gui::Kind::TextBox, .x = t.X(wide ? 380 : 480), .y = t.Y(490),
              .width = t.X(wide ? 400 : 200), .height = t.Y(22), .caption = number ? zeroInMask(mask) : "",
              .mode = mode, .mask = mask, .maxLength = wide ? 200 : 0, .selectOnFocus = number, .fore = kWhite,
              .back = col(t.st.colours[2]), .font = {wide ? "Arial" : "DejaVu Sans Mono", double(t.st.font11)}});
}

// The typed answer box of a text, number, date or values question: a number
// entry with the question's mask, a date entry or a text entry.
void showTypedAnswerBox(TestingWindow& t, const ShownQuestion& q) {
  if (q.kind == AnswerKind::Date)
    typedAnswerBox(t, gui::TextMode::Date, "");
  else if (q.numberEntry)
    typedAnswerBox(t, gui::TextMode::Number, q.numberMask);
  else
    typedAnswerBox(t, gui::TextMode::Plain, "");
}

// The drop-down list of a list question, its first item chosen.
void showAnswerList(TestingWindow& t, const std::vector<std::string>& items) {
  gui::Control& c = t.win->add({.name = "cboSpis", .kind = gui::Kind::ComboBox, .x = t.X(380), .y = t.Y(490),
                                .width = t.X(400), .height = t.Y(24), .items = items, .fore = kWhite,
                                .back = col(t.st.colours[2]), .font = {"Arial", double(t.st.font10)}});
  if (!items.empty()) c.setNumber(1);
}

// The clickable tiles of an order or matching question, one per key digit.
void showAnswerTiles(TestingWindow& t, AnswerKind kind, const std::string& key) {
  testing::showAnswerTiles(*t.win, kind, key,
                           {.left = [&t](int k) { return t.X(380 + 45 * (k - 1)); }, .y = t.Y(490),
                            .width = t.X(40), .height = t.Y(25), .fore = col(t.st.colours[0]),
                            .back = col(t.st.colours[2]), .orderSize = double(t.st.font12), .matchingSize = double(t.st.font11)});
}

// The caption standing in for a plan question's control.
void showPlanCaption(TestingWindow& t, const std::string& caption) {
  t.win->add({.name = "lblPla", .kind = gui::Kind::Label, .x = t.X(380), .y = t.Y(490), .width = t.X(400),
              .height = t.Y(27), .caption = caption, .fore = gui::Color{0, 0, 0}, .back = col(t.st.colours[1]),
              .align = gui::Align::Center, .font = {"Arial", double(t.st.font11), true}});
}

// DIRRECTAN: shows the typed answer box of a text, number, date or values question.
[[maybe_unused]] void DIRRECTAN(TestingWindow& t, const ShownQuestion& q) { showTypedAnswerBox(t, q); }
// VIBSPISKBOX: shows the drop-down list of a list question.
[[maybe_unused]] void VIBSPISKBOX(TestingWindow& t, const std::vector<std::string>& items) { showAnswerList(t, items); }
// RIANSW: shows the answer tiles of an order or matching question.
[[maybe_unused]] void RIANSW(TestingWindow& t, AnswerKind kind, const std::string& key) { showAnswerTiles(t, kind, key); }

}  // namespace

bool setPageBody(TestingWindow& t, const std::string& html) {
  for (int i = 0; i < 100; ++i) {
    // The event loop runs between the tries: the window may have been left
    // meanwhile (Alt+X once the run has ended), so the page view is looked
    // up again each time.
    if (!t.browser) return false;
    t.browser->setBodyInnerHtml(html);
    gui::processEvents();
    if (!t.browser) return false;
    auto back = t.browser->bodyInnerHtml();
    if (back && !back->empty()) return true;
  }
  return false;
}

std::string pageText(TestingWindow& t) {
  if (!t.browser) return "";
  return t.browser->bodyInnerText().value_or("");
}

void removeAnswerControls(TestingWindow& t) {
  t.win->remove("txtDV");
  t.win->remove("cboSpis");
  for (int k = 1; k <= 9; ++k) t.win->remove("lblAn" + digit(k));
}

void showChoicePositions(TestingWindow& t, int labels) { testing::showChoicePositions(*t.win, labels); }

void toggleChoicePosition(TestingWindow& t, const std::string& name) {
  testing::toggleChoicePosition(t.win, t.s.choiceMarks, name, gui::Color{128, 0, 0}, kWhite);
}

void clearChoicePositions(TestingWindow& t) {
  clearChoicePictures(t, t.s.choiceMarks);
  t.s.choiceMarks = "000000000";
}

void clearChoicePictures(TestingWindow& t, const std::string& ticks) {
  testing::clearTickedPositions(*t.win, ticks, kWhite);
}

void cycleMatchingTile(TestingWindow& t, const std::string& tile, int max) {
  testing::cycleMatchingTile(*t.win, tile, max);
}

void setQuestionOpen(TestingWindow& t, bool open) { t.runner->setQuestionOpen(open); }

void showAnswerAreaReset(TestingWindow& t, bool open, const std::string& ticks, bool pageFollows) {
  clearChoicePictures(t, ticks);
  t.win->remove("lblPla");
  gui::stopSound();
  t.ctl("OtR").setEnabled(open);
  if (!open) {
    t.ctl("lblNQ").setCaption("");
    if (!pageFollows && !t.descriptionComing) setPageBody(t, "&nbsp;");
  }
  t.ctl("twinSound").setEnabled(false);
  t.ctl("twinPlan").setEnabled(false);
}

void openSelectedQuestion(TestingWindow& t) {
  if (!t.s.running || t.runner->ending()) return;
  dbf::Table* q = t.questions();
  const int row = t.ctl("Grid1").number();
  if (row >= 1 && row <= static_cast<int>(t.listRows.size()))
    q->go(t.listRows[static_cast<std::size_t>(row - 1)].recno);
  t.runner->openQuestion();
}

void showAnswerControls(TestingWindow& t, const ShownQuestion& q) {
  removeAnswerControls(t);
  if (q.sound) t.ctl("twinSound").setEnabled(true);
  if (q.plan) t.ctl("twinPlan").setEnabled(true);
  if (q.kind == AnswerKind::Choice) {
    showChoicePositions(t, q.positions);
  } else {
    showChoicePositions(t, -1);
    switch (q.kind) {
      case AnswerKind::Text:
      case AnswerKind::Number:
      case AnswerKind::Date:
      case AnswerKind::Values: showTypedAnswerBox(t, q); break;
      case AnswerKind::Order:
      case AnswerKind::Matching: showAnswerTiles(t, q.kind, q.key); break;
      case AnswerKind::List: showAnswerList(t, q.listItems); break;
      case AnswerKind::Plan: showPlanCaption(t, q.planCaption); break;
      default: break;
    }
  }
  if (t.has("txtDV")) {
    // The caret first: a number box selects its value as it gets the focus.
    t.ctl("txtDV").setCaret(0);
    t.ctl("txtDV").setFocus();
  }
  t.ctl("lblNQ").setCaption(q.caption);
}

namespace {

AnswerEntry readEntry(TestingWindow& t) {
  AnswerEntry e;
  if (t.has("txtDV")) {
    const std::string v = t.ctl("txtDV").value();
    e.text = v;
    e.number = enteredNumber(v);
    if (auto d = text::parseDate(v); d && text::isValidDate(*d)) e.date = *d;
  }
  for (int k = 1; k <= 9; ++k)
    if (t.has("lblAn" + digit(k))) e.tileCaptions.push_back(t.ctl("lblAn" + digit(k)).caption());
  if (t.has("cboSpis")) {
    e.listPosition = t.ctl("cboSpis").number();
    e.listItem = text::trimAll(t.ctl("cboSpis").text());
  }
  return e;
}

}  // namespace

void submitAnswer(TestingWindow& t) {
  if (!t.s.running || !t.runner->questionOpen() || t.runner->ending()) return;
  t.runner->answer(readEntry(t), pageText(t));
}

bool showStatistics(TestingWindow& t) { return t.runner->statistics(); }

void showStatisticsBars(TestingWindow& t, const Statistics& st, int questionCount) {
  const RunTexts& texts = *t.runner->edition().texts;
  const double unit = (t.ctl("imgPR").width() - 4.0) / questionCount;
  const std::pair<const char*, int> bars[] = {{"progQwRF", st.right}, {"progQwNF", st.wrong}, {"progQwOF", st.left}};
  for (auto [bar, count] : bars) t.ctl(bar).resize(static_cast<int>(count * unit), t.ctl(bar).height());
  t.ctl("lblQwR").setCaption(statisticsCaption(texts.text(RunText::BarRight), st.right, questionCount));
  t.ctl("lblQwN").setCaption(statisticsCaption(texts.text(RunText::BarWrong), st.wrong, questionCount));
  t.ctl("lblQwO").setCaption(statisticsCaption(texts.text(RunText::BarLeft), st.left, questionCount));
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

}  // namespace velmora::edition61
