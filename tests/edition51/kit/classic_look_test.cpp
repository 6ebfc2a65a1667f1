/*
 * Exercises the classic look. Message boxes and the input form are checked, while they are on
 * screen, for the sizes, places, fonts and colours of their controls. Owner-drawn buttons are
 * painted into images and sampled pixel by pixel against each style of both button sets.
 * TestDriver.answer registers a callback that runs when the named window appears, so the checks
 * happen inside it; the form's callback also presses a button to end the form. Because
 * useEditorSet and markTestRunning change shared state, the ClassicLook fixture puts back the
 * classic look and the start set before each test.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEnterEvent>
#include <QImage>
#include <QWidget>
#include <cstdlib>

#include "edition51/kit/button_sets.h"
#include "edition51/kit/classic_look.h"
#include "platform/gui/test_driver.h"
#include "platform/text/literal.h"

using namespace velmora;
using namespace velmora::edition51::kit;
using namespace velmora::text::literals;
using common::Colour;
using gui::TestDriver;
using gui::Window;

namespace {

// A position and size, read back as text through the driver, so a whole rectangle can be compared
// and printed in one expectation.
struct Geometry {
  int x, y, width, height;
  bool operator==(const Geometry&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Geometry& g) {
  return o << g.x << "," << g.y << " " << g.width << "x" << g.height;
}
// std::stoi throws if the property is not numeric text, and that fails the test.
int num(const TestDriver& d, const std::string& w, const std::string& c, const std::string& p) {
  return std::stoi(d.read(w, c, p));
}
Geometry geometryOf(const TestDriver& d, const std::string& w, const std::string& c) {
  return {num(d, w, c, "x"), num(d, w, c, "y"), num(d, w, c, "width"), num(d, w, c, "height")};
}

class ClassicLook : public ::testing::Test {
 protected:
  void SetUp() override {
    gui::ensureApplication();
    useClassicLook();
    useStartSet();
  }
};

}  // namespace

TEST_F(ClassicLook, MessageBoxWidthsAndTheirClassicDetails) {
  // The expected window size follows the case comments. An animated box takes 10 pixels per
  // character plus 10, with at least 320 (50 characters give 510, 30 give 310, which becomes 320).
  // A plain box takes 9 per character and becomes 320 when that is below 300 (34 give 306, 33 give
  // 297, which becomes 320). The height grows by 20 for each extra line.
  struct Case {
    bool animated;
    std::string text;
    int width, height;
  } cases[] = {
      {true, std::string(50, 'x'), 510, 100},   // 10 x 50 + 10
      {true, std::string(30, 'x'), 320, 100},   // 310 is below 320
      {true, "a\r\nb\r\n", 320, 120},          // the closing CR LF adds no line
      {false, std::string(34, 'x'), 306, 110},  // 9 x 34 is not below 300
      {false, std::string(33, 'x'), 320, 110},  // 297 is
      {false, std::string(40, 'x'), 360, 110},
  };
  for (const Case& c : cases) {
    TestDriver d;
    int width = 0, height = 0;
    // The size is captured inside the callback, while the box is still shown, and checked after
    // the call returns.
    d.answer("WinMsg", [&](Window& w) {
      width = w.width();
      height = w.height();
      if (c.animated) {
        // A 1-pixel frame on the outermost pixels.
        EXPECT_EQ(geometryOf(d, "WinMsg", "lblW1"), (Geometry{0, 0, width - 1, 1}));
        EXPECT_EQ(geometryOf(d, "WinMsg", "lblW4"), (Geometry{width - 1, 0, 1, height}));
      } else {
        EXPECT_EQ(geometryOf(d, "WinMsg", "LblTit"), (Geometry{0, 1, width, 25}));
        EXPECT_EQ(d.read("WinMsg", "LblTit", "fontsize"), "12");
        EXPECT_EQ(d.read("WinMsg", "LblTit", "backcolor"), "36,91,193");
        EXPECT_EQ(geometryOf(d, "WinMsg", "Line1"), (Geometry{0, 24, width, 1}));
        EXPECT_EQ(d.read("WinMsg", "But1", "backcolor"), "220,230,255");
        EXPECT_EQ(w.widget()->palette().color(QPalette::Window), QColor(180, 200, 230));
      }
    }, 2);
    // The animated box is given three colours; the plain box takes only a title and text.
    if (c.animated) frame::MSG2ANIM("T", c.text, {{0, 0, 0}, {255, 255, 255}, {255, 0, 0}});
    else frame::showMessage("T", c.text);
    EXPECT_EQ(width, c.width) << c.text;
    EXPECT_EQ(height, c.height) << c.text;
    // The driver records no fault for this case.
    EXPECT_TRUE(d.faults().empty());
  }
}

TEST_F(ClassicLook, InputFormTakesTheClassicPlacesAndNames) {
  // Positions on the form scale with the screen width relative to 800. On a 1024-wide screen k is
  // 1.28, so column 130 lands at lround(166.4), which is 166.
  const double k = gui::screenWidth() / 800.0;
  auto sc = [k](double v) { return int(std::lround(v * k)); };
  TestDriver d;
  // There are four fields, so the labels and controls are numbered 1 to 4 in this order: text,
  // check box, long text and memo.
  std::vector<frame::InputField> fields{frame::textField("Name", "", 40), frame::logicalField("Flag", true),
                                        frame::textField("Long", "", 80), frame::memoField("Memo", "")};
  d.answer("WinEdit", [&](Window& w) {
    EXPECT_EQ(geometryOf(d, "WinEdit", "lblTit"), (Geometry{0, 1, w.width(), 25}));
    EXPECT_EQ(geometryOf(d, "WinEdit", "Line1"), (Geometry{0, 24, w.width(), 1}));
    // Control names carry no leading zeros.
    EXPECT_EQ(w.control("Control_01"), nullptr);
    EXPECT_EQ(geometryOf(d, "WinEdit", "Control_1").x, sc(130));
    EXPECT_EQ(d.read("WinEdit", "Control_1", "backcolor"), "220,230,255");
    // The check box stands in the input column on its label's row.
    const Geometry label2 = geometryOf(d, "WinEdit", "Label_2"), box2 = geometryOf(d, "WinEdit", "Control_2");
    EXPECT_EQ(box2.x, sc(130));
    EXPECT_EQ(box2.y, label2.y);
    EXPECT_EQ(label2.width, sc(100));
    // Wide boxes under their label at column 20 x k, 290 x k wide; memo 180 x k.
    const Geometry box3 = geometryOf(d, "WinEdit", "Control_3");
    EXPECT_EQ(box3.x, sc(20));
    EXPECT_EQ(box3.width, sc(290));
    EXPECT_EQ(geometryOf(d, "WinEdit", "Control_4").width, sc(180));
    EXPECT_EQ(d.read("WinEdit", "BUTTON_1", "backcolor"), "220,230,255");
    // Unlike the fields, BUTTON_1 is placed 230 pixels from the right edge without scaling.
    EXPECT_EQ(geometryOf(d, "WinEdit", "BUTTON_1").x, w.width() - 230);
    d.press("WinEdit", "BUTTON_2");
  });
  // The form is given two button captions, A and B, which become BUTTON_1 and BUTTON_2.
  const auto cancelled = frame::INPUTREC("Form", fields, 1, {"A", "B"});
  EXPECT_FALSE(cancelled.has_value());
  EXPECT_TRUE(d.faults().empty());
}

namespace {

// Owner-drawn buttons 120 x 40 at (20, 20) of a window painted in a colour
// no style has (the gui layer gives the widget a pixel around them for the
// border).
constexpr QRgb kWindowBack = qRgb(1, 2, 3);

// Builds a 200 x 100 window with one owner-drawn button, hovers it if asked, paints it, grabs it
// as an image and releases the window, so each call starts from a newly defined window.
QImage paintButton(const std::string& window, const std::string& control, bool hovered, const std::string& caption) {
  gui::Window& w = gui::defineWindow({.name = window, .width = 200, .height = 100, .back = gui::Color{1, 2, 3}});
  gui::Control& b = w.add({.name = control, .kind = gui::Kind::OwnerButton, .x = 20, .y = 20, .width = 120,
                           .height = 40, .caption = caption, .font = {.name = "DejaVu Sans", .size = 18, .bold = true}});
  w.show();
  if (hovered) {
    // The enter event is sent straight to the button's widget at a point inside it, so the button
    // draws its hover state without any real mouse.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(b.widget(), &enter);
  }
  gui::processEvents();
  // The grab is converted to RGB32 so that pixel() values compare directly with qRgb and with the
  // channels of a Colour.
  QImage img = w.widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  // The window is released only after the grab, because the image has to be taken while the window
  // is still shown.
  w.release();
  return img;
}

// Gradients are sampled at pixel centres, so an edge pixel is a little way
// into the gradient; the colours of different styles lie much further apart.
bool near(QRgb got, Colour want) {
  // Each channel may differ by up to 6. For example, 40,98,190 counts as near 36,91,193 only if
  // every difference is 6 or less; here green is off by 7, so it fails.
  return std::abs(qRed(got) - want.r) <= 6 && std::abs(qGreen(got) - want.g) <= 6 &&
         std::abs(qBlue(got) - want.b) <= 6;
}

// This looks for an exact match, so it depends on at least one glyph pixel being drawn in the full
// text colour.
bool contains(const QImage& img, Colour c) {
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (img.pixel(x, y) == qRgb(c.r, c.g, c.b)) return true;
  return false;
}

std::string show(QRgb c) {
  return std::to_string(qRed(c)) + "," + std::to_string(qGreen(c)) + "," + std::to_string(qBlue(c));
}

}  // namespace

TEST_F(ClassicLook, EveryStyleOfBothSetsPaintsItsColours) {
  const Colour white{255, 255, 255}, black{0, 0, 0}, pink{255, 128, 128}, red{255, 0, 0};
  const Colour light{220, 230, 255}, medium{180, 200, 230}, dark{36, 91, 193}, blue{130, 170, 230};
  const Colour title{40, 100, 190};
  struct Case {
    bool editor;
    const char *window, *control;
    // Selects the pair of points sampled for colours A and B, according to the direction of the
    // style's fill.
    int fill;                   // where A and B are sampled
    Colour a, b, hoverA, hoverB;
    Colour text, hoverText;
    std::optional<Colour> border, hoverBorder;
  } cases[] = {
      // Unlisted buttons take the first row: a blue gradient, black text, blue border.
      {false, "WinMsg", "But1", 2, dark, {155, 184, 236}, dark, light, black, black, dark, dark},
      {false, "WinTest", "Start", 4, {128, 196, 128}, {196, 220, 196}, {164, 196, 164}, white, black, black,
       Colour{196, 220, 196}, Colour{196, 220, 196}},
      // The launcher's link button: its background colour whatever the state, only the text changes.
      {false, "WinSpl", "btnWWW", 2, title, title, title, title, {110, 150, 210}, medium, {}, {}},
      {false, "WinTest", "WinClose", 1, white, white, pink, pink, red, red, {}, {}},
      {true, "WinMsg", "But1", 2, blue, medium, blue, white, black, black, dark, dark},
      {true, "WinGen", "tbar3", 4, blue, light, blue, white, black, dark, {}, {}},
      {true, "WinMer", "ButMer", 2, medium, medium, medium, medium, black, dark, {}, {}},
      {true, "WinGen", "WinClose", 1, white, white, pink, pink, red, red, {}, {}},
  };
  for (const Case& c : cases) {
    if (c.editor) useEditorSet();
    else useStartSet();
    const std::string what = std::string(c.editor ? "editor " : "start ") + c.window + c.control;
    for (bool hovered : {false, true}) {
      const std::string where = what + (hovered ? " hovered" : "");
      const QImage img = paintButton(c.window, c.control, hovered, "");
      // Button pixels: columns 20-139, rows 20-59.
      QPoint at, bt;
      // Fill 1 samples the top and bottom rows (20 and 59) in column 80, for a vertical gradient.
      // Fill 2 samples the top row and the middle row 40. Any other value samples the left column
      // 20 and column 80 on row 40, for a horizontal gradient.
      switch (c.fill) {
        case 1: at = {80, 20}, bt = {80, 59}; break;
        case 2: at = {80, 20}, bt = {80, 40}; break;
        default: at = {20, 40}, bt = {80, 40}; break;
      }
      EXPECT_TRUE(near(img.pixel(at), hovered ? c.hoverA : c.a)) << where << " A " << show(img.pixel(at));
      EXPECT_TRUE(near(img.pixel(bt), hovered ? c.hoverB : c.b)) << where << " B " << show(img.pixel(bt));
      const std::optional<Colour> border = hovered ? c.hoverBorder : c.border;
      // Pixel (19, 40) lies just left of the button. It shows the border colour when the style has
      // a border, and otherwise the window's own 1,2,3 background.
      const QRgb outside = img.pixel(19, 40);
      if (border) EXPECT_EQ(outside, qRgb(border->r, border->g, border->b)) << where << " " << show(outside);
      else EXPECT_EQ(outside, kWindowBack) << where << " " << show(outside);
      // The caption is painted in a second image, so the text does not disturb the gradient
      // samples taken from the first.
      const QImage text = paintButton(c.window, c.control, hovered, "WW");
      EXPECT_TRUE(contains(text, hovered ? c.hoverText : c.text)) << where << " text";
    }
  }
  useStartSet();
}

// The Start style follows markTestRunning; it is sampled at the left edge (20, 40), where the
// horizontal fill begins.
TEST_F(ClassicLook, StartButtonIsRedWhileATestRuns) {
  markTestRunning(true);
  // While a test runs, the Start style's fill begins at 255,128,128 instead of its usual
  // 128,196,128.
  EXPECT_TRUE(near(paintButton("WinTest", "Start", false, "").pixel(20, 40), {255, 128, 128}));
  markTestRunning(false);
  EXPECT_TRUE(near(paintButton("WinTest", "Start", false, "").pixel(20, 40), {128, 196, 128}));
}

TEST_F(ClassicLook, MessageBoxButtonsArePaintedFromTheTableInForce) {
  TestDriver d;
  QImage shot;
  d.answer("WinMsg", [&](Window& w) {
    gui::processEvents();
    // The button is grabbed inside the callback, because after showMessage returns the box is
    // gone.
    shot = w.control("But1")->widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  }, 2);
  frame::showMessage("T", "text");
  // A null image would mean the callback never ran, so the later pixel samples would mean nothing.
  ASSERT_FALSE(shot.isNull());
  // Style 0 of the start set: dark at the top edge, light blue in the middle
  // (the button's 20 rows start at widget row 1).
  EXPECT_TRUE(near(shot.pixel(10, 1), {36, 91, 193})) << show(shot.pixel(10, 1));
  EXPECT_TRUE(near(shot.pixel(10, 11), {155, 184, 236})) << show(shot.pixel(10, 11));
}
