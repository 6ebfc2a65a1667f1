/*
 * Checks the text helpers for tagged question markup. They take the text between a pair of
 * bracketed tags, repair tags broken up by HTML, delete tag pairs with their content, find
 * questions by [QUE] pairs, turn a [HINT] pair into its HTML block and collect picture names from
 * IMG tags. Each test feeds literal text and compares the exact output.
 */
#include <gtest/gtest.h>

#include "platform/text/literal.h"
#include "core/testfiles/project_text.h"
#include "core/testfiles/test_format.h"

using namespace velmora::testfiles;
using namespace velmora::text::literals;

TEST(ExtractTag, ContentBetweenTheFirstTwoOccurrences) {
  struct Case {
    std::string_view tag, text;
    int mode;
    std::string expected;
  };
  // Mode 1 returns the text between the first two tags with blanks, tabs and line ends trimmed.
  // Mode 0 also strips HTML tags, turns &nbsp; into a blank and drops line breaks, so "Mos\r\ncow"
  // becomes "Moscow". Fewer than two tags, or nothing between them, gives an empty string.
  const Case cases[] = {
      {"[HEADER]", "no tags at all", 0, ""},
      {"[HEADER]", "[HEADER] only once", 0, ""},
      {"[HEADER]", "[HEADER][HEADER]", 0, ""},
      {"[HEADER]", "x[HEADER] a [HEADER]b[HEADER] c [HEADER]", 1, "a"},
      {"[HEADER]", "[HEADER]\t\r\n <B>Title</B>&nbsp;one  [HEADER]", 1, "<B>Title</B>&nbsp;one"},
      {"[HEADER]", "[HEADER]\t\r\n <B>Title</B>&nbsp;one  [HEADER]", 0, "Title one"},
      {"[DETAIL]", "[DETAIL] S Mos\r\ncow :2:1 [DETAIL]", 0, "S Moscow :2:1"},
      // Each span is removed everywhere before the next "<" is looked at.
      {"[DETAIL]", "[DETAIL]<b>x<<b>i>[DETAIL]", 0, "x"},
      {"[DETAIL]", "[DETAIL]a<b>b</b>c<i>d</i>[DETAIL]", 0, "abcd"},
      // A "<" without ">" ends the removal and stays.
      {"[DETAIL]", "[DETAIL] <b>1</b> < 2 [DETAIL]", 0, "1 < 2"},
      {"[DETAIL]", "[DETAIL]&nbsp;<P>&nbsp;</P>[DETAIL]", 0, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(EXTRTAGHTML(c.tag, c.text, c.mode), c.expected) << c.text << " mode " << c.mode;
}

TEST(RepairTags, BrokenTagsAreRepairedOthersStay) {
  struct Case {
    std::string text, expected;
  };
  // A bracket whose inside reads as a known tag name, once HTML tags and line breaks are removed,
  // is rewritten as that tag. "[1]", "[word]" and "PLANS" are not tag names, and &nbsp; is not
  // removed, so those stay as they are.
  const Case cases[] = {
      {"a [<B>DETAIL</B>] S x:1:1 [DETAIL] b", "a [DETAIL] S x:1:1 [DETAIL] b"},
      {"[1] and [word] and [QUE]", "[1] and [word] and [QUE]"},
      // two broken tags side by side, both repaired in one pass
      {"[<I>QUE</I>][<FONT color=red>HINT</FONT>]", "[QUE][HINT]"},
      // every occurrence of a broken span is repaired, also those before it
      {"[Q<b>UE</b>] x [<B>HEADER</B>] y [Q<b>UE</b>]", "[QUE] x [HEADER] y [QUE]"},
      {"[&nbsp;<b>PLAN</b>] [<b>PLANS</b>]", "[&nbsp;<b>PLAN</b>] [<b>PLANS</b>]"},
      {"[<b>DET</b>\r\nAIL]", "[DETAIL]"},
  };
  for (const auto& c : cases) {
    TagRepair r = CLEARTAGHTML(c.text);
    EXPECT_TRUE(r.ok) << c.text;
    EXPECT_EQ(r.text, c.expected) << c.text;
  }
}

TEST(RepairTags, UnpairedBracketsGiveTheErrorText) {
  // Both texts hold different numbers of "[" and "]" (three against two, and one against two),
  // which gives ok false and the fixed error text after "ERROR\r\n".
  for (std::string_view text : {"[QUE] a lone [ here [QUE]", "x ] [HEADER]"}) {
    TagRepair r = CLEARTAGHTML(text);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.text, "ERROR\r\n" + std::string("Несоответствие количества [ ]"_w));
  }
}

TEST(DeleteQuestionPairs, DetailPlanAndWaveGoWithTheirContent) {
  // DETAIL, PLAN and WAVE pairs go with the text between them, while HINT pairs are left.
  EXPECT_EQ(DELTAGQUE("a[DETAIL]S x:1:1[DETAIL]b[PLAN]p.gif[PLAN]c[WAVE]w.wav[WAVE]d[HINT]h[HINT]"),
            "abcd[HINT]h[HINT]");
  // the same pair written twice goes twice; a lone tag stays
  EXPECT_EQ(DELTAGQUE("[WAVE]a[WAVE]x[WAVE]a[WAVE] [PLAN]"), "x [PLAN]");
}

TEST(Questions, CountedByPairsOfQueTags) {
  // The five [QUE] tags pair up in order: the first two hold question 1 and the next two question
  // 2. The fifth has no partner, so question 3 is empty, and numbering starts at 1.
  std::string text = "[HEADER]t[HEADER][QUE] one [QUE][QUE]\r\n two [QUE][QUE] half";
  EXPECT_EQ(countQueTags(text), 5u);
  EXPECT_EQ(EXTRQUEHTML(text, 1), "one");
  EXPECT_EQ(EXTRQUEHTML(text, 2), "two");
  EXPECT_EQ(EXTRQUEHTML(text, 3), "");
  EXPECT_EQ(EXTRQUEHTML(text, 0), "");
  // TEXTQUENUMBER returns the question with its tags and its inner line end untrimmed, where
  // EXTRQUEHTML trims it.
  EXPECT_EQ(TEXTQUENUMBER(text, 2), "[QUE]\r\n two [QUE]");
  EXPECT_EQ(TEXTQUENUMBER(text, 3), "");
}

TEST(Hint, OnlyTheHintInsideItsPairBecomesTheBlock) {
  std::string block = hintBlock(Edition::v61, "tip");
  EXPECT_EQ(block,
            std::string("<div class=\"divh\" id=\"Obv\"><table border=1 width=\"100%\" cellpadding=\"10\" "
                        "cellspacing=1><tr><td onclick=document.getElementById(\"Obv\").style.display="
                        "\"none\"; > <u><b><font color=\"red\" size=1>") +
                std::string("Подсказка"_w) + "</font></b></u>tip </td></tr></table></div>");
  // The trimmed text inside the pair becomes the block, while the same word outside the pair stays
  // as text. A pair holding only blanks gives no block, and no tag text is left in either result.
  EXPECT_EQ(TRANSHINT("see tip [HINT] tip [HINT] tip"), "see tip  " + block + "  tip");
  EXPECT_EQ(TRANSHINT("q [HINT]  [HINT] [HINT]"), "q    ");
}

TEST(Pictures, SrcOfEveryImgTagRepeatsKept) {
  // Only the first, second and fifth tags are collected. Lower-case img, an unquoted src and a src
  // a thousand characters into the tag are not, while a line break before src and a repeated name
  // are kept.
  std::string text =
      "<IMG src=\"a.gif\"> <IMG alt=x src=\"b b.png\" > <img src=\"c.gif\"> <IMG src=d.gif> "
      "<IMG border=0\r\nsrc=\"a.gif\">" "<IMG " + std::string(1000, 'x') + " src=\"far.gif\">";
  EXPECT_EQ(QUEPICT(text), (std::vector<std::string>{"a.gif", "b b.png", "a.gif"}));
}
