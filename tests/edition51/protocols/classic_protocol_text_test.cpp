// The classic protocols' text operations: a question page made RTF, the
// Symbol font added to a template, a template read and repaired.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>

#include "edition51/protocols/protocol_text.h"
#include "platform/rtf/reader.h"
#include "platform/text/literal.h"
#include "core/results/fixtures.h"

using namespace velmora;
using namespace velmora::edition51;
using namespace velmora::text::literals;

namespace {

// One row of a page table: a label printed on failure, the question page given to QUETOTXT, and
// the exact RTF text it must return.
struct PageCase {
  const char* what;
  std::string page;
  std::string rtf;
};

// Each case is checked on its own, so one wrong conversion still lets the rest run and report; the
// expected strings are compared whole, so spacing such as the blank after a control word matters.
TEST(QuestionPageAsRtf, TableOfPages) {
  const std::vector<PageCase> cases = {
      {"style spans go", "<span class=\"fnt1\">Hello</span> <span class=\"fnt200\">world</span>", "Hello world"},
      {"a span class past 200 stays", "<span class=\"fnt201\">x</span>", "<span class=\"fnt201\">x"},
      {"class 0 and a leading zero stay", "<span class=\"fnt0\">a<span class=\"fnt01\">b",
       "<span class=\"fnt0\">a<span class=\"fnt01\">b"},
      {"the hint block is cut", "Question<div class=hint>Hint</div>", "Question"},
      {"picture heads go, the reference stays", "See <img border=0 src=\"a.gif\"> it",
       "See <\"a.gif\"> it"},
      {"line ends become paragraph marks", "a\r\nb", "a \\par b"},
      {"two line ends in a row make one mark", "a\r\rb", "a \\par b"},
      // the four marks of two line ends become two in one pass, not one
      {"four line ends make two marks", "a\r\r\r\rb", "a \\par  \\par b"},
      {"six line ends make three marks", "a\r\r\r\r\r\rb", "a \\par  \\par  \\par b"},
      {"blanks collapse and ends are trimmed", "  a    b  ", "a b"},
      {"sub- and superscripts", "x<sup>2</sup></sub> H<sub>2", "x\\super 2\\nosupersub  H\\sub 2"},
      {"a Symbol character shows in font 111", "a &sup3; b", "a \\f111\\'b3\\f1  b"},
      {"a digit after a symbol stays text", "&pound;5", "\\f111\\'a3\\f1 5"},
      {"braces and backslashes are escaped", "{x}\\y", "\\{x\\}\\\\y"},
      {"Cyrillic becomes escaped bytes", std::string("Да"_w), "\\'c4\\'e0"},
      {"inserted RTF is not searched again", "<sub>**", "\\sub  \\par "},
  };
  // The second argument false marks the page as belonging to this edition; with true the result is
  // empty, as the last test of this group checks.
  for (const PageCase& c : cases) EXPECT_EQ(QUETOTXT(c.page, false), c.rtf) << c.what;
}

// A page of a test built by the HTML editor loses its tags whatever their
// case; its pictures leave no trace, its line breaks and paragraphs end lines.
TEST(QuestionPageAsRtf, PagesOfTheHtmlEditorLoseTheirTags) {
  // These pages go through QUETOTXT with a third argument of true, under which tags are stripped
  // whatever their letter case while a lone angle bracket stays text.
  const std::vector<PageCase> cases = {
      {"paragraph and picture in capitals", "<P>Where is it?</P><P><IMG src=\"map.gif\" border=0></P>",
       "Where is it?"},
      {"tags in small letters", "<p>One<br>two</p>", "One \\par two"},
      {"mixed case, font and bold", "<Font color=red><B>Hot</B></FONT> tea", "Hot tea"},
      {"sub- and superscripts of any case", "H<SUB>2</SUB>O x<sup>2</sup>",
       "H\\sub 2\\nosupersub O x\\super 2\\nosupersub "},
      {"a lone angle bracket is text", "a < b and c > d", "a < b and c > d"},
      {"the hint block is cut", "<P>Q</P><div class=\"divhint\">Hint</div>", "Q"},
  };
  // The check after the loop shows the same kind of text without the third argument keeps its
  // angle brackets.
  for (const PageCase& c : cases) EXPECT_EQ(QUETOTXT(c.page, false, true), c.rtf) << c.what;
  // This edition's own pages keep their text as written.
  EXPECT_EQ(QUETOTXT("a<b and c>d", false), "a<b and c>d");
}

// A page with a style span, which the first table turns into plain "Hello", gives the empty string
// once it belongs to another program.
TEST(QuestionPageAsRtf, TestOfAnotherProgramGivesNothing) {
  EXPECT_EQ(QUETOTXT("<span class=\"fnt1\">Hello</span>", true), "");
}

// The font table of a text, as an RTF reader sees it.
std::vector<rtf::Font> fontsOf(const std::string& text) { return rtf::read(text).fonts; }

TEST(SymbolFontAdded, JoinsTheFontTableAsFont111) {
  struct Case {
    const char* what;
    std::string text;
    // The count includes the added font, e.g. a grouped table of two fonts becomes three.
    std::size_t fonts;  // fonts after the change
  };
  const std::vector<Case> cases = {
      {"table of groups", "{\\rtf1{\\fonttbl{\\f0\\fswiss Arial;}{\\f1 Courier;}}x}", 3},
      {"table without groups", "{\\rtf1{\\fonttbl\\f0\\fswiss Arial;}x}", 2},
      {"table followed by a colour table", "{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red1\\green2\\blue3;}x}", 2},
  };
  // For each form of font table the added entry must come last, with kSymbolFontNumber, the Symbol
  // charset and the name Symbol, and the shown text must stay "x", so the insertion adds nothing
  // visible.
  for (const Case& c : cases) {
    const std::string out = FONTSYMB(c.text);
    const std::vector<rtf::Font> fonts = fontsOf(out);
    ASSERT_EQ(fonts.size(), c.fonts) << c.what << ": " << out;
    EXPECT_EQ(fonts.back().number, kSymbolFontNumber) << c.what;
    EXPECT_EQ(fonts.back().charset, rtf::kCharsetSymbol) << c.what;
    EXPECT_EQ(fonts.back().name, "Symbol") << c.what;
    EXPECT_EQ(rtf::plainText(rtf::read(out)), "x") << c.what;
  }
}

// Neither text has a complete font table: one has none, the other's table is never closed;
// FONTSYMB must return both byte for byte.
TEST(SymbolFontAdded, TextWithoutFontTableIsUnchanged) {
  for (const std::string text : {"{\\rtf1 x}", "{\\rtf1{\\fonttbl{\\f0 Arial;}"})
    EXPECT_EQ(FONTSYMB(text), text);
}

TEST(TemplateRead, KeepsBracketsAndRepairsSplitNames) {
  TempFolder tmp;
  const fs::path file = tmp.path / "prti1.rtf";
  // The name SURNAME is split by a bold group and a \x1A byte follows the last brace; the read
  // must join the name, drop that byte and put the given charset word in place of the old one.
  std::ofstream(file, std::ios::binary)
      << "{\\rtf1{\\fonttbl{\\f0\\fcharset0 Arial;}}[SUR{\\b NAME}] [TABLEA][BALLQ]}\x1A";
  std::string text;
  // CREATEFORMPROT reports success through its returned status and hands the repaired template
  // back through its last argument.
  ASSERT_TRUE(CREATEFORMPROT(file, "fcharset204", text));
  EXPECT_EQ(text, "{\\rtf1{\\fonttbl{\\f0\\fcharset204 Arial;}}[SURNAME] [TABLEA][BALLQ]}");
}

TEST(TemplateRead, RefusesFifoAndLinkToOneWithoutBlocking) {
  TempFolder tmp;
  const fs::path fifo = tmp.path / "prti2.rtf";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const fs::path link = tmp.path / "prti3.rtf";
  // The link leads to the FIFO, so following it reaches the same pipe; both must be refused
  // without opening it for reading, which would block while no writer is present.
  fs::create_symlink(fifo, link);
  // What cannot be read says why: the read's cause and errno.
  struct Case {
    fs::path file;
    velmora::sys::SysCode code;
    // Refused cases carry errno 0 except the directory, which carries EISDIR; a missing file is a
    // plain failure with ENOENT.
    int error;
  } cases[] = {
      {fifo, velmora::sys::SysCode::Refused, 0},
      {link, velmora::sys::SysCode::Refused, 0},
      {tmp.path, velmora::sys::SysCode::Refused, EISDIR},
      {tmp.path / "none.rtf", velmora::sys::SysCode::Failed, ENOENT},
  };
  for (const Case& c : cases) {
    // The text starts non-empty so the last check proves a failed read clears it instead of
    // leaving it as it was.
    std::string text = "before";
    const velmora::sys::Status read = CREATEFORMPROT(c.file, "fcharset204", text);
    EXPECT_TRUE(read.is(c.code)) << c.file << ": " << read.code;
    EXPECT_EQ(read.error, c.error) << c.file;
    // Every failure carries this same text whatever its cause, so only the code and errno tell the
    // cases apart.
    EXPECT_EQ(read.text, "not a readable file") << c.file;
    EXPECT_EQ(text, "") << c.file;
  }
}

}  // namespace
