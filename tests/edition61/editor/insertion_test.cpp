/*
 * Tests the question editor's insertion helpers: question blocks for each answer type, where a new
 * question goes, reading the section list, checking a selected question, appending wave, hint and
 * plan blocks, media name checks, table widths and table HTML, and the symbol character codes.
 */
#include "edition61/editor/insertion.h"

#include <gtest/gtest.h>

#include "platform/text/literal.h"

using velmora::editor::fileNameOf;
using velmora::editor::mediaNameAllowed;
using namespace velmora::edition61;
using namespace velmora::text::literals;

namespace {
}  // namespace

TEST(Insertion, QuestionBlockOfEachTypeEscapesTheTypedText) {
  struct Case {
    int type;
    long points, section;
    std::string typed, block;
  } cases[] = {
      {1, 2, 1, "Вопрос"_s,
       " <BR><BR>[QUE] <BR>[DETAIL]  000000000:2:1 [DETAIL] <BR>Вопрос <BR>[QUE] <BR><BR>"_s},
      {2, 0, 3, "  x < 5 && y > 2\r\nдальше  "_s,
       " <BR><BR>[QUE] <BR>[DETAIL] S  * * * * * * * * * *  :0:3 [DETAIL] <BR>"
         "x &lt; 5 &amp;&amp; y &gt; 2<BR>дальше <BR>[QUE] <BR><BR>"_s},
      {5, 10, 2, "", " <BR><BR>[QUE] <BR>[DETAIL] R000000000:10:2 [DETAIL] <BR> <BR>[QUE] <BR><BR>"},
      {7, 1, 1, "", " <BR><BR>[QUE] <BR>[DETAIL] P  * * * * * * * * * *  :1:1 [DETAIL] <BR> <BR>[QUE] <BR><BR>"},
  };
  // [DETAIL] holds a per-type head, then ":points:section". Typed text is trimmed, its &, < and >
  // become entities, its CRLF becomes "<BR>", and empty text becomes a single blank.
  for (const Case& c : cases) EXPECT_EQ(questionBlock(c.type, c.points, c.section, c.typed), c.block) << c.type;
  // There are nine answer types, and the ninth has the letter Z.
  ASSERT_EQ(answerTypes().size(), 9u);
  EXPECT_EQ(std::string(1, answerTypes()[8].letter), "Z");
}

TEST(Insertion, BracketsInTheQuestionTextAreRefused) {
  // A "<" is allowed, but any "[" or "]" is refused, whether or not it is paired.
  EXPECT_TRUE(questionTextAllowed("a < b"));
  EXPECT_FALSE(questionTextAllowed("see [QUE]"));
  EXPECT_FALSE(questionTextAllowed("x]"));
}

TEST(Insertion, NewQuestionGoesBeforeQuestionNOrAtTheEnd) {
  const std::string text = "H [QUE] one [QUE] mid [QUE] two [QUE] tail";
  struct Case {
    long n;
    std::string out;
  } cases[] = {
      {0, "H #[QUE] one [QUE] mid [QUE] two [QUE] tail"},
      {1, "H #[QUE] one [QUE] mid [QUE] two [QUE] tail"},
      {2, "H [QUE] one [QUE] mid #[QUE] two [QUE] tail"},
      {3, "H [QUE] one [QUE] mid [QUE] two [QUE] tail#"},
  };
  // Question n opens at [QUE] marker 2n-1. For example n=2 goes before the third marker, n=0 acts
  // like 1, and an n past the last question appends at the end.
  for (const Case& c : cases) EXPECT_EQ(insertQuestionBefore(text, "#", c.n), c.out) << c.n;
  // Text with no [QUE] marker gets the new question at its end.
  EXPECT_EQ(insertQuestionBefore("no questions", "#", 1), "no questions#");
}

TEST(Insertion, SectionsFromTheSectionList) {
  // Tags such as <b> are dropped from the number, "*" ends each descriptor, and a quoted name
  // keeps a "*" inside it.
  auto s = sectionChoices("[SECTION] <b>1</b>:Первый:5:0:0* 2:'a*b':3:0:0 * [SECTION]"_s);
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0].number, 1);
  EXPECT_EQ(s[0].name, "Первый"_s);
  EXPECT_EQ(s[1].number, 2);
  EXPECT_EQ(s[1].name, "'a*b'");  // a quote groups across the separator
  // Written without "*" between descriptors: one section.
  auto one = sectionChoices("[SECTION] 4:Alpha:1:0:0 5:Beta:1:0:0 [SECTION]");
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].number, 4);
  EXPECT_EQ(one[0].name, "Alpha");
  // Text without [SECTION] tags offers no sections.
  EXPECT_TRUE(sectionChoices("[HEADER] x [HEADER]").empty());
}

TEST(Insertion, SelectionMustBeOneWholeQuestion) {
  struct Case {
    const char* html;
    SelectedQuestion result;
  } cases[] = {
      {"[QUE] text [DETAIL]S1:1:1[DETAIL] [QUE]", SelectedQuestion::Ok},
      {"[QUE] one [QUE] <BR> [QUE] half", SelectedQuestion::NotOneQuestion},
      {"[QUE] one [QUE][QUE] two [QUE]", SelectedQuestion::NotOneQuestion},
      {"no tags", SelectedQuestion::NotOneQuestion},
      {"[QUE] <BR>&nbsp; <P></P>[QUE]", SelectedQuestion::EmptyQuestion},
  };
  // Ok needs exactly two [QUE] markers. Content made only of <BR>, &nbsp; and empty <P></P> counts
  // as an empty question.
  for (const Case& c : cases) EXPECT_EQ(checkSelectedQuestion(c.html), c.result) << c.html;
}

TEST(Insertion, BlocksGoWhereTheClosingTagStood) {
  const std::string q = "[QUE] Q [DETAIL]S1:1:1[DETAIL] [QUE]";
  // The block goes just before the closing [QUE], after the [DETAIL] part, and is followed by "
  // <BR> ".
  EXPECT_EQ(withBlockAtEnd(q, waveBlock("a.wav")), "[QUE] Q [DETAIL]S1:1:1[DETAIL] [WAVE] a.wav [WAVE] <BR> [QUE]");
  EXPECT_EQ(withBlockAtEnd(q, hintBlock()),
            "[QUE] Q [DETAIL]S1:1:1[DETAIL] [HINT] <BR>  * * * * * * * * * * * * * * * * <BR>[HINT]<BR> [QUE]");
  EXPECT_EQ(withBlockAtEnd(q, planBlock("p.gif")), "[QUE] Q [DETAIL]S1:1:1[DETAIL] [PLAN] p.gif [PLAN] <BR> [QUE]");
}

TEST(Insertion, MediaNamesTheBuilderWouldRefuse) {
  struct Case {
    const char* name;
    bool allowed;
  } cases[] = {
      {"sound.wav", true}, {"a b.mp3", true}, {"a|b.wav", false}, {"[x].gif", false},
      {"a]b.jpg", false},  {"", false},       {"..", false},      {"q\"x.gif", false},
  };
  // Names with "|", "[", "]" or a quote are refused, as are an empty name and "..". A blank inside
  // a name is allowed.
  for (const Case& c : cases) EXPECT_EQ(mediaNameAllowed(c.name), c.allowed) << c.name;
  // Both "/" and "\" are taken as separators.
  EXPECT_EQ(fileNameOf("/home/u/pic.gif"), "pic.gif");
  EXPECT_EQ(fileNameOf("C:\\a\\pic.gif"), "pic.gif");
}

TEST(Insertion, TableWidthsAreWholeNumbersWithinAHundred) {
  struct Case {
    const char* typed;
    std::optional<std::vector<int>> widths;
  } cases[] = {
      {"70,30", std::vector<int>{70, 30}},
      {" 50 , 40 ", std::vector<int>{50, 40}},
      {"100", std::vector<int>{100}},
      {"60,50", std::nullopt},
      {"60%", std::nullopt},
      {"30\" onclick=\"x", std::nullopt},
      {"70,", std::nullopt},
      {"-10,20", std::nullopt},
      {"2.5", std::nullopt},
      {"99999999999", std::nullopt},
  };
  // Widths must be whole numbers with a total of at most 100, so 60+50=110 is refused. A sign, a
  // "%", a decimal point, a trailing comma, injected markup and a number too large to hold are
  // refused too.
  for (const Case& c : cases) EXPECT_EQ(tableWidths(c.typed), c.widths) << c.typed;
  // Each row has one cell per width and ends with CRLF. Zero rows leave only the frame.
  EXPECT_EQ(tableHtml({50, 40}, 2),
            "<TABLE style=\"WIDTH: 400px; HEIGHT: 100px\"  border=1 cellSpacing=0 cellPadding=0 ><TBODY>"
            "<TR><TD width=50%> </TD><TD width=40%> </TD></TR>\r\n"
            "<TR><TD width=50%> </TD><TD width=40%> </TD></TR>\r\n</TBODY></TABLE>\r\n");
  EXPECT_EQ(tableHtml({70, 30}, 0),
            "<TABLE style=\"WIDTH: 400px; HEIGHT: 100px\"  border=1 cellSpacing=0 cellPadding=0 ><TBODY>"
            "</TBODY></TABLE>\r\n");
}

TEST(Insertion, SymbolCharacters) {
  std::vector<int> codes = symbolCodes();
  // The codes are 'A' to 'X' (65 to 88, 24 codes), then 'a' to 'x' (97 to 120, 24 codes), so index
  // 24 starts the lower case.
  ASSERT_EQ(codes.size(), 48u);
  EXPECT_EQ(codes.front(), 65);
  EXPECT_EQ(codes[23], 88);
  EXPECT_EQ(codes[24], 97);
  EXPECT_EQ(codes.back(), 120);
  EXPECT_EQ(symbolHtml('a'), "<FONT FACE=\"Symbol\">a</FONT>");
}
