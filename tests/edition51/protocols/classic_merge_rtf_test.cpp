// An RTF text added at the end of a document file: fonts and colours
// joined, content kept, nothing lost when the file can't be read.
#include "edition51/protocols/merge_rtf.h"

#include <cerrno>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "edition51/protocols/classic_run.h"
#include "platform/rtf/reader.h"
#include "platform/rtf/writer.h"

using namespace velmora;
using namespace velmora::edition51;

namespace {

const rtf::Piece* pieceWith(const rtf::Document& doc, const std::string& text) {
  for (const rtf::Piece& p : doc.pieces)
    if (p.text.find(text) != std::string::npos) return &p;
  return nullptr;
}

TEST(AppendDocument, FontsAndColoursFollowTheirNames) {
  rtf::Document host = rtf::read(
      "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 Times;}}{\\colortbl;\\red255\\green0\\blue0;}\\f0 Host\\par}");
  const rtf::Document added = rtf::read(
      "{\\rtf1{\\fonttbl{\\f0 Times;}{\\f1 Arial;}{\\f111\\fnil\\fcharset2 Symbol;}}"
      "{\\colortbl;\\red0\\green0\\blue255;\\red255\\green0\\blue0;}"
      "\\f0\\cf1 Blue \\f1\\cf2 Red \\f111\\'b3\\f1\\par "
      "\\trowd\\cellx1000\\pard\\intbl\\f0\\cf1 cell\\cell\\row\\pard\\f1 after\\par}");
  appendDocument(host, added);
  const rtf::Document out = rtf::read(rtf::write(host));

  const rtf::Piece* blue = pieceWith(out, "Blue");
  const rtf::Piece* red = pieceWith(out, "Red");
  const rtf::Piece* symbol = pieceWith(out, "\xB3");
  const rtf::Piece* table = pieceWith(out, "\\trowd");
  ASSERT_TRUE(blue && red && symbol && table);
  EXPECT_EQ(out.font(blue->chars.font)->name, "Times");
  EXPECT_EQ(out.color(blue->chars.color)->blue, 255);
  EXPECT_EQ(out.font(red->chars.font)->name, "Arial");
  EXPECT_EQ(out.color(red->chars.color)->red, 255);
  EXPECT_EQ(out.colors.size(), 3u) << "the red of both documents is one entry";
  EXPECT_TRUE(out.isSymbolFont(symbol->chars.font));
  // Inside the table as read: Times is the host's font 1, blue its colour 2.
  EXPECT_NE(table->text.find("\\f1\\cf2 cell"), std::string::npos) << table->text;
  const std::string plain = rtf::plainText(out);
  EXPECT_LT(plain.find("Host"), plain.find("Blue"));
  EXPECT_LT(plain.find("Blue"), plain.find("after"));
}

// A font is shared by name and kind with the first of the host's fonts,
// those added before it included; a number the host has taken gives the
// number after the highest; a colour is shared by all it holds.
TEST(AppendDocument, FontsAndColoursAreSharedWithTheFirstOfTheirKind) {
  rtf::Document host = rtf::read(
      "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f5 Wide;}{\\f2\\fcharset2 Wide;}{\\f3 Arial;}}"
      "{\\colortbl;\\red0\\green0\\blue0;}\\f0 Host\\par}");
  const rtf::Document added = rtf::read(
      "{\\rtf1{\\fonttbl{\\f5 Courier;}{\\f9\\fcharset2 Courier;}{\\f8 Courier;}{\\f3 Arial;}"
      "{\\f1\\fcharset2 Wide;}}{\\colortbl;\\red0\\green0\\blue0;\\red0\\green0\\blue0;\\blue9;}"
      "\\f5\\cf3 a\\f9\\cf2 b\\f8\\cf1 c\\f3\\cf0 d\\f1 e\\par}");
  appendDocument(host, added);
  std::vector<std::pair<int, std::string>> fonts;
  for (const rtf::Font& f : host.fonts) fonts.emplace_back(f.number, f.name);
  const std::vector<std::pair<int, std::string>> wantFonts = {
      {0, "Arial"}, {5, "Wide"}, {2, "Wide"}, {3, "Arial"}, {6, "Courier"}, {9, "Courier"}};
  EXPECT_EQ(fonts, wantFonts);
  ASSERT_EQ(host.colors.size(), 3u);
  EXPECT_TRUE(host.colors[0].automatic);
  EXPECT_FALSE(host.colors[1].automatic);
  EXPECT_EQ(host.colors[2].blue, 9);
  struct Want {
    std::string text;
    int font, color;
  };
  for (const Want& w : {Want{"a", 6, 2}, Want{"b", 9, 1}, Want{"c", 6, 1}, Want{"d", 0, 0}, Want{"e", 2, 0}}) {
    const rtf::Piece* p = pieceWith(host, w.text);
    ASSERT_TRUE(p) << w.text;
    EXPECT_EQ(p->chars.font, w.font) << w.text;
    EXPECT_EQ(p->chars.color, w.color) << w.text;
  }
}

// A host whose font takes the largest number: a clashing font added after it
// gets the lowest free number instead of a number past the end of int.
TEST(AppendDocument, AFontAfterTheLargestNumberTakesTheLowestFree) {
  rtf::Document host = rtf::read("{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f2147483647 Wide;}}\\f0 Host\\par}");
  const rtf::Document added = rtf::read("{\\rtf1{\\fonttbl{\\f0 Courier;}{\\f1 Times;}}\\f0 a\\f1 b\\par}");
  appendDocument(host, added);
  std::vector<std::pair<int, std::string>> fonts;
  for (const rtf::Font& f : host.fonts) fonts.emplace_back(f.number, f.name);
  const std::vector<std::pair<int, std::string>> want = {
      {0, "Arial"}, {2147483647, "Wide"}, {1, "Courier"}, {2, "Times"}};
  EXPECT_EQ(fonts, want);
  EXPECT_EQ(pieceWith(host, "a")->chars.font, 1);
  EXPECT_EQ(pieceWith(host, "b")->chars.font, 2);
}

TEST(MergeFile, NewFileGetsTheTitleThenEachTextInTurn) {
  TempFolder tmp;
  const std::string file = (tmp.path / "T_1.rtf").string();
  for (const char* text : {"{\\rtf1 First run\\par}", "{\\rtf1 Second run\\par}"}) {
    const sys::Status r = MERGERTF(file, text, "\\b Title \\b0", 1 << 20);
    ASSERT_TRUE(r.ok()) << r.text;
  }
  const std::string plain = rtf::plainText(rtf::read(readFile(file)));
  ASSERT_EQ(plain.find("Title"), 0u) << plain;
  EXPECT_EQ(plain.find("Title", 1), std::string::npos) << "the title is written once";
  EXPECT_LT(plain.find("First run"), plain.find("Second run"));
}

TEST(MergeFile, UnreadableFileIsLeftAlone) {
  TempFolder tmp;
  const fs::path fifo = tmp.path / "T_1.rtf";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const sys::Status r = MERGERTF(fifo.string(), "{\\rtf1 x}", "Title", 1 << 20);
  EXPECT_FALSE(r.ok());
  // What is no file is refused, naming it.
  EXPECT_EQ(r.entryKind, sys::EntryKind::Fifo);
  EXPECT_EQ(r.entry, fifo.string());
  EXPECT_TRUE(fs::is_fifo(fifo));

  const fs::path big = tmp.path / "T_2.rtf";
  writeFile(big, "{\\rtf1 " + std::string(2000, 'x') + "}");
  EXPECT_TRUE(MERGERTF(big.string(), "{\\rtf1 y}", "Title", 1000).is(MergeCode::Unreadable));
  EXPECT_EQ(fs::file_size(big), 2008u);
}

TEST(MergeFile, FailedWriteCarriesTheSystemError) {
  TempFolder tmp;
  writeFile(tmp.path / "plain", "not a folder");
  const sys::Status r = MERGERTF((tmp.path / "plain" / "T_1.rtf").string(), "{\\rtf1 x}", "Title", 1 << 20);
  EXPECT_FALSE(r.ok());
  EXPECT_FALSE(r.is(MergeCode::Unreadable));
  EXPECT_EQ(r.error, ENOTDIR);
}

}  // namespace
