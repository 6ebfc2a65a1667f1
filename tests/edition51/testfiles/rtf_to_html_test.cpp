#include "edition51/testfiles/rtf_to_html.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "edition51/testfiles/project_tags.h"
#include "edition51/testfiles/symbol_tables.h"
#include "platform/text/literal.h"
#include "platform/text/strings.h"

using namespace velmora::edition51;
using namespace velmora::text::literals;

namespace {

const std::string kHead =
    "{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset204 Arial;}"
    "{\\f1\\fnil\\fcharset2 Symbol;}{\\f2\\fnil\\fcharset2 Wingdings;}}"
    "{\\colortbl ;\\red255\\green0\\blue0;\\red255\\green255\\blue255;}\\viewkind4\\uc1\\pard\\f0\\fs20 ";

// A question block as the callers pass it: the document head, the text and " \par}".
std::string convert(const std::string& body, std::vector<std::string>& styles) {
  HtmlConversion c;
  c.styles = &styles;
  return RTFTOHTML(kHead + body + " \\par}", c);
}

std::string span(int k) { return "</span><span class=\"fnt" + std::to_string(k) + "\">"; }

const std::string kArial10 = styleText("Arial", 10, false, false, "#000000", false);

TEST(RtfToHtml, OneLookGivesOneSpan) {
  std::vector<std::string> styles;
  const std::string html = convert("a < b & " + std::string("текст"_w), styles);
  EXPECT_EQ(html, span(1) + "a < b & " + std::string("текст"_w) + " \r\r");
  EXPECT_EQ(styles, std::vector<std::string>{kArial10});
  EXPECT_EQ(kArial10, "font-family:Arial; font-size:10pt; font-weight:normal; font-style:normal; "
                      "color:#000000; text-decoration:none;");
  // A second conversion with the same list finds the class it made.
  EXPECT_EQ(convert("x", styles).substr(0, span(1).size()), span(1));
  EXPECT_EQ(styles.size(), 1u);
}

TEST(RtfToHtml, RunsOfAnotherLookGetClassesOfTheirOwn) {
  std::vector<std::string> styles;
  const std::string html = convert("a\\b b\\b0\\i\\ul\\cf1 c\\cf2\\i0\\ulnone\\fs31 d\\fs20 e", styles);
  EXPECT_EQ(html, span(1) + "a" + span(2) + "b" + span(3) + "c" + span(4) + "d" + span(1) + "e " + "\r\r");
  ASSERT_EQ(styles.size(), 4u);
  EXPECT_EQ(styles[1], styleText("Arial", 10, true, false, "#000000", false));
  EXPECT_EQ(styles[2], styleText("Arial", 10, false, true, "#FF0000", true));
  EXPECT_EQ(styles[3], styleText("Arial", 15, false, false, "#000000", false));  // 15.5 points, fraction dropped
}

struct MarkupCase {
  const char* name;
  std::string body;
  std::string text;  // the converted text without its span and ending
};

TEST(RtfToHtml, RaisedAndLoweredText) {
  const MarkupCase cases[] = {
      {"the editor's offsets", "x\\up8 2\\up0 y\\dn8 i\\up0 z", "x<sup>2</sup></sub>y<sub>i</sup></sub>z"},
      {"superscript words", "x\\super 2\\nosupersub y\\sub i\\nosupersub z", "x<sup>2</sup></sub>y<sub>i</sup></sub>z"},
      {"markers typed by the author, blank after them dropped", "a^^^ b+++ c___d+++e",
       "a<sup>b</sup></sub>c<sub>d</sup></sub>e"},
      {"other offsets are plain text", "a\\up6 b\\up0 c", "ab</sup></sub>c"},
  };
  for (const MarkupCase& c : cases) {
    std::vector<std::string> styles;
    EXPECT_EQ(convert(c.body, styles), span(1) + c.text + " \r\r") << c.name;
  }
}

TEST(RtfToHtml, SymbolAndWingdingsCharacters) {
  std::vector<std::string> styles;
  const std::string html = convert("x\\f1 a\\'b9\\f2\\'df\\'41\\f0 y", styles);
  // A Wingdings character is shown in Arial: it takes the class of the Arial text.
  EXPECT_EQ(html, span(1) + "x" + span(2) + "a&sup1;" + span(1) + "&#8592;Ay " + "\r\r");
  ASSERT_EQ(styles.size(), 2u);
  EXPECT_EQ(styles[1], styleText("Symbol", 10, false, false, "#000000", false));
}

TEST(RtfToHtml, HintsBecomeHintBlocks) {
  std::vector<std::string> styles;
  HtmlConversion c;
  c.styles = &styles;
  c.hintWord = "Tip";
  const std::string html = RTFTOHTML(kHead + "q1 [HINT]\\par one\\par [HINT] q2 [HINT] two [HINT] [HINT] open \\par}", c);
  const std::string block1 = "<div class=\"divhint\" id=\"obv\"><table border=1 width=\"100%\" cellpadding=\"10\" "
                             "cellspacing=1><tr><td onclick=document.getElementById(\"obv\").style.display=\"none\"; > "
                             "<p><u><b><font color=\"red\">Tip</b></u></font></p><pre>one\r </pre> </td></tr></table></div>";
  // The hint is trimmed by the program's rule: line ends stay at its end.
  EXPECT_NE(html.find("q1 " + block1 + " q2 "), std::string::npos) << html;
  EXPECT_NE(html.find("<pre>two </pre>"), std::string::npos) << html;
  EXPECT_NE(html.find("[HINT] open"), std::string::npos) << html;  // no closing tag: left as it is
  std::size_t blocks = 0;
  for (std::size_t at = html.find("id=\"obv\""); at != std::string::npos; at = html.find("id=\"obv\"", at + 1)) ++blocks;
  EXPECT_EQ(blocks, 2u) << html;  // both hints, each a block of the same id

  // Every copy of a hint's span becomes the block before the search goes on,
  // so a copy further on is not paired with an earlier stray tag.
  const std::string again = RTFTOHTML(kHead + "[HINT] a [HINT] x [HINT] [HINT] a [HINT] \\par}", c);
  const std::string blockA = block1.substr(0, block1.find("<pre>")) + "<pre>a </pre> </td></tr></table></div>";
  EXPECT_NE(again.find(blockA + " x [HINT] " + blockA), std::string::npos) << again;
}

// A table keeps its cells' text: the box shows it as characters, so the
// walk takes it in, the cells in reading order and each row on its own line.
// The table was written by an office suite (tests/data/rtf/README.md).
TEST(RtfToHtml, TableCellsAreTextInReadingOrder) {
  std::ifstream in(std::filesystem::path(VELMORA_TEST_DATA) / "rtf" / "lo_formats.rtf", std::ios::binary);
  const std::string rtf{std::istreambuf_iterator<char>(in), {}};
  ASSERT_NE(rtf.find("\\trowd"), std::string::npos);
  std::vector<std::string> styles;
  HtmlConversion c;
  c.styles = &styles;
  std::string html = RTFTOHTML(rtf, c);
  for (std::size_t k = 1; k <= styles.size(); ++k) html = velmora::text::replaceAll(html, span(static_cast<int>(k)), "");
  const std::string rows = std::string("ячейка один"_w) + "\tcell two\r" + std::string("три"_w) + "\t4\r";
  EXPECT_NE(html.find(rows), std::string::npos) << html;
  // What stands before and after the table stays in its place.
  EXPECT_LT(html.find(std::string("Угол"_w)), html.find(rows));
  EXPECT_GT(html.find(std::string("Картинка"_w)), html.find(rows));
}

// A conversion first makes the keyboard layout of the start active again,
// then counts the characters still to walk down: the whole count, and the
// count again every 47 characters.
TEST(RtfToHtml, RestoresTheLayoutThenCountsDown) {
  std::vector<std::string> seen, styles;
  ConversionProgress progress;
  progress.restoreLayout = [&seen] { seen.push_back("layout"); };
  progress.countdown = [&seen](const std::string& left) { seen.push_back(left); };
  HtmlConversion c;
  c.styles = &styles;
  c.progress = &progress;
  // 100 letters, the blank and the paragraph end before the closing mark.
  RTFTOHTML(kHead + std::string(100, 'a') + " \\par}", c);
  EXPECT_EQ(seen, (std::vector<std::string>{"layout", "000102", "000102", "000055", "000008"}));
}

TEST(RtfToHtml, ColourTexts) {
  const std::pair<std::uint32_t, const char*> cases[] = {
      {0x0000FF, "#FF0000"}, {0x00FF00, "#00FF00"}, {0xFF0000, "#0000FF"},
      {0xFFFFFF, "#000000"}, {0x000000, "#000000"}, {0x0A0B0C, "#0C0B0A"}};
  for (const auto& [colour, text] : cases) EXPECT_EQ(HTMLCOLOR(colour), text) << colour;
  std::vector<std::string> styles;
  convert("\\cf2 white", styles);
  EXPECT_NE(styles[0].find("color:#000000;"), std::string::npos);
}

TEST(RtfToHtml, StyleBlock) {
  const std::string block = CREATEHTMLSTYLE({"A;", "B;"});
  const std::string head = "<style type=\"text/css\">\r\n\r\n.fnt1 { A; }\r\n.fnt2 { B; }\r\n";
  EXPECT_EQ(block.substr(0, head.size()), head);
  EXPECT_NE(block.find("\r\n.navhint_ {cursor:pointer;color: red;"), std::string::npos);
  EXPECT_EQ(block.substr(block.size() - 19), "\r\n</style></head>\r\n");
}

// A part converted after a head read once gives what converting the head
// and the part together gives, wherever the head ends: inside a word of
// raised or lowered text, inside a table, after text of its own.
TEST(RtfToHtml, PartsAfterAHeadReadOnceConvertAsTheWholeDoes) {
  struct Case {
    std::string head, part;
  };
  const std::string q = "x\\up8 2\\up0  y\\super 3\\nosupersub  \\f1 a\\f2 J\\cf1 r\\cf0 [HINT] h [HINT] \\par}";
  const Case cases[] = {
      {kHead, q},
      {"", kHead + q},
      {kHead + "\\su", "b z" + q},
      {kHead + "\\up", "8 z" + q},
      {kHead + "\\nosupersu", "b z" + q},
      {kHead + "\\", "sub z" + q},
      {kHead + "\\super before ", q},
      {kHead + "text before \\b bold", "er " + q},
      {kHead.substr(0, 60), kHead.substr(60) + q},
      {kHead + "{\\colortbl ;\\red0\\green", "\\blue9;}" + q},
  };
  for (const Case& c : cases) {
    std::vector<std::string> wholeStyles, partStyles;
    HtmlConversion whole{&wholeStyles, {}, nullptr}, part{&partStyles, {}, nullptr};
    const ProjectHead head(c.head);
    EXPECT_EQ(rtfToHtml(head, c.part, part), rtfToHtml(c.head + c.part, whole)) << c.head.substr(std::min<std::size_t>(50, c.head.size())) << "|" << c.part;
    EXPECT_EQ(partStyles, wholeStyles);
    EXPECT_EQ(head.plainText(c.part), rtfPlainText(c.head + c.part));
  }
}

TEST(SymbolTables, RowsAndLookUps) {
  EXPECT_EQ(ASYMB().size(), 24u);
  EXPECT_EQ(AWINGS().size(), 4u);
  EXPECT_EQ(AGRECK().size(), 48u);
  EXPECT_EQ(SYMBOL2HTML('\xB9'), "&sup1;");
  EXPECT_EQ(SYMBOL2HTML('\xB0'), "\xB0");
  EXPECT_EQ(SYMBOL2HTML('a'), "a");  // Greek letters are typed as Latin letters in the face
  EXPECT_EQ(WINGDINGS2HTML('\xE2'), "&#8595;");
  EXPECT_EQ(WINGDINGS2HTML('\xB9'), "\xB9");
  EXPECT_EQ(AGRECK()[27].description, std::string("строчная дельта\t"_w));
  EXPECT_EQ(AGRECK()[47].html, "&omega;");
}

}  // namespace
