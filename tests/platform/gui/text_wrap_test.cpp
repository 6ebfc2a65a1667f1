// Texts broken to a width on the screen: at blanks where a line has them,
// inside a word wider than the width alone, every line within the width and
// no character lost; a label that breaks words shows its caption so and
// still reads it as given.
#include "platform/gui/text_wrap.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>

#include "platform/gui/application.h"
#include "platform/gui/control_properties.h"
#include "platform/gui/impl.h"
#include "platform/gui/qtext.h"
#include "platform/gui/test_driver.h"
#include "platform/text/literal.h"
#include "platform/text/strings.h"

using namespace velmora::gui;
using namespace velmora::text::literals;

namespace {

// One font for every width measured and every wrap asked, so the checks measure with the same face
// and size as wrapToWidth.
const Font kArial{.name = "Arial", .size = 11};

// The pixel width the toolkit draws a windows-1251 line at; it makes the application object first,
// since font metrics need one.
int widthOf(std::string_view line, const Font& font = kArial) {
  ensureApplication();
  return QFontMetrics(qfont(font, QApplication::font())).horizontalAdvance(qs(line));
}

// Splits on CR LF, the break both the cases' texts and the wrapped output use; an empty line stays
// an empty string, so "x\r\n\r\ny" gives "x", "", "y".
std::vector<std::string> linesOf(std::string_view text) { return velmora::text::splitPlain(text, "\r\n"); }

// The lines a label shows.
std::vector<std::string> shownLines(const QLabel& label) { return velmora::text::splitPlain(cp(label.text()), "\n"); }

// Keeps only the characters a wrap must not lose, so a comparison ignores the blanks dropped or
// the breaks added at a wrap.
std::string withoutBlanks(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != ' ' && c != '\r' && c != '\n') out += c;
  return out;
}

TEST(WrapToWidth, BreaksAtBlanksAndInsideWordsWiderThanTheWidth) {
  ensureApplication();
  // One word of 300 characters with no blank: it can only be broken inside the word.
  const std::string path = "/srv/velmora/DOCUM/STD/" + std::string(300, '\xC6') + "_*.rtf";  // "Ж" x 300
  struct Case {
    const char* what;
    std::string text;
    int width;
    std::vector<std::string> expected;  // empty: only the rules below are checked
  } cases[] = {
      {"fits", "short line", 1000, {"short line"}},
      {"breaks at the last blank that fits", "aaa bbb ccc", widthOf("aaa bbb"), {"aaa bbb", "ccc"}},
      {"blanks at the break go", "aaa   bbb", widthOf("aaa "), {"aaa", "bbb"}},
      {"empty lines stay", "x\r\n\r\ny", 1000, {"x", "", "y"}},
      {"a line that fits stays as it is", "one\r\n" + std::string(40, 'w'), widthOf("www"), {}},
      {"a path wider than the screen", path + "\r\n" + std::string("Слишком длинное имя файла"_w), 780, {}},
      {"narrower than a character", "abc", 1, {"a", "b", "c"}},
  };
  // Exact lines are checked only where a case gives them; the width, kept characters and whole
  // fitting lines are checked for every case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string out = wrapToWidth(c.text, kArial, c.width);
    if (!c.expected.empty()) EXPECT_EQ(linesOf(out), c.expected);
    for (const std::string& line : linesOf(out))
      EXPECT_TRUE(widthOf(line) <= c.width || line.size() == 1) << velmora::text::toUtf8(line);
    EXPECT_EQ(withoutBlanks(out), withoutBlanks(c.text)) << "every character kept, in order";
    // Each original line narrow enough must turn up unbroken somewhere in the output.
    for (const std::string& line : linesOf(c.text))
      if (widthOf(line) <= c.width) EXPECT_NE(out.find(line), std::string::npos) << "a line that fits stays whole";
  }
}

TEST(WrapToWidth, ALabelThatBreaksWordsShowsItsCaptionWholeAndReadsItAsGiven) {
  TestDriver d;
  const std::string caption = std::string(120, 'N') + "\r\n" + std::string("Слишком длинное имя файла"_w);
  Window& w = defineWindow({.name = "WinWrap", .width = 400, .height = 300});
  w.add({.name = "lblMess", .kind = Kind::Label, .x = 0, .y = 0, .width = 300, .height = 200, .caption = caption,
         .font = kArial, .breakWords = true});
  w.show();
  auto* label = qobject_cast<QLabel*>(w.control("lblMess")->widget());
  ASSERT_TRUE(label);
  const std::vector<std::string> shown = shownLines(*label);
  // The first line, 120 letters with no blank, can only fit 300 pixels by breaking inside the
  // word.
  ASSERT_GT(shown.size(), 2u) << "the long line is shown on several lines";
  for (const std::string& line : shown) EXPECT_LE(widthOf(line), 300) << velmora::text::toUtf8(line);
  std::string joined;
  for (const std::string& line : shown) joined += line;
  EXPECT_EQ(withoutBlanks(joined), withoutBlanks(caption));
  // The caption reads back as given, with its CR LF and none of the breaks shown.
  EXPECT_EQ(d.read("WinWrap", "lblMess", "caption"), caption);
  // A new caption is broken the same way.
  w.control("lblMess")->setCaption(std::string(200, 'M'));
  EXPECT_GT(shownLines(*label).size(), 2u);
  EXPECT_EQ(d.read("WinWrap", "lblMess", "caption"), std::string(200, 'M'));
  w.release();
}

}  // namespace
