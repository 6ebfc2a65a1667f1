/*
 * Tests the helpers that read bracketed tags out of a project's RTF. CLEARTAG mends tags split by
 * RTF codes, the EXTR functions take a tag's content as RTF, HTML or plain text, and
 * SECTIONTOARRAY parses the rows of a section block. kHead is placed before fragments that need a
 * document head.
 */
#include "edition51/testfiles/project_tags.h"

#include <gtest/gtest.h>

#include "platform/text/literal.h"

using namespace velmora::edition51;
using namespace velmora::text::literals;
using velmora::testfiles::kPlainText;

namespace {

const std::string kHead =
    "{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset204 Arial;}}"
    "\\viewkind4\\uc1\\pard ";

struct RepairCase {
  const char* name;
  std::string rtf, repaired;
};

TEST(ClearTag, RepairsTagsBrokenByRtfCodes) {
  // Control words, together with the blank that ends them, are removed from inside brackets, but
  // only when the remaining capitals spell a known tag; so [HEAD], lower-case words, numbers and
  // spans holding another bracket stay as written.
  const RepairCase cases[] = {
      {"bold in the middle of a tag", "x [HEA\\b DER\\b0 ] y", "x [HEADER] y"},
      {"a group inside the brackets", "[DE{\\i SC}R]", "[DESCR]"},
      {"every copy of the broken span", "[QU\\b E] a [QU\\b E] b", "[QUE] a [QUE] b"},
      {"two broken tags side by side", "[HEA\\b DER][DES\\cf1 CR]", "[HEADER][DESCR]"},
      {"the editor's picture tag", "[PI\\ul CT]", "[PICT]"},
      {"a whole tag stays", "[DETAIL] A0:1:1 [DETAIL]", "[DETAIL] A0:1:1 [DETAIL]"},
      {"a bracketed lower-case word", "[word] [x\\b y]", "[word] [x\\b y]"},
      {"a bracketed number", "[12] [1\\b 2]", "[12] [1\\b 2]"},
      {"capitals of the tag alphabet spelling no tag", "[HEAD] [HE\\b AD]", "[HEAD] [HE\\b AD]"},
      {"a Cyrillic word", "[" + std::string("Ответ"_w) + "]", "[" + std::string("Ответ"_w) + "]"},
      {"a span holding another bracket", "[a [QUE]", "[a [QUE]"},
      {"a lone bracket", "[HEA\\b DER", "[HEA\\b DER"},
      {"the default charset reads as Cyrillic", "{\\f0\\fcharset0 Arial;}", "{\\f0\\fcharset204 Arial;}"},
  };
  for (const RepairCase& c : cases) EXPECT_EQ(CLEARTAG(c.rtf), c.repaired) << c.name;
  // Passing a tag list and a charset word replaces fcharset0 with that word rather than with
  // fcharset204.
  EXPECT_EQ(CLEARTAG("\\fcharset0 [QU\\b E]", ATAGTEST(), "fcharset161"), "\\fcharset161 [QUE]");
}

TEST(ClearTag, WalkGoesOnAfterTheRepairedTag) {
  // The repair shortens the text; a broken tag right after it is still found.
  EXPECT_EQ(CLEARTAG("[S\\b ECTION][QU\\b E][HINT]x[HI\\i NT]"), "[SECTION][QUE][HINT]x[HINT]");
}

TEST(ExtrTagHtml, PlainModeKeepsNonBreakingBlanks) {
  const std::string html = "a [WAVE] <b>ring</b>&nbsp;1.wav\r\n [WAVE] b";
  // Plain mode drops mark-up and line ends but keeps &nbsp;. A tag that appears only once has no
  // content.
  EXPECT_EQ(EXTRTAGHTML("[WAVE]", html, kPlainText), "ring&nbsp;1.wav");
  EXPECT_EQ(EXTRTAGHTML("[WAVE]", html), "<b>ring</b>&nbsp;1.wav\r\n");
  EXPECT_EQ(EXTRTAGHTML("[PLAN]", "[PLAN] x.gif", kPlainText), "");
}

TEST(RtfText, PlainTextOfAFragment) {
  // Paragraph ends become \r\n, other control words vanish, and \'c0 becomes the single byte 0xC0.
  EXPECT_EQ(RTFTOTXT(kHead + "one\\par \\b two\\b0\\par \\'c0"), "one\r\ntwo\r\n\xC0");
  EXPECT_EQ(RTFTOTXT(""), "");
}

TEST(RtfText, TagContentOnTheRtfOrOnItsText) {
  const std::string project = kHead + "[HEADER] My \\b title\\b0  [HEADER]  \\par\\par[DESCR] \\par Text \\par [DESCR]";
  EXPECT_EQ(EXTRTAGRTF("HEADER", project, kRtfPlain), "My title");
  EXPECT_EQ(EXTRTAGRTF("HEADER", project), "My \\b title\\b0");
  EXPECT_EQ(EXTRTAGRTF("DESCR", project), "\\par Text \\par");
  EXPECT_EQ(EXTRTAGRTF("RESULT", project, kRtfPlain), "");
}

TEST(RtfText, QuestionsByTheirQueTags) {
  const std::string text = "h [QUE] one [QUE] - [QUE]two\\par [QUE] [QUE][QUE] [QUE] four [QUE]";
  // Tags pair up in order, so question n lies between tag 2n-1 and tag 2n and the "-" between
  // pairs is never read. Question 3 is the adjacent pair [QUE][QUE], and 5 and 0 fall outside
  // every pair.
  const std::pair<long, const char*> cases[] = {{1, "one"}, {2, "two\\par"}, {3, ""}, {4, "four"}, {5, ""}, {0, ""}};
  for (const auto& [n, question] : cases) EXPECT_EQ(EXTRQUERTF(text, n), question) << n;
}

TEST(Sections, RowsOfTheSectionBlock) {
  const std::string project = kHead + "[SECTION] \\par 1:" + std::string("Алгебра"_w) +
                              ":10:5:20 \\par\\par 2: Geometry :3:0:0 \\par 3:a:b:c \\par 4:a:1:2:3:4 \\par    "
                              "\\par 5::x:1:2 \\par [SECTION]";
  const std::string error = std::string("Раздел"_w) + " -> Error";
  // Each row gives a number, a name and three counts, with a trailing 0. A rejected row keeps its
  // place as 0 and the caller's word followed by " -> Error". An empty line between \par\par gives
  // no row, but a line of blanks gives an error row.
  const std::vector<velmora::testfiles::CountedSection> rows = SECTIONTOARRAY(project, "Раздел"_w);
  const std::vector<velmora::testfiles::CountedSection> expected = {
      {{1, std::string("Алгебра"_w), 10, 5, 20}, 0},
      {{2, " Geometry ", 3, 0, 0}, 0},  // the name keeps its blanks
      {{0, error, 0, 0, 0}, 0},         // three ":"
      {{0, error, 0, 0, 0}, 0},         // five ":"
      {{0, error, 0, 0, 0}, 0},         // a line of blanks
      {{5, "x", 1, 2, 0}, 0},           // a run of ":" is one separator
  };
  EXPECT_EQ(rows, expected);
  // Without a [SECTION] block the list is empty.
  EXPECT_TRUE(SECTIONTOARRAY(kHead + "no sections", "S").empty());
}

}  // namespace
