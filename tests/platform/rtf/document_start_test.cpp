// Reading on from a beginning read once gives what reading the whole text
// gives, wherever the text is split: inside words, numbers, "\'hh" bytes,
// "\bin" data, font and colour tables, kept groups and tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/rtf/reader.h"

namespace velmora::rtf {
namespace {

namespace fs = std::filesystem;

// Reads the bytes unchanged; a file that cannot be opened gives an empty string, which the test's
// non-empty assertion then reports.
std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Pieces are asserted equal in count first, so indexing both lists by i stays in range; the first
// differing piece ends the test.
void expectSame(const Document& a, const Document& b, const std::string& where) {
  EXPECT_EQ(a.codePage, b.codePage) << where;
  EXPECT_EQ(a.defaultFont, b.defaultFont) << where;
  EXPECT_EQ(a.fonts, b.fonts) << where;
  EXPECT_EQ(a.colors, b.colors) << where;
  EXPECT_EQ(a.headGroups, b.headGroups) << where;
  EXPECT_EQ(a.headWords, b.headWords) << where;
  EXPECT_EQ(a.lastPara, b.lastPara) << where;
  ASSERT_EQ(a.pieces.size(), b.pieces.size()) << where;
  for (std::size_t i = 0; i < a.pieces.size(); ++i) ASSERT_EQ(a.pieces[i], b.pieces[i]) << where << " piece " << i;
}

// The inline texts are broken on purpose: an unclosed document, surplus closing braces, a "\bin4"
// whose data holds braces, and a "\'e" cut after one hex digit.
std::vector<std::string> documents() {
  std::vector<std::string> docs = {
      "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset204 Arial;}{\\f1\\fnil\\fcharset2 "
      "Symbol;}{\\f0\\froman Again;}{\\f12{\\*\\panose 0}Named\\{x\\};}}{\\colortbl ;\\red255\\green0\\blue0;}"
      "\\viewkind4\\uc1\\pard\\f0\\fs20 [HEADER] A [HEADER]\\par \\f1 a\\'b9\\f0\\u1044?\\u-3913 xx\\li-120 b\\par}",
      "{\\rtf1{\\fonttbl{\\f0 A;}}{\\colortbl;\\red1;}{\\colortbl;\\green2;\\blue3;}{\\stylesheet{\\s0 N;}}"
      "\\pard text{\\*\\unknown kept}{\\pict\\bin4 {}}\\\\ more}",
      "{\\rtf1 \\trowd\\cellx100 a\\cell\\row\\pard\\trowd\\cellx100 b\\cell\\row after\\par}",
      "{\\rtf1{\\fonttbl{\\f0 A;}}text {\\fonttbl{\\f1 B;}} \\uc2\\u300ab c{\\b bold}\\line end",
      "plain text without a head \\b bold\\b0  {\\i it}}}",
      "{\\rtf1\\deff3{\\fonttbl{\\f3\\fcharset0 W;}}\\plain\\'e0\\'e",
  };
  for (const char* name : {"rtf/lo_formats.rtf", "rtf/lo_lists.rtf", "fuzz/rtf_convert/project.rtf"})
    docs.push_back(readFile(fs::path(VELMORA_TEST_DATA) / name));
  // Every file in the fuzz folder is added, in directory order, which does not matter because each
  // document is checked on its own.
  for (const auto& e : fs::directory_iterator(fs::path(VELMORA_TEST_DATA) / "fuzz/rtf_reader"))
    docs.push_back(readFile(e.path()));
  return docs;
}

TEST(DocumentStart, ReadingOnGivesWhatReadingTheWholeGives) {
  for (const std::string& doc : documents()) {
    ASSERT_FALSE(doc.empty());
    const Document whole = read(doc);
    // Every split of a short document; about 400 of a longer one.
    const std::size_t step = std::max<std::size_t>(1, doc.size() / 400);
    // Under 800 bytes the step is 1, so every split is tried; a 2000-byte document gets step 5,
    // giving splits 0, 5, …, 1995 and then 2000.
    std::vector<std::size_t> splits;
    for (std::size_t at = 0; at < doc.size(); at += step) splits.push_back(at);
    // The end is added, so the whole text is also read as a start with an empty rest.
    splits.push_back(doc.size());
    for (const std::size_t split : splits) {
      const std::string where = doc.substr(0, 40) + "... split at " + std::to_string(split);
      const ContinuedDocument on = DocumentStart(doc.substr(0, split)).readOn(doc.substr(split));
      expectSame(on.whole(), whole, where);
      EXPECT_EQ(on.plainText(), plainText(whole)) << where;
      for (const Font& f : whole.fonts) {
        ASSERT_NE(on.font(f.number), nullptr) << where;
        EXPECT_EQ(*on.font(f.number), *whole.font(f.number)) << where;
      }
      EXPECT_EQ(on.font(-7), nullptr) << where;
      // The range runs from -1 to one past the last entry, so out-of-range lookups must agree too.
      for (int i = -1; i <= static_cast<int>(whole.colors.size()); ++i) EXPECT_EQ(on.color(i), whole.color(i)) << where;
      // Stops at the first failing split instead of repeating one fault hundreds of times.
      if (testing::Test::HasFailure()) return;
    }
  }
}

TEST(DocumentStart, OneStartIsReadOnWithManyTexts) {
  // One const start is read on four times, so reading on leaves the start as it was; the rests
  // include an empty one and a late font table.
  const DocumentStart head("{\\rtf1{\\fonttbl{\\f0\\fcharset204 A;}{\\f1\\fcharset2 Symbol;}}\\pard\\f1 ");
  for (const std::string rest : {"\\'b9 one\\par}", "\\f0 two}", "", "{\\fonttbl{\\f5 Late;}}x}"}) {
    const std::string whole = "{\\rtf1{\\fonttbl{\\f0\\fcharset204 A;}{\\f1\\fcharset2 Symbol;}}\\pard\\f1 " + rest;
    expectSame(head.readOn(rest).whole(), read(whole), rest);
  }
  // A default start with everything in the rest reads like the whole.
  expectSame(DocumentStart().readOn("{\\rtf1 x}").whole(), read("{\\rtf1 x}"), "empty start");
}

}  // namespace
}  // namespace velmora::rtf
