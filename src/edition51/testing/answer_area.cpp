#include "edition51/testing/answer_area.h"

#include "platform/gui/window.h"
#include "platform/text/strings.h"
#include "core/questions/answer_keys.h"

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

// Zero in the shape of a number mask: "0", or "0.0" for the mask 99.9.
std::string zeroInMask(const std::string& mask) {
  const std::size_t dot = mask.find('.');
  return dot == std::string::npos ? "0" : "0." + std::string(mask.size() - dot - 1, '0');
}

// The typed answer box at the place of the first choice position: a text of
// 200 characters starting blank, a number in the key's shape starting at 0,
// or a date starting empty.
void addTypedAnswerBox(ClassicTester& t, const testing::ShownQuestion& q) {
  const bool date = q.kind == AnswerKind::Date;
  const gui::TextMode mode = date ? gui::TextMode::Date : q.numberEntry ? gui::TextMode::Number : gui::TextMode::Plain;
  const bool plain = mode == gui::TextMode::Plain;
  t.win->add({.name = "txtDV", .kind = gui::Kind::TextBox, .x = t.X(375), .y = t.Y(482), .width = t.X(400),
              .height = t.Y(27), .caption = mode == gui::TextMode::Number ? zeroInMask(q.numberMask) : "",
              .mode = mode, .mask = q.numberEntry ? q.numberMask : "",
              .maxLength = plain ? 200 : 0,
              // a number's 0 is selected as the box gets the focus, so the
              // first digit typed replaces it
              .selectOnFocus = mode == gui::TextMode::Number, .fore = kBlack, .back = col(t.st.colours[0]),
              .font = {plain ? "Arial" : "Courier", double(t.st.font12), true}});
}

// The tiles of an order (R) or matching (I) question, the first n
// active (n the key's length), each cycling up to the key's largest digit
// (matching) or to n (order).
void addAnswerTiles(ClassicTester& t, AnswerKind kind, const std::string& aTrue) {
  const std::string key = text::trimAll(aTrue);
  const int n = static_cast<int>(key.size());
  const int max = questions::largestKeyDigit(key);
  const bool order = kind == AnswerKind::Order;
  ClassicTester* tp = &t;
  for (int k = 1; k <= 9; ++k) {
    const std::string name = "lblAn" + digit(k);
    const std::string caption = k > n ? "" : order ? digit(k) : questions::matchingCaption(k, 1);
    gui::Control& tile = t.win->add(
        {.name = name, .kind = gui::Kind::Label, .x = t.X(375 + 45 * (k - 1)), .y = t.Y(482), .width = t.X(40),
         .height = t.Y(27), .caption = caption, .fore = kWhite, .back = col(t.st.colours[2]),
         .align = gui::Align::Center,
         .font = {order ? "Arial" : "Symbol", double(order ? t.st.font14 : t.st.font12), true}, .enabled = k <= n,
         .sunken = true});
    tile.setCursor(gui::Cursor::Hand);
    if (order)
      tile.events().click = [tp, name, n] {
        gui::Control& c = tp->ctl(name);
        c.setCaption(digit(questions::nextOrderNumber(static_cast<int>(text::toNumber(c.caption())), n)));
      };
    else
      tile.events().click = [tp, name, max] {
        gui::Control& c = tp->ctl(name);
        c.setCaption(questions::nextMatchingCaption(c.caption(), max));
        gui::processEvents();
      };
  }
}

// The caption standing in for a plan question's control.
void showPlanCaption(ClassicTester& t, const std::string& caption) {
  t.win->add({.name = "lblPla", .kind = gui::Kind::Label, .x = t.X(375), .y = t.Y(482), .width = t.X(400),
              .height = t.Y(27), .caption = caption, .fore = kBlack, .back = col(t.st.colours[1]),
              .align = gui::Align::Center, .font = {"Arial", double(t.st.font11), true}});
}

}  // namespace

void showChoicePositions(ClassicTester& t, int labels) {
  for (int k = 1; k <= 9; ++k) {
    t.ctl("BOt" + digit(k)).setVisible(labels >= 0);
    t.ctl("LOt" + digit(k)).setVisible(k <= labels);
  }
}

void toggleChoicePosition(ClassicTester& t, const std::string& name) {
  const int k = name.empty() ? 0 : name.back() - '0';
  if (k < 1 || k > 9 || !t.ctl(name).visible()) return;
  const std::size_t at = static_cast<std::size_t>(k - 1);
  if (at >= t.s.choiceMarks.size()) return;
  t.s.choiceMarks[at] = t.s.choiceMarks[at] == '1' ? '0' : '1';
  t.ctl("BOt" + digit(k)).setPicture(t.s.choiceMarks[at] == '1' ? "OT_1" : "OT_0");
  gui::processEvents();
  // The loop may have ended the run (its answer area reset) or left the
  // window: the mark is read again.
  if (!t.win || at >= t.s.choiceMarks.size()) return;
  t.ctl("LOt" + digit(k)).setColors(t.s.choiceMarks[at] == '1' ? kBlack : kWhite, std::nullopt);
}

void clearTickedPositions(ClassicTester& t, const std::string& ticks) {
  for (int k = 1; k <= 9 && static_cast<std::size_t>(k) <= ticks.size(); ++k) {
    if (ticks[static_cast<std::size_t>(k - 1)] != '1') continue;
    t.ctl("BOt" + digit(k)).setPicture("OT_0");
    gui::processEvents();
    t.ctl("LOt" + digit(k)).setColors(kWhite, std::nullopt);
  }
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
