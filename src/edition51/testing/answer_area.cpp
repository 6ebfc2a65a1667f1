#include "edition51/testing/answer_area.h"

#include "platform/gui/window.h"
#include "platform/text/strings.h"
#include "core/questions/answer_keys.h"
#include "core/testing/ui/choice_tiles.h"

namespace velmora::edition51 {

using questions::AnswerKind;

namespace {

const gui::Color kWhite{255, 255, 255}, kBlack{0, 0, 0};

gui::Color col(common::Colour c) { return {c.r, c.g, c.b}; }
std::string digit(int k) { return std::to_string(k); }
bool has(const ClassicTester& t, const std::string& name) { return t.win && t.win->control(name) != nullptr; }

void removeAnswerControls(ClassicTester& t) {
  t.win->remove("txtDV");
  for (int k = 1; k <= 9; ++k) t.win->remove("lblAn" + digit(k));
}

// The typed answer box at the place of the first choice position: a text of
// 200 characters starting blank, a number in the key's shape starting at 0,
// or a date starting empty.
void addTypedAnswerBox(ClassicTester& t, const testing::ShownQuestion& q) {
  const bool date = q.kind == AnswerKind::Date;
  const gui::TextMode mode = date ? gui::TextMode::Date : q.numberEntry ? gui::TextMode::Number : gui::TextMode::Plain;
  const bool plain = mode == gui::TextMode::Plain;
  t.win->add({.name = "txtDV", .kind = gui::Kind::TextBox, .x = t.X(375), .y = t.Y(482), .width = t.X(400),
              .height = t.Y(27), .caption = mode == gui::TextMode::Number ? questions::zeroInMask(q.numberMask) : "",
              .mode = mode, .mask = q.numberEntry ? q.numberMask : "",
              .maxLength = plain ? 200 : 0,
              // a number's 0 is selected as the box gets the focus, so the
              // first digit typed replaces it
              .selectOnFocus = mode == gui::TextMode::Number, .fore = kBlack, .back = col(t.st.colours[0]),
              .font = {plain ? "Arial" : "Courier", double(t.st.font12), true}});
}

// The tiles of an order (R) or matching (I) question, sunken, in white.
void addAnswerTiles(ClassicTester& t, AnswerKind kind, const std::string& aTrue) {
  testing::showAnswerTiles(*t.win, kind, aTrue,
                           {.left = [&t](int k) { return t.X(375 + 45 * (k - 1)); }, .y = t.Y(482),
                            .width = t.X(40), .height = t.Y(27), .fore = kWhite, .back = col(t.st.colours[2]),
                            .orderSize = double(t.st.font14), .matchingSize = double(t.st.font12), .sunken = true});
}

// The caption standing in for a plan question's control.
void showPlanCaption(ClassicTester& t, const std::string& caption) {
  t.win->add({.name = "lblPla", .kind = gui::Kind::Label, .x = t.X(375), .y = t.Y(482), .width = t.X(400),
              .height = t.Y(27), .caption = caption, .fore = kBlack, .back = col(t.st.colours[1]),
              .align = gui::Align::Center, .font = {"Arial", double(t.st.font11), true}});
}

}  // namespace

void showChoicePositions(ClassicTester& t, int labels) { testing::showChoicePositions(*t.win, labels); }

void toggleChoicePosition(ClassicTester& t, const std::string& name) {
  testing::toggleChoicePosition(t.win, t.s.choiceMarks, name, kBlack, kWhite);
}

void clearTickedPositions(ClassicTester& t, const std::string& ticks) {
  testing::clearTickedPositions(*t.win, ticks, kWhite);
}

void showAnswerControls(ClassicTester& t, const testing::ShownQuestion& q) {
  removeAnswerControls(t);
  if (q.sound) t.ctl("twinSound").setEnabled(true);
  if (q.plan) t.ctl("twinPlan").setEnabled(true);
  if (q.kind == AnswerKind::Choice) {
    showChoicePositions(t, q.positions);
    return;
  }
  showChoicePositions(t, -1);
  switch (q.kind) {
    case AnswerKind::Text:
    case AnswerKind::Number:
    case AnswerKind::Date: addTypedAnswerBox(t, q); break;
    case AnswerKind::Order:
    case AnswerKind::Matching: addAnswerTiles(t, q.kind, q.key); break;
    case AnswerKind::Plan: showPlanCaption(t, q.planCaption); break;
    default: break;  // F: no control, every answer is refused
  }
}

void focusTypedAnswer(ClassicTester& t) {
  if (!has(t, "txtDV")) return;
  // The caret first: a number box selects its value as it gets the focus.
  t.ctl("txtDV").setCaret(0);
  t.ctl("txtDV").setFocus();
}

questions::AnswerEntry readAnswerEntry(ClassicTester& t) {
  questions::AnswerEntry e;
  if (has(t, "txtDV")) {
    const std::string v = t.ctl("txtDV").value();
    e.text = v;
    e.number = questions::enteredNumber(v);
    if (auto d = text::parseDate(v); d && text::isValidDate(*d)) e.date = *d;
  }
  for (int k = 1; k <= 9; ++k)
    if (has(t, "lblAn" + digit(k))) e.tileCaptions.push_back(t.ctl("lblAn" + digit(k)).caption());
  return e;
}

}  // namespace velmora::edition51
