/*
 * Tests the code-page text helpers: the compile-time _w literal, conversion to and from UTF-8 and
 * UTF-16, case mapping and collation in the page, two kinds of splitting, number and date
 * formatting, and a weighted draw whose random source a test can replace.
 */
#include <gtest/gtest.h>

#include "platform/text/cp1251.h"
#include "platform/text/draw.h"
#include "platform/text/literal.h"
#include "platform/text/strings.h"

using namespace velmora::text;
using namespace velmora::text::literals;

TEST(Cp1251, LiteralBecomesCodePageBytesAtCompileTime) {
  constexpr std::string_view s = "Ёж Яя"_w;
  static_assert(s.size() == 5);
  EXPECT_EQ(s, std::string_view("\xA8\xE6\x20\xDF\xFF", 5));
  EXPECT_EQ("Ok"_w, "Ok");
}

TEST(Cp1251, RoundTripOfEveryDefinedByte) {
  std::string all;
  // The loop starts at 1, so no NUL enters the string, and byte 0x98 is kept out of the round
  // trips.
  for (int b = 1; b < 256; ++b)
    if (b != 0x98) all += static_cast<char>(b);
  EXPECT_EQ(fromUtf8(toUtf8(all)), all);
  EXPECT_EQ(fromUtf16(toUtf16(all)), all);
}

TEST(Cp1251, Utf8EdgeCases) {
  EXPECT_EQ(toUtf8("\xB9"), "\xE2\x84\x96");          // №
  EXPECT_EQ(fromUtf8("a\xE4\xB8\xAD" "b"), "a?b");     // a CJK character is not in the page
  EXPECT_EQ(fromUtf8("\xD0"), "?");                    // cut sequence
  EXPECT_FALSE(fitsCp1251("\xE2\x82\xAC\xE4\xB8\xAD"));
  EXPECT_TRUE(fitsCp1251("\xE2\x82\xAC"));             // the euro sign is in the page
}

TEST(Cp1251, UpperAndLowerCaseFollowThePage) {
  EXPECT_EQ(upper("абвгдеёжзийклмнопрстуфхцчшщъыьэюя abc"_w),
            "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ ABC"_w);
  EXPECT_EQ(lower("ЁЖІЇЄЎ"_w), "ёжіїєў"_w);
  EXPECT_EQ(upper("12.5-%"), "12.5-%");
}

TEST(Cp1251, CollationPutsYoAfterYeAndIgnoresCaseFirst) {
  // Letters compare first with case ignored, so Е < Ё < Ж and абв < АБГ; only on a tie do capitals
  // come first; Latin sorts before Cyrillic, and a prefix sorts before the longer name.
  EXPECT_LT(collate("Ежов"_w, "Ёлкин"_w), 0);
  EXPECT_LT(collate("Ёлкин"_w, "Жуков"_w), 0);
  EXPECT_LT(collate("абв"_w, "АБГ"_w), 0);
  EXPECT_LT(collate("Иванов"_w, "иванов"_w), 0);
  EXPECT_EQ(collate("Иванов"_w, "Иванов"_w), 0);
  EXPECT_LT(collate("Smith", "Андреев"_w), 0);
  EXPECT_LT(collate("Ив"_w, "Иванов"_w), 0);
}

TEST(Strings, TrimRemovesControlsAtStartAndOnlyBlanksAtEnd) {
  // At the start, tabs, CR and LF go with the blanks; at the end only blanks go, so a trailing CR
  // LF stays.
  struct Case { const char* in; const char* out; } cases[] = {
      {"  \t\r\nabc  ", "abc"}, {"abc\r\n", "abc\r\n"}, {"", ""}, {"   ", ""}, {"a b", "a b"}};
  for (auto& c : cases) EXPECT_EQ(trim(c.in), c.out) << c.in;
}

TEST(Strings, TokenSplitTakesRunsAsOneSeparator) {
  // A run like "| |" counts as one separator around a blank token, and the trailing "|" adds no
  // token: 12, 1, 3, "5 ", " ", "0101 ", " ", "pl.gif " make the 8.
  std::string line = "12|1|3|5 | |0101 | |pl.gif |";
  auto t = tokens(line, "|");
  ASSERT_EQ(t.size(), 8u);
  EXPECT_EQ(t[3], "5 ");
  EXPECT_EQ(t[4], " ");
  // Indexes are 1-based and leading separators are skipped; past the last token the result is
  // empty.
  EXPECT_EQ(tokenAt("||a||b|", 2, "|"), "b");
  EXPECT_EQ(tokenAt("a", 3, "|"), "");
  EXPECT_EQ(tokenCount(":::", ":"), 0u);
  EXPECT_EQ(tokenCount("a=:b", "=:"), 2u);
}

TEST(Strings, QuoteAwareSplitKeepsSeparatorsInsideQuotes) {
  // Here every separator counts, so empty fields and a trailing empty field are kept, while quoted
  // text is never split and an unclosed quote runs to the end.
  struct Case { const char* in; const char* sep; std::vector<std::string> out; } cases[] = {
      {"a,,b", ",", {"a", "", "b"}},
      {"\"x,y\",z", ",", {"\"x,y\"", "z"}},
      {"'it,s',\"q\"", ",", {"'it,s'", "\"q\""}},
      {"'open,never,closed", ",", {"'open,never,closed"}},
      {"", ",", {""}},
      {"a\r\nb\r\n", "\r\n", {"a", "b", ""}},
      {"BALL:10=5:'a:b'=4", ":", {"BALL", "10=5", "'a:b'=4"}},
  };
  for (auto& c : cases) EXPECT_EQ(splitQuoted(c.in, c.sep), c.out) << c.in;
}

TEST(Strings, PrefixRuleOfLookups) {
  EXPECT_TRUE(prefixEquals("Иванов     "_w, "Иванов"_w));
  EXPECT_TRUE(prefixEquals("anything", ""));
  EXPECT_FALSE(prefixEquals("Ив", "Иванов"_w));
}

TEST(Strings, NumbersAndDates) {
  // Leading blanks are skipped, a comma serves as the decimal point, and text that starts with no
  // number gives 0.
  EXPECT_DOUBLE_EQ(toNumber(" 12.5abc"), 12.5);
  EXPECT_DOUBLE_EQ(toNumber("-3,25"), -3.25);
  EXPECT_DOUBLE_EQ(toNumber("x"), 0);
  EXPECT_TRUE(isNumber(" -1.5 "));
  EXPECT_FALSE(isNumber("1.2.3"));
  EXPECT_EQ(formatNumber(3.14159, 6, 2), "  3.14");
  // whole numbers and the rest without decimals: a negative zero is "0"
  EXPECT_EQ(formatNumber(42), "42");
  EXPECT_EQ(formatNumber(-7, 4), "  -7");
  EXPECT_EQ(formatNumber(-0.0), "0");
  EXPECT_EQ(formatNumber(-0.4), "0");
  // 2.5 gives "2" and -0.4 gives "0" without a sign.
  EXPECT_EQ(formatNumber(2.5), "2");
  EXPECT_EQ(formatNumber(1e16), "10000000000000000");
  EXPECT_EQ(zeroPad(7, 4), "0007");
  EXPECT_EQ(formatDate({2014, 2, 5}), "05.02.2014");
  EXPECT_EQ(parseDate("29.02.2016"), (Date{2016, 2, 29}));
  EXPECT_FALSE(parseDate("29.02.2015"));
  EXPECT_EQ(toDbfDate({2014, 2, 5}), "20140205");
  EXPECT_EQ(fromDbfDate("        "), Date{});
  EXPECT_EQ(dayOfYear({2016, 12, 31}), 366);
  // The 31 days of January plus 5 give 36.
  EXPECT_EQ(dayOfYear({2014, 2, 5}), 36);
  EXPECT_EQ(htmlEscape("<a href=\"x\">&'"), "&lt;a href=&quot;x&quot;&gt;&amp;&#39;");
}

TEST(Draw, EndsComeHalfAsOftenAsTheMiddle) {
  // Each end weighs half as much as a middle value: for m = 5 that is 4 units, so r below 0.125
  // gives 1, r from 0.875 gives 5 and each middle value spans 0.25; for m = 2 the split is at 0.5,
  // and m = 1 always gives 1.
  struct Case { double r; int m; int want; } cases[] = {
      {0.0, 5, 1}, {0.124, 5, 1}, {0.125, 5, 2}, {0.874, 5, 4}, {0.875, 5, 5},
      {0.999999, 5, 5}, {0.5, 1, 1}, {0.5, 2, 2}, {0.49, 2, 1}};
  for (auto& c : cases) {
    setRandomSource([&] { return c.r; });
    EXPECT_EQ(draw(c.m), c.want) << c.r << " " << c.m;
  }
  // An empty function puts back the default source, whose draws must still stay within 1..7.
  setRandomSource({});
  for (int i = 0; i < 1000; ++i) {
    int v = draw(7);
    ASSERT_GE(v, 1);
    ASSERT_LE(v, 7);
  }
}
