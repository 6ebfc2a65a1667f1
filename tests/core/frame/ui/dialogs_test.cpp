/*
 * Tests for the message boxes (showMessage, MSG2ANIM), the input form INPUTREC and several window
 * helpers. The dialog tests create a TestDriver and register an answer callback for "WinMsg" or
 * "WinEdit" before the call that opens that window. The callback runs while the window is open: it
 * reads control geometry and properties back as strings and presses, types or closes. The test
 * then checks what the callback captured and what the dialog returned. The anonymous-namespace
 * helpers turn the driver's string properties into integers and a comparable Geometry.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>
#include <fstream>

#include "core/common/colour.h"
#include "core/frame/ui/dialogs.h"
#include "core/frame/ui/window_services.h"
#include "platform/dbf/station.h"
#include "platform/gui/application.h"
#include "platform/gui/control_properties.h"
#include "platform/gui/test_driver.h"
#include "platform/text/literal.h"
#include "platform/text/strings.h"
#include "screen_shot.h"

using namespace velmora;
using namespace velmora::frame;
using namespace velmora::text::literals;
using common::CLR_DARK;
using common::CLR_LIGHT;
using common::CLR_MEDIUM;
using common::Colour;
using gui::TestDriver;
using gui::Window;

namespace {

// Turns a string_view, such as a _w literal, into a std::string so it can be compared with
// EXPECT_EQ or placed in a vector of strings.
std::string S(std::string_view s) { return std::string(s); }

// Parses a property read through the driver with std::stoi. A property whose text does not start
// with a number throws, which fails the test rather than yielding a wrong value.
int num(const TestDriver& d, const std::string& window, const std::string& control, const std::string& prop) {
  return std::stoi(d.read(window, control, prop));
}

// A control's rectangle in pixels. The defaulted == lets one EXPECT_EQ compare all four fields at
// once.
struct Geometry {
  int x, y, width, height;
  bool operator==(const Geometry&) const = default;
};
// Prints as "x,y widthxheight", for example "100,339 100x20", so a failed geometry comparison
// shows both rectangles readably.
std::ostream& operator<<(std::ostream& o, const Geometry& g) {
  return o << g.x << "," << g.y << " " << g.width << "x" << g.height;
}

// Reads x, y, width and height through num, so every geometry check parses four separate driver
// properties.
Geometry geometryOf(const TestDriver& d, const std::string& window, const std::string& control) {
  return {num(d, window, control, "x"), num(d, window, control, "y"), num(d, window, control, "width"),
          num(d, window, control, "height")};
}

}  // namespace

// The blank line between the two CRLFs is not counted, so "a\r\n\r\nb" has 2 lines. A trailing
// CRLF adds no line, so the longest line of "ab\r\nabcd\r\n" is 4.
TEST(MessageLines, EmptyLinesDoNotCount) {
  EXPECT_EQ(messageLineCount("a\r\n\r\nb"), 2);
  EXPECT_EQ(messageLineCount("one"), 1);
  EXPECT_EQ(messageLineCount(""), 0);
  EXPECT_EQ(longestLineLength("ab\r\nabcd\r\n"), 4);
}

// The table implies width = 9 × longest line when that is at least 300, otherwise 320, and height
// = 90 + 20 × counted lines. For example, 34 characters give 306 × 110, and the last case has 4
// lines of at most 50 characters, giving 450 × 170.
TEST(Msgmy, SizeFollowsTheLongestLineAndTheLineCount) {
  struct Case {
    std::string text;
    int width, height;
  } cases[] = {
      {std::string(30, 'x'), 320, 110},               // 270 is below 300
      {std::string(40, 'x'), 360, 110},               // 40 x 9
      {std::string(33, 'x'), 320, 110},               // 297 still below 300
      {std::string(34, 'x'), 306, 110},               // 306: from 300 on the line decides
      {"a\r\n\r\nb", 320, 130},                       // an empty line does not count
      {"a\r\nb\r\nc\r\n" + std::string(50, 'y'), 450, 170},
  };
  for (const Case& c : cases) {
    // A fresh driver per case, so an answer or fault from one case cannot leak into the next.
    TestDriver d;
    int width = 0, height = 0;
    Geometry buttons{};
    // Sizes are captured inside the callback because the window is gone once showMessage returns.
    d.answer("WinMsg", [&](Window& w) {
      width = w.width();
      height = w.height();
      buttons = geometryOf(d, "WinMsg", "But1");
    }, 2);
    showMessage("T", c.text);
    EXPECT_EQ(width, c.width) << c.text;
    EXPECT_EQ(height, c.height) << c.text;
    const int n = messageLineCount(c.text);
    // The single Ok button is centred and sits 20 px lower for each line. For a width of 360 with
    // one line it is at 120,70.
    EXPECT_EQ(buttons, (Geometry{c.width / 2 - 60, 50 + 20 * n, 120, 20})) << c.text;
    EXPECT_TRUE(d.faults().empty());
  }
}

// A line longer than the screen is wide (a protocol's path for a long typed
// name): the box stays within the desktop, its text breaks inside the word
// onto more lines, all of them shown above the buttons, and it still reads
// whole. Both boxes.
TEST(Msgmy, ALineWiderThanTheScreenWrapsInsideTheBox) {
  // One path line of 300 repeated bytes, far wider than any screen, followed by a second readable
  // line after CRLF.
  const std::string message = "/srv/velmora/DOCUM/STD/" + std::string(300, '\xC6') + "_*.rtf\r\n" +
                              S("Протокол не записан: Слишком длинное имя файла"_w);
  // The same message goes through both the plain box and the animated box.
  for (bool animated : {false, true}) {
    SCOPED_TRACE(animated ? "MSG2ANIM" : "MSGMY");
    TestDriver d;
    d.answer("WinMsg", [&](Window& w) {
      // The box is capped at the usable screen width but never narrower than the usual 320
      // minimum.
      EXPECT_LE(w.width(), gui::availableScreenWidth());
      EXPECT_GE(w.width(), 320);
      auto* label = qobject_cast<QLabel*>(w.control("lblMess")->widget());
      ASSERT_TRUE(label);
      // The label shows the wrapped text with '\n' between pieces. The long path alone must
      // produce several pieces.
      const QStringList lines = label->text().split('\n');
      EXPECT_GE(lines.size(), 4) << "the path takes several lines";
      const QFontMetrics fm(label->font());
      // Each wrapped piece, measured in the label's own font, must fit inside the label so no
      // glyphs are clipped.
      for (const QString& line : lines) EXPECT_LE(fm.horizontalAdvance(line), label->width()) << line.toStdString();
      EXPECT_LE(label->x() + label->width(), w.width());
      // 20 px per wrapped line is the line height the layout uses, so the label must be at least
      // that tall.
      EXPECT_GE(label->height(), 20 * static_cast<int>(lines.size()));
      // The animated box's only button is But2, while the plain box's is But1.
      const int buttonsAt = num(d, "WinMsg", animated ? "But2" : "But1", "y");
      EXPECT_LE(label->y() + 20 * static_cast<int>(lines.size()), buttonsAt) << "the text ends above the buttons";
      // The caption property still returns the original message, so wrapping changes only what is
      // displayed.
      EXPECT_EQ(d.read("WinMsg", "lblMess", "caption"), message);
      testutil::screenShot(animated ? "long_line_msg2anim" : "long_line_msgmy");
    }, 2);
    if (animated)
      MSG2ANIM("T", message, {{0, 0, 128}, {255, 255, 224}, {0, 0, 128}});
    else
      showMessage("T", message);
    EXPECT_TRUE(d.faults().empty()) << d.faults().front();
  }
}

// Checks the plain box's fixed decoration: the title strip, the separator line, the message label
// and the four one-pixel frame lines.
TEST(Msgmy, TitleStripMessageAndFrame) {
  TestDriver d;
  d.answer("WinMsg", [&](Window& w) {
    // The title passed in is shown with two leading spaces.
    EXPECT_EQ(d.read("WinMsg", "LblTit", "caption"), S("  Velmora-KD"));
    EXPECT_EQ(geometryOf(d, "WinMsg", "LblTit"), (Geometry{0, 1, 320, 20}));
    EXPECT_EQ(d.read("WinMsg", "LblTit", "backcolor"), "95,123,158");
    EXPECT_EQ(d.read("WinMsg", "LblTit", "forecolor"), "255,255,255");
    EXPECT_EQ(d.read("WinMsg", "LblTit", "fontbold"), "1");
    EXPECT_EQ(geometryOf(d, "WinMsg", "Line1"), (Geometry{0, 19, 320, 1}));
    EXPECT_EQ(geometryOf(d, "WinMsg", "lblMess"), (Geometry{0, 40, 320, 40}));
    // Reading with no property name returns the label's text, which keeps the CRLF of the message.
    EXPECT_EQ(d.read("WinMsg", "lblMess"), S("Первая\r\nВторая"_w));
    // The frame: white top and left, grey bottom and right, on the outermost pixels.
    EXPECT_EQ(geometryOf(d, "WinMsg", "lblW1"), (Geometry{0, 0, 319, 1}));
    // The left line is 129 tall and the bottom line starts at y 129, while the right line alone
    // covers the full 130, so the corner pixels are not drawn twice.
    EXPECT_EQ(geometryOf(d, "WinMsg", "lblW2"), (Geometry{0, 0, 1, 129}));
    EXPECT_EQ(geometryOf(d, "WinMsg", "lblW3"), (Geometry{0, 129, 319, 1}));
    EXPECT_EQ(geometryOf(d, "WinMsg", "lblW4"), (Geometry{319, 0, 1, 130}));
    EXPECT_EQ(d.read("WinMsg", "lblW1", "backcolor"), "255,255,255");
    EXPECT_EQ(d.read("WinMsg", "lblW4", "backcolor"), "128,128,128");
    // 130 = 90 + 20 × 2 lines.
    EXPECT_EQ(w.height(), 130);
  }, 2);
  showMessage("Velmora-KD", "Первая\r\nВторая"_w);
}

// Exactly two captions give two buttons labelled with them, returning 1 or 2. Any other count,
// none included, gives a single Ok button. Both Ok and the close box return 2.
TEST(Msgmy, CaptionsGiveOneOrTwoButtonsAndTheResult) {
  const std::vector<std::string> two{S("Да"_w), S("Нет"_w)};
  struct Case {
    std::vector<std::string> captions;
    std::string press;  // "" closes the box with its close box
    int result;
  } cases[] = {
      {{}, "But1", 2},
      {two, "But1", 1},
      {two, "But2", 2},
      {two, "", 2},
      {{}, "", 2},
      {{"A"}, "But1", 2},            // one caption: still the "Ok" box
      {{"A", "B", "C"}, "But1", 2},  // three: the "Ok" box, never a box without buttons
  };
  for (const Case& c : cases) {
    TestDriver d;
    std::vector<std::string> buttons;
    d.answer("WinMsg", [&](Window& w) {
      // w.control returns null for an absent button, so only the buttons that exist are recorded.
      for (const std::string& b : {"But1", "But2"})
        if (w.control(b)) buttons.push_back(b + "=" + d.read("WinMsg", b, "caption"));
      // An empty press string means the user closes the window instead of pressing a button.
      if (c.press.empty()) d.closeByUser("WinMsg");
      else EXPECT_TRUE(d.press("WinMsg", c.press));
    }, 99);
    EXPECT_EQ(showMessage("T", "text", c.captions), c.result);
    if (c.captions.size() == 2) {
      EXPECT_EQ(buttons, (std::vector<std::string>{"But1=" + two[0], "But2=" + two[1]}));
    } else {
      EXPECT_EQ(buttons, std::vector<std::string>{"But1=Ok"});
    }
  }
}

// Width 360 comes from 40 characters × 9. The two 120-wide buttons sit 125 px left and 5 px right
// of the centre, leaving a 10 px gap, and are at y 70 for one line.
TEST(Msgmy, TwoButtonsArePlacedEitherSideOfTheMiddle) {
  TestDriver d;
  d.answer("WinMsg", [&](Window&) {
    EXPECT_EQ(geometryOf(d, "WinMsg", "But1"), (Geometry{360 / 2 - 125, 70, 120, 20}));
    EXPECT_EQ(geometryOf(d, "WinMsg", "But2"), (Geometry{360 / 2 + 5, 70, 120, 20}));
  }, 2);
  showMessage("T", std::string(40, 'x'), {"a", "b"});
}

// MSG2ANIM puts focus on But2 at start, so pressing Return immediately returns 2, the second
// answer.
TEST(Msg2anim, EnterAtOnceGivesTheSecondAnswer) {
  TestDriver d;
  d.answer("WinMsg", [&](Window& w) {
    EXPECT_EQ(w.focusedControl(), "But2");
    d.key("WinMsg", gui::key::Return);
  }, 99);
  EXPECT_EQ(MSG2ANIM("Velmora-KD", "Завершить тест?"_w, {{0, 0, 128}, {255, 255, 224}, {0, 0, 128}},
                     {S("Да"_w), S("Нет"_w)}),
            2);
}

// The animated box lays out differently from the plain one: 10 px per character plus 10 instead of
// 9, no title strip, the message at 5,25, and a 2 px frame. The first colour is the text colour
// and the third is the frame colour.
TEST(Msg2anim, LayoutColoursAndResults) {
  const MessageColours colours{{10, 20, 30}, {200, 210, 220}, {1, 2, 3}};
  {
    TestDriver d;
    d.answer("WinMsg", [&](Window& w) {
      EXPECT_EQ(w.width(), 410);  // 40 x 10 + 10
      // 120 for two lines, with the buttons at y 80.
      EXPECT_EQ(w.height(), 120);
      EXPECT_EQ(w.control("LblTit"), nullptr) << "no title strip";
      EXPECT_EQ(geometryOf(d, "WinMsg", "lblMess"), (Geometry{5, 25, 400, 40}));
      EXPECT_EQ(d.read("WinMsg", "lblMess", "forecolor"), "10,20,30");
      EXPECT_EQ(d.read("WinMsg", "lblMess", "fontsize"), "11");
      EXPECT_EQ(geometryOf(d, "WinMsg", "But1"), (Geometry{410 / 2 - 125, 80, 120, 20}));
      EXPECT_EQ(geometryOf(d, "WinMsg", "But2"), (Geometry{410 / 2 + 5, 80, 120, 20}));
      // The frame is 2 px thick: the top line stops at 408 and the right line starts at x 408.
      EXPECT_EQ(geometryOf(d, "WinMsg", "lblW1"), (Geometry{0, 0, 408, 2}));
      EXPECT_EQ(geometryOf(d, "WinMsg", "lblW4"), (Geometry{408, 0, 2, 120}));
      EXPECT_EQ(d.read("WinMsg", "lblW3", "backcolor"), "1,2,3");
      d.press("WinMsg", "But1");
    }, 99);
    // But1 returns 1.
    EXPECT_EQ(MSG2ANIM("X", std::string(40, 'x') + "\r\nb", colours, {"a", "b"}), 1);
  }
  {
    TestDriver d;
    // With a single caption only But2 exists, captioned Ok. It is centred at 320/2 − 60 = 100, at
    // y 60 for one line, and returns 2.
    d.answer("WinMsg", [&](Window& w) {
      EXPECT_EQ(w.width(), 320);
      EXPECT_EQ(w.control("But1"), nullptr);
      EXPECT_EQ(geometryOf(d, "WinMsg", "But2"), (Geometry{100, 60, 120, 20}));
      EXPECT_EQ(d.read("WinMsg", "But2", "caption"), "Ok");
      d.press("WinMsg", "But2");
    }, 99);
    EXPECT_EQ(MSG2ANIM("X", "short", colours, {"only one"}), 2);
  }
}

// Both the cancel button BUTTON_2 and the close box discard what was typed and return an empty
// optional.
TEST(Inputrec, CancelOrCloseGivesNoValues) {
  for (bool byButton : {true, false}) {
    TestDriver d;
    d.answer("WinEdit", [&](Window&) {
      d.type("WinEdit", "Control_01", "abc");
      if (byButton) EXPECT_TRUE(d.press("WinEdit", "BUTTON_2"));
      else d.closeByUser("WinEdit");
    }, 99);
    EXPECT_FALSE(INPUTREC("T", {textField("Name", "", 40)}).has_value());
  }
}

// Controls are named Control_01, Control_02 and so on in field order. The caption field takes
// Control_01, so the first typed control is Control_02.
TEST(Inputrec, ValuesOfEachKind) {
  TestDriver d;
  d.answer("WinEdit", [&](Window&) {
    d.type("WinEdit", "Control_02", "  two words ");
    // Typed into the mask "9999", the non-digit is dropped, giving 1234.
    d.type("WinEdit", "Control_03", "12x34");
    d.choose("WinEdit", "Control_04", 2);
    // Pressing the check box turns the initial false into true.
    d.press("WinEdit", "Control_05");
    d.focus("WinEdit", "Control_06");
    // The caret is set to the start so the eight digits fill the date mask from day to year,
    // giving 5 February 2014.
    gui::setProperty(*gui::findControl("WinEdit", "Control_06"), "caret", "0");
    d.type("WinEdit", "Control_06", "05022014");
    d.type("WinEdit", "Control_07", "secret");
    d.press("WinEdit", "BUTTON_1");
  }, 99);
  auto v = INPUTREC("T", {captionField("Caption"), textField("Name", "", 40), numberField("N", 0, "9999"),
                          listField("Yes?", {S("  Да"_w), S("  Нет"_w)}), logicalField("Flag", false),
                          dateField("Date", {}), passwordField("Password"), textField("Kept", "as is", 40)});
  ASSERT_TRUE(v.has_value());
  // One value per field, the caption field included, so there are 8 values.
  ASSERT_EQ(v->size(), 8u);
  // A caption field yields an empty Text value.
  EXPECT_EQ((*v)[0].kind, InputValue::Kind::Text);
  EXPECT_EQ((*v)[0].text, "");
  EXPECT_EQ((*v)[1].text, "  two words ") << "typed text is not trimmed";
  EXPECT_EQ((*v)[2].number, 1234);
  EXPECT_EQ((*v)[3].number, 2);
  EXPECT_TRUE((*v)[4].logical);
  EXPECT_EQ((*v)[5].date, (text::Date{2014, 2, 5}));
  EXPECT_EQ((*v)[6].text, "secret");
  // A field left untouched keeps its initial text.
  EXPECT_EQ((*v)[7].text, "as is");
  EXPECT_TRUE(d.faults().empty());
}

// Pressing save without typing anything returns each field's initial value.
TEST(Inputrec, NothingTypedGivesTheInitialValues) {
  TestDriver d;
  d.answer("WinEdit", [&](Window&) { d.press("WinEdit", "BUTTON_1"); }, 99);
  auto v = INPUTREC("T", {textField("Name", "", 40), listField("L", {"a", "b", "c"}, 3),
                          logicalField("F", true), dateField("D", {2020, 12, 31}), dateField("E", {})});
  ASSERT_TRUE(v.has_value());
  EXPECT_EQ((*v)[0].kind, InputValue::Kind::Text);
  EXPECT_EQ((*v)[0].text, "");
  // The list's initial 3 is returned as the number.
  EXPECT_EQ((*v)[1].number, 3);
  EXPECT_TRUE((*v)[2].logical);
  EXPECT_EQ((*v)[3].date, (text::Date{2020, 12, 31}));
  // A default-constructed date yields an empty Date, not today's date.
  EXPECT_EQ((*v)[4].date, text::Date{}) << "an empty date box gives an empty date";
}

// The number box first shows formatNumber of its initial value, zero included. Typing replaces
// that text rather than appending to it, so 25 followed by typing "7" gives 7, not 257.
TEST(Inputrec, ANumberBoxShowsItsStartingValueAndTypingReplacesIt) {
  struct Case {
    double initial;
    std::string typed;
    double number;
  };
  const std::vector<Case> cases = {{0, "", 0}, {0, "1234", 1234}, {25, "7", 7}, {1, "", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.initial) + " " + c.typed);
    TestDriver d;
    std::string shown;
    d.answer("WinEdit", [&](Window&) {
      shown = d.read("WinEdit", "Control_01");
      if (!c.typed.empty()) {
        EXPECT_TRUE(d.type("WinEdit", "Control_01", c.typed));
      }
      d.press("WinEdit", "BUTTON_1");
    }, 0);
    auto v = INPUTREC("T", {numberField("N", c.initial, "9999")});
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ(shown, text::formatNumber(c.initial)) << "the box shows its starting value, 0 too";
    EXPECT_EQ((*v)[0].number, c.number);
  }
}

TEST(Inputrec, EnterInAOneLineBoxPressesTheFirstButton) {
  struct Case {
    const char* what;
    InputField field;
    std::string typed;
    std::string text;
    double number;
  };
  // In a one-line box the newline acts as a press of the first button and is not stored. The
  // number case therefore has empty text and 12.
  const std::vector<Case> cases = {{"password", passwordField("Password"), "secret\n", "secret", 0},
                                   {"text", textField("Name", "", 40), "Ann\n", "Ann", 0},
                                   {"number", numberField("N", 0, "9999"), "12\n", "", 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestDriver d;
    d.answer("WinEdit", [&](Window&) {
      EXPECT_TRUE(d.type("WinEdit", "Control_01", c.typed));
      // The form is checked right after typing, before any button press, so it can only have
      // closed through Enter.
      EXPECT_FALSE(gui::findWindow("WinEdit")) << "Enter did not close the form";
    }, 0);
    auto v = INPUTREC("T", {c.field});
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ((*v)[0].text, c.text);
    EXPECT_EQ((*v)[0].number, c.number);
    EXPECT_TRUE(d.faults().empty());
  }
  // A box of several lines keeps Enter for its lines.
  TestDriver d;
  d.answer("WinEdit", [&](Window&) {
    // In a memo box Enter inserts a line break and leaves the form open.
    EXPECT_TRUE(d.type("WinEdit", "Control_01", "a\nb"));
    EXPECT_TRUE(gui::findWindow("WinEdit"));
    d.press("WinEdit", "BUTTON_1");
  }, 0);
  auto v = INPUTREC("T", {memoField("Notes", "")});
  ASSERT_TRUE(v.has_value());
  // A typed '\n' is stored as CRLF.
  EXPECT_EQ((*v)[0].text, "a\r\nb");
}

// A field's check receives every value, which is why notEmpty reads v[1], the second field. A
// failing check shows its message in a box with the input-error title, moves focus to that field
// and leaves the form open. The second save succeeds.
TEST(Inputrec, AFailedCheckShowsItsMessageAndKeepsTheFormOpen) {
  TestDriver d;
  std::string shown;
  auto notEmpty = [](const std::vector<InputValue>& v) { return !text::trimAll(v[1].text).empty(); };
  InputField name = textField("Name", "", 40);
  name.check = notEmpty;
  name.message = S("Отсутствует Фамилия И О"_w);
  d.answer("WinEdit", [&](Window& w) {
    // The nested answer is registered before the press because pressing opens the error box inside
    // this callback.
    d.answer("WinMsg", [&](Window&) { shown = d.read("WinMsg", "lblMess") + "|" + d.read("WinMsg", "LblTit", "caption"); }, 2);
    d.press("WinEdit", "BUTTON_1");
    EXPECT_TRUE(gui::findWindow("WinEdit")) << "the form stays open";
    // Focus moves to the field whose check failed.
    EXPECT_EQ(w.focusedControl(), "Control_02");
    d.type("WinEdit", "Control_02", "Ann");
    d.press("WinEdit", "BUTTON_1");
  }, 99);
  auto v = INPUTREC("T", {textField("First", "x", 40), name});
  EXPECT_EQ(shown, S("Отсутствует Фамилия И О|  Ошибка ввода "_w));
  ASSERT_TRUE(v.has_value());
  EXPECT_EQ((*v)[1].text, "Ann");
  EXPECT_TRUE(d.faults().empty());
}

TEST(Inputrec, LayoutRowsAndPlaces) {
  // Offscreen desktops are 800 pixels wide: W = 1.
  TestDriver d;
  d.answer("WinEdit", [&](Window& w) {
    // Form width 330 at W = 1.
    EXPECT_EQ(w.width(), 330);
    EXPECT_EQ(d.read("WinEdit", "lblTit", "caption"), "   Title");
    EXPECT_EQ(geometryOf(d, "WinEdit", "lblTit"), (Geometry{0, 1, 330, 22}));
    EXPECT_EQ(geometryOf(d, "WinEdit", "Line1"), (Geometry{0, 20, 330, 1}));
    // r = 40: a short text box right of its label.
    EXPECT_EQ(geometryOf(d, "WinEdit", "Label_1"), (Geometry{20, 40, 100, 30}));
    EXPECT_EQ(num(d, "WinEdit", "Control_01", "x"), 130);
    EXPECT_EQ(num(d, "WinEdit", "Control_01", "width"), 180);
    EXPECT_EQ(d.read("WinEdit", "Control_01", "backcolor"), "226,234,242");
    // r = 70: a text of 70 goes under a wide label.
    EXPECT_EQ(geometryOf(d, "WinEdit", "Label_2"), (Geometry{20, 70, 200, 20}));
    EXPECT_EQ(num(d, "WinEdit", "Control_02", "x"), 20);
    EXPECT_EQ(num(d, "WinEdit", "Control_02", "y"), 90);
    EXPECT_EQ(num(d, "WinEdit", "Control_02", "width"), 300);
    // r = 120: a text of 300, a 90-high box under the label.
    EXPECT_EQ(geometryOf(d, "WinEdit", "Control_03"), (Geometry{20, 140, 300, 90}));
    // r = 234: a caption row across the form.
    EXPECT_EQ(geometryOf(d, "WinEdit", "Label_4"), (Geometry{20, 234, 300, 20}));
    // The caption field still owns a hidden Control_04, so control numbers stay aligned with field
    // positions.
    EXPECT_EQ(d.read("WinEdit", "Control_04", "visible"), "0");
    // r = 254: a check box.
    EXPECT_EQ(num(d, "WinEdit", "Label_5", "width"), 250);
    EXPECT_EQ(num(d, "WinEdit", "Control_05", "x"), 300);
    // The check box sits 5 px above its row at r = 254.
    EXPECT_EQ(num(d, "WinEdit", "Control_05", "y"), 249);
    // r = 284: a date box and its picker button.
    EXPECT_EQ(num(d, "WinEdit", "Control_06", "width"), 160);
    EXPECT_EQ(geometryOf(d, "WinEdit", "Control_06D"), (Geometry{290, 284, 20, 24}));
    // r = 314: buttons at r + 25, separator at r + 10, height r + 60.
    EXPECT_EQ(geometryOf(d, "WinEdit", "LblLine1"), (Geometry{20, 324, 290, 1}));
    // The buttons are 100 wide with a 10 px gap. The second one ends 20 px from the right edge:
    // 210 + 100 = 310.
    EXPECT_EQ(geometryOf(d, "WinEdit", "BUTTON_1"), (Geometry{100, 339, 100, 20}));
    EXPECT_EQ(geometryOf(d, "WinEdit", "BUTTON_2"), (Geometry{210, 339, 100, 20}));
    EXPECT_EQ(d.read("WinEdit", "BUTTON_1", "caption"), S("Сохранить"_w));
    EXPECT_EQ(d.read("WinEdit", "BUTTON_2", "caption"), S("Отмена"_w));
    EXPECT_EQ(w.height(), 374);
    // The bottom frame line is the form's last pixel row, at 374 − 1.
    EXPECT_EQ(geometryOf(d, "WinEdit", "lblW3"), (Geometry{0, 373, 329, 1}));
  }, 0);
  INPUTREC("Title", {textField("A", "", 40), textField("B", "", 70), textField("C", "", 300), captionField("D"),
                     logicalField("E", false), dateField("F", {})});
}

TEST(Inputrec, ChosenDateGoesIntoTheBox) {
  TestDriver d;
  // Setting the picker's value writes the date into its box, gives the box focus and puts the
  // caret at its start.
  d.answer("WinEdit", [&](Window& w) {
    gui::findControl("WinEdit", "Control_01D")->setValue("07.03.2021");
    EXPECT_EQ(d.read("WinEdit", "Control_01"), "07.03.2021");
    EXPECT_EQ(w.focusedControl(), "Control_01");
    EXPECT_EQ(d.read("WinEdit", "Control_01", "caret"), "0");
    d.press("WinEdit", "BUTTON_1");
  }, 99);
  auto v = INPUTREC("T", {dateField("D", {})});
  ASSERT_TRUE(v);
  EXPECT_EQ((*v)[0].date, (text::Date{2021, 3, 7}));
}

// Pressing the field's button (the control name plus "B") runs the action, and its returned string
// becomes the box text.
TEST(Inputrec, ActionButtonFillsItsBox) {
  TestDriver d;
  d.answer("WinEdit", [&](Window&) {
    d.press("WinEdit", "Control_01B");
    d.press("WinEdit", "BUTTON_1");
  }, 99);
  auto v = INPUTREC("T", {actionField("F", "", [] { return std::string("/a/b.gif"); })});
  ASSERT_TRUE(v);
  EXPECT_EQ((*v)[0].text, "/a/b.gif");
}

// The 24 theme entries are built from the light, medium and dark colours mixed with fixed colours.
// The order of the array is checked exactly.
TEST(MenuThemes, EntriesFromTheThreeColours) {
  const Colour L{226, 234, 242}, M{180, 192, 202}, D{95, 123, 158};
  const auto e = menuThemeEntries({L.number(), M.number(), D.number()});
  const Colour black{0, 0, 0}, white{255, 255, 255}, grey{164, 164, 164}, border{10, 36, 106};
  const std::array<Colour, 24> want{L, M, black, white, grey, D, D, black, white, grey, L, M,
                                    D, D, L, M, D, L, Colour{168, 169, 163}, white, border, border, border, border};
  EXPECT_EQ(e, want);
  // Only checks that the call works while no window exists.
  SETMENUTHEMES({L.number(), M.number(), D.number()});  // applies without a window
}

TEST(WindowHelpers, DropMenuOpensJustBelowItsButton) {
  gui::ensureApplication();
  // Defines a 300 × 200 window at 40,30 with a 90 × 24 menu button inside it at 20,50.
  Window& w = gui::defineWindow({.name = "WinDrop", .x = 40, .y = 30, .width = 300, .height = 200});
  w.add({.name = "btnMenu", .kind = gui::Kind::Button, .x = 20, .y = 50, .width = 90, .height = 24,
         .caption = "Menu"});
  w.show();
  gui::processEvents();
  bool chosen = false;
  // processEvents is called after defining and after showing because the popup only exists once
  // pending events have run.
  SHOWBTNDROPMENU(w, "btnMenu", {{.name = "mnuA", .caption = "A", .action = [&chosen] { chosen = true; }}});
  gui::processEvents();
  QMenu* shown = nullptr;
  // The popup is found as a visible top-level QMenu.
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* m = qobject_cast<QMenu*>(top); m && m->isVisible()) shown = m;
  ASSERT_NE(shown, nullptr) << "no menu popped up";
  const QWidget* button = w.control("btnMenu")->widget();
  // The menu's top-left corner is the button's bottom-left corner in global coordinates.
  EXPECT_EQ(shown->pos(), button->mapToGlobal(QPoint(0, button->height())));
  // Triggering the first action runs the item's action lambda.
  shown->actions().first()->trigger();
  EXPECT_TRUE(chosen);
  shown->close();
  // An unknown control name must not show a menu or fail.
  SHOWBTNDROPMENU(w, "noSuchControl", {{.name = "mnuB", .caption = "B"}});  // nothing happens
  w.release();
}

TEST(WindowHelpers, AllChildReleaseKeepsOnlyTheMainWindow) {
  TestDriver d;
  gui::defineWindow({.name = "WinMainX", .kind = gui::WindowKind::Main}).show();
  gui::defineWindow({.name = "WinChildA"}).show();
  gui::defineWindow({.name = "WinChildB", .kind = gui::WindowKind::Child}).show();
  gui::defineWindow({.name = "WinModalC", .kind = gui::WindowKind::Modal});
  // Every open window except the Main one is closed. WinModalC was defined but never shown, so it
  // is not listed either way.
  ALLCHILDRELEASE();
  EXPECT_EQ(gui::openWindows(), std::vector<std::string>{"WinMainX"});
}

TEST(WindowHelpers, MenuBarAndItsMenusTakeASolidColour) {
  TestDriver d;
  Window& w = gui::defineWindow({.name = "WinBar", .width = 400, .height = 200});
  w.setMenuBar({{.name = "mnuFile", .caption = "File", .children = {{.name = "mnuOpen", .caption = "Open"}}}});
  w.show();
  const Colour colour{10, 120, 200};
  SETMENUBARCOLOR(w, colour, true);
  auto* bar = w.widget()->findChild<QMenuBar*>();
  ASSERT_NE(bar, nullptr);
  // The bar is sampled near its right end, past the only menu title, where only its background
  // shows.
  const QImage barImage = bar->grab().toImage();
  const QColor far = barImage.pixelColor(barImage.width() - 5, barImage.height() / 2);
  EXPECT_EQ((Colour{far.red(), far.green(), far.blue()}), colour) << "menu bar";
  QMenu* menu = bar->findChild<QMenu*>();
  ASSERT_NE(menu, nullptr);
  // The menu is polished before the grab so its style sheet is applied to the image.
  menu->ensurePolished();
  const QImage menuImage = menu->grab().toImage();
  // The drop-down is sampled just inside its bottom-right corner, away from item text.
  const QColor inside = menuImage.pixelColor(menuImage.width() - 3, menuImage.height() - 3);
  EXPECT_EQ((Colour{inside.red(), inside.green(), inside.blue()}), colour) << "drop-down menu";
  // without menusToo the drop-down keeps its own background
  SETMENUBARCOLOR(w, colour, false);
  const QImage plain = menu->grab().toImage();
  const QColor own = plain.pixelColor(plain.width() - 3, plain.height() - 3);
  EXPECT_NE((Colour{own.red(), own.green(), own.blue()}), colour);
}

TEST(CreateLink, DesktopLauncherBesideTheLinkName) {
  velmora::testing_support::TempFolder dir;
  EXPECT_TRUE(CREATELINK(dir.file("Velmora 6.lnk"), "/opt/v/Velmora", "CTRL+ALT+V", "/opt/v/v.png",
                         S("Тестирование"_w), "/opt/v"));
  // The launcher is written next to the given link name, with its extension replaced by .desktop.
  std::ifstream in(dir.file("Velmora 6.desktop"));
  std::string all((std::istreambuf_iterator<char>(in)), {});
  // Exec quotes the program path because a path may contain spaces. Path, Comment and Icon are
  // written unquoted.
  EXPECT_NE(all.find("Exec=\"/opt/v/Velmora\"\n"), std::string::npos) << all;
  EXPECT_NE(all.find("Path=/opt/v\n"), std::string::npos) << all;
  EXPECT_NE(all.find("Comment=Тестирование\n"), std::string::npos) << all;
  EXPECT_NE(all.find("Icon=/opt/v/v.png\n"), std::string::npos) << all;
  // Returns false when the launcher file cannot be created.
  EXPECT_FALSE(CREATELINK("/proc/no/such/x.lnk", "/opt/v/Velmora", "", "", "", ""));
}

// The painter wired into the gui layer paints launcher buttons (Cargo "1")
// with a horizontal gradient light -> dark and other buttons with the
// mirrored one (medium at both ends, light in the middle).
TEST(ButtonPainter, StyleRowChosenByCargo) {
  TestDriver d;
  installButtonPainter();
  Window& w = gui::defineWindow({.name = "WinP", .width = 400, .height = 200});
  // b1 has Cargo "1" and gets the light-to-dark gradient. b0 has no cargo and gets the mirrored
  // gradient.
  w.add({.name = "b1", .kind = gui::Kind::OwnerButton, .x = 10, .y = 10, .width = 320, .height = 55, .cargo = "1"});
  w.add({.name = "b0", .kind = gui::Kind::OwnerButton, .x = 10, .y = 100, .width = 320, .height = 55});
  w.show();
  auto pixel = [&](const char* name, int x, int y) {
    QImage img = w.control(name)->widget()->grab().toImage();
    QColor c = img.pixelColor(x + 1, y + 1);  // the widget has a pixel of room for the outline
    return Colour{c.red(), c.green(), c.blue()};
  };
  // The gradient is sampled at points that are not exactly on its stops, so each channel may be
  // off by up to 8.
  auto near = [](Colour a, Colour b) {
    return std::abs(a.r - b.r) <= 8 && std::abs(a.g - b.g) <= 8 && std::abs(a.b - b.b) <= 8;
  };
  // y 27 is the middle of the 55-pixel-high button.
  EXPECT_TRUE(near(pixel("b1", 1, 27), CLR_LIGHT));
  EXPECT_TRUE(near(pixel("b1", 318, 27), CLR_DARK));
  EXPECT_TRUE(near(pixel("b0", 1, 27), CLR_MEDIUM));
  EXPECT_TRUE(near(pixel("b0", 160, 27), CLR_LIGHT));
  EXPECT_TRUE(near(pixel("b0", 318, 27), CLR_MEDIUM));
  // Button coordinate −1 is image pixel 0, where the outline is drawn in exactly the dark colour.
  EXPECT_EQ(pixel("b1", -1, 27), CLR_DARK) << "the outline one pixel outside";
}

// A text resource is returned up to its first zero byte. An unknown name, or a known name under
// another type, gives "".
TEST(WindowServices, TextResourceUpToItsFirstZeroByte) {
  EXPECT_EQ(GETRESTEXT("TZERO", "TEXT"), "Help text");
  EXPECT_EQ(GETRESTEXT("NOSUCH", "TEXT"), "");
  EXPECT_EQ(GETRESTEXT("TZERO", "OTHER"), "");
}

// The opacity byte is mapped to byte / 255, so 100 gives about 0.39 and 255 gives 1.0.
TEST(WindowServices, TransparencyFromTheOpacityByte) {
  TestDriver d;
  Window& w = gui::defineWindow({.name = "WinZone", .width = 100, .height = 100});
  setWindowOpacity(w, 100);
  EXPECT_NEAR(w.opacity(), 100 / 255.0, 0.01);
  setWindowOpacity(w, 255);
  EXPECT_NEAR(w.opacity(), 1.0, 0.01);
}
