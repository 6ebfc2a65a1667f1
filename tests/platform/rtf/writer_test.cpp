/*
 * Tests the RTF writer by reading a document with read, writing the resulting Document with write,
 * and checking the output. The round-trip test reads the written text again and compares it with
 * the first model, then writes the second model to show the output does not drift. The other tests
 * search the written text for the tags, control words, font-table entries and raw groups that
 * later readers of the file look for.
 */
#include "platform/rtf/writer.h"

#include <gtest/gtest.h>

#include "platform/rtf/reader.h"
#include "platform/text/literal.h"

using namespace velmora::rtf;
using namespace velmora::text::literals;

namespace {

// A header with a two-font table and a colour table; each case body is written after it, so every
// case starts from the same fonts and colours.
const std::string kHead = "{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset204 Arial;}"
                          "{\\f1\\fnil\\fcharset2 Symbol;}}{\\colortbl ;\\red255\\green0\\blue0;}\\viewkind4\\uc1\\pard";

// Closes the outer group that kHead opens, which is why the bodies themselves carry no final
// brace.
std::string doc(const std::string& body) { return kHead + body + "}"; }

// Counts matches, overlapping ones included, because each search resumes one byte past the last
// match's start: "aaa" holds "aa" twice.
std::size_t count(const std::string& s, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t p = s.find(what); p != std::string::npos; p = s.find(what, p + 1)) ++n;
  return n;
}

// Documents that must come back from the writer as the same model.
TEST(RtfWriter, WrittenDocumentsReadBackTheSame) {
  const std::string cases[] = {
      doc("\\f0\\fs20 " + std::string("Вопрос"_w) + " [QUE]\\par [DETAIL] S:1:1 [DETAIL]\\par }"),
      doc("\\b bold\\b0  \\i it\\i0  \\ul un\\ulnone  \\strike st\\strike0  \\cf1 red\\cf0\\par"),
      doc("x\\up8 2\\up0  y\\dn8 i\\up0  \\super s\\nosupersub  \\sub b\\nosupersub\\par"),
      doc("\\f1 a\\'b9\\'d9\\f0  \\u233?\\u-10179?\\u-8704? \\_\\~\\-\\tab t\\line l\\par"),
      doc("\\qc\\li200\\fi-100\\sb60\\sa60\\sl360\\slmult1\\keepn c\\par\\pard\\qr r\\par\\pard\\qj end"),
      doc("a{\\pict\\pngblip 89504e47}b{\\*\\bkmkstart x}c\\par\\trowd\\cellx900\\pard\\intbl t\\cell\\row\\pard after\\par"),
      doc("{\\b\\fs40 big \\{braces\\} and \\\\}\\highlight2 marked\\par"),
      doc("\\page p\\par\\fs30\\par"),
      // unknown words of which one begins like the other
      doc("{\\zzq a}{\\zzqb b}{\\zzq\\zzqb c}\\par"),
      // a table cut off by the end of its group, text after it
      doc("{\\b\\trowd\\cellx900\\intbl cut}after\\par"),
  };
  for (const std::string& rtf : cases) {
    const Document first = read(rtf);
    const std::string written = write(first);
    const Document second = read(written);
    EXPECT_EQ(second.fonts, first.fonts) << written;
    EXPECT_EQ(second.colors, first.colors) << written;
    EXPECT_EQ(second.lastPara, first.lastPara) << written;
    // ASSERT rather than EXPECT, because the loop below indexes both piece lists by the first
    // list's size.
    ASSERT_EQ(second.pieces.size(), first.pieces.size()) << written;
    for (std::size_t i = 0; i < first.pieces.size(); ++i) {
      const Piece& a = first.pieces[i];
      const Piece& b = second.pieces[i];
      EXPECT_EQ(a.kind, b.kind) << i << "\n" << written;
      EXPECT_EQ(a.text, b.text) << i << "\n" << written;
      EXPECT_EQ(a.code, b.code) << i << "\n" << written;
      EXPECT_EQ(a.para, b.para) << i << "\n" << written;
      // Character formats are compared for every piece but paragraph ends and raw pieces.
      if (a.kind != Piece::Kind::ParagraphEnd && a.kind != Piece::Kind::Raw)
        EXPECT_EQ(a.chars, b.chars) << i << "\n" << written;
    }
    // Writing is stable: what was written once is written again unchanged.
    EXPECT_EQ(write(second), written);
  }
}

// What the tag readers and the converter find in the written text.
TEST(RtfWriter, WritesWhatTheTextReadersSearchFor) {
  const std::string rtf = doc("\\f0 [HEADER] " + std::string("Тест"_w) +
                              " [HEADER]\\par x\\up8 2\\up0  y\\dn8 3\\up0  \\b [QUE]\\b0\\par");
  const std::string out = write(read(rtf));
  // The tag must come out as one unbroken run with its text as escaped bytes, so a plain search
  // for the tag finds it.
  EXPECT_NE(out.find("[HEADER] \\'d2\\'e5\\'f1\\'f2 [HEADER]"), std::string::npos) << out;
  EXPECT_NE(out.find("\\b [QUE]"), std::string::npos) << out;
  EXPECT_NE(out.find("x\\up8 2\\up0  y\\dn8 3\\up0"), std::string::npos) << out;
  // Raised text ends with its word even where the format starts afresh.
  const std::string reset = write(read(doc("\\up8\\highlight2 a\\plain\\f0 b \\super\\v c\\plain\\f0 d")));
  // Each \plain must follow the word that ends the raised or lowered text, not replace it.
  EXPECT_NE(reset.find("\\up0\\plain"), std::string::npos) << reset;
  EXPECT_NE(reset.find("\\nosupersub\\plain"), std::string::npos) << reset;
  EXPECT_NE(out.find("\\fcharset204 Arial;"), std::string::npos) << out;
  EXPECT_NE(out.find("{\\rtf1\\ansi\\ansicpg1251"), std::string::npos) << out;
  // Exactly two paragraph ends, each followed by CRLF, matching the two \par of the input.
  EXPECT_EQ(count(out, "\\par\r\n"), 2u) << out;
  // No line break is written inside a run.
  EXPECT_EQ(out.find("[HE\r"), std::string::npos);
}

TEST(RtfWriter, WesternFontsAreWrittenAsCyrillicAndSymbolFontsKeepTheirCharset) {
  const Document d = read("{\\rtf1{\\fonttbl{\\f0\\fcharset0 Arial;}{\\f1\\fcharset0 Symbol;}{\\f2 Bare;}}"
                          "\\f0\\u1055?\\f1 \\u185?\\f2 z}");
  const std::string out = write(d);
  // Font 2 has no charset in the input and is written with the same charset as Arial; Symbol keeps
  // its own.
  EXPECT_NE(out.find("{\\f0\\fcharset204 Arial;}{\\f1\\fcharset0 Symbol;}{\\f2\\fcharset204 Bare;}"),
            std::string::npos) << out;
  EXPECT_NE(out.find("\\'cf"), std::string::npos) << out;
  // The character after \f1 stays a single escaped byte under the Symbol font.
  EXPECT_NE(out.find("\\f1 \\'b9"), std::string::npos) << out;
}

TEST(RtfWriter, RawPiecesAreWrittenByteForByte) {
  const std::string pict = "{\\*\\shppict{\\pict\\pngblip\\picw1\\pich1\r\n89504e47\r\n}}";
  const std::string obj = "{\\object\\objemb{\\*\\objdata 0102}{\\result{\\pict\\wmetafile8 00}}}";
  const std::string table = "\\trowd\\trgaph70\\cellx1000\\pard\\intbl\\b A\\cell\\row";
  const std::string out = write(read(doc("a" + pict + obj + "\\par " + table + "\\pard\\b0 z")));
  // The picture and object groups must come out adjacent and byte for byte, CRLFs inside them
  // included.
  EXPECT_NE(out.find(pict + obj), std::string::npos) << out;
  EXPECT_NE(out.find(table), std::string::npos) << out;
  // After the table the formats are set afresh: z is not bold.
  const Document back = read(out);
  // The last piece is read from the rewritten text, so a false bold flag shows the writer reset
  // the formats after the raw table.
  EXPECT_FALSE(back.pieces.back().chars.bold);
  EXPECT_EQ(back.pieces.back().text, "z");
}

}  // namespace
