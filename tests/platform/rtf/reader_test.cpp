/*
 * Checks what read makes of RTF text: the plain text plainText gives, symbol fonts, characters
 * beyond the code page, character and paragraph formats, the font and colour tables, groups and
 * tables kept as raw pieces, and the rows and cell text that tableRows and tableText take from
 * such a table. Most bodies are wrapped by doc() in a head that sets the Cyrillic code page and
 * three fonts. Expected text is windows-1251 bytes, with the _w literal used for Cyrillic words.
 */
#include "platform/rtf/reader.h"

#include <gtest/gtest.h>

#include "platform/text/literal.h"

using namespace velmora::rtf;
using namespace velmora::text::literals;

namespace {

// The head has no closing brace of its own: doc() adds it, and the cases that test a missing brace
// append to the head directly.
const std::string kCyrHead = "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset204 Arial;}"
                             "{\\f1\\froman\\fcharset0 Times;}{\\f2\\fnil\\fcharset2 Symbol;}}";

std::string doc(const std::string& body) { return kCyrHead + body + "}"; }

// The first piece whose text holds `what`.
const Piece* pieceWith(const Document& d, const std::string& what) {
  // Only text pieces are searched; the result is nullptr when none holds the text, and callers
  // assert on that before using it.
  for (const Piece& p : d.pieces)
    if (p.kind == Piece::Kind::Text && p.text.find(what) != std::string::npos) return &p;
  return nullptr;
}

struct TextCase {
  const char* name;
  std::string rtf;
  std::string text;  // plain text, windows-1251
};

TEST(RtfReader, TextOfTheDocument) {
  const TextCase cases[] = {
      {"hex bytes in a Cyrillic font", doc("\\f0 \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2"), std::string("Привет"_w)},
      {"hex bytes in a Western font become the same character",
       doc("\\f1 caf\\'e9 \\'96 \\'80"), "caf? \x96 \x88"},
      {"\\u with one fallback skipped", doc("\\u1055?\\u1088?x"), std::string("Пр"_w) + "x"},
      {"\\uc2 skips two fallbacks, a hex byte counting as one",
       doc("{\\uc2\\u1055\\'3f?x}y"), std::string("П"_w) + "xy"},
      {"\\uc0 skips nothing", doc("{\\uc0\\u1055 x}"), std::string("П"_w) + "x"},
      {"a group end stops the skipping", doc("{\\uc3\\u1055}ab"), std::string("П"_w) + "ab"},
      {"negative \\u", doc("\\u-3913?"), "?"},
      {"control symbols", doc("a\\\\b\\{c\\}d\\~e\\-f"), "a\\b{c}d\xA0" "e\xAD" "f"},
      {"paragraphs, lines and tabs", doc("a\\par b\\line c\\tab d\tx\r\ny"), "a\r\nb\rc\td\txy"},
      {"backslash before a line end is a paragraph end", doc("a\\\nb"), "a\r\nb"},
      {"special character words", doc("\\ldblquote x\\rdblquote \\emdash\\bullet"), "\x93x\x94\x97\x95"},
      {"field result kept, instruction dropped",
       doc("{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link}} end"), "link end"},
      {"list numbers are kept apart from the text", doc("{\\listtext 1.\\tab}item{\\pntext 2.}"), "item"},
      {"ignorable and skipped destinations give no text",
       doc("{\\*\\unknown hidden}{\\info{\\title T}}{\\stylesheet{\\s0 Normal;}}{\\header H}{\\footer F}x"), "x"},
      {"binary data skipped whole, braces in it included", doc("a\\bin3 }{\\b"), "ab"},
      {"a picture gives no text", doc("a{\\pict\\pngblip 89504e}b"), "ab"},
      {"missing closing braces", kCyrHead + "{\\b bold {\\i more", "bold more"},
      {"extra closing braces", doc("a}}b}"), "ab"},
      {"a fragment without a head", "\\f0 \\'e0\\par x", std::string("а"_w) + "\r\nx"},
      {"overlong parameter clamped", doc("\\fs99999999999999999999 x"), "x"},
      {"lone backslash at the end", "ab\\", "ab"},
      {"a kept group cut off by the end of the file is dropped", kCyrHead + "a{\\pict\\pngblip 8950", "a"},
      {"a table is kept, the text after it read",
       doc("a\\par\\trowd\\cellx100\\pard\\intbl c\\cell\\row\\pard z"), "a\r\nz"},
  };
  // EXPECT is used so every case runs and each failure names its case.
  for (const TextCase& c : cases) EXPECT_EQ(plainText(read(c.rtf)), c.text) << c.name;
}

// f2 is a symbol font by charset 2; f6 and f7 are counted as symbol fonts by their face names
// although their charset is 0.
TEST(RtfReader, SymbolFontsKeepTheirCodes) {
  // By charset, and by face name for writers that give Symbol the Western charset.
  const std::string both = "{\\rtf1{\\fonttbl{\\f2\\fcharset2 Symbol;}{\\f6\\fnil\\fcharset0 Symbol;}"
                           "{\\f7\\fnil\\fcharset0 Wingdings;}}"
                           "\\f2 a\\'b9\\u61657?\\f6 \\u185\\'b9\\f7 \\'df}";
  const Document d = read(both);
  // A new piece starts at each font change, so the three fonts give three pieces.
  ASSERT_EQ(d.pieces.size(), 3u);
  EXPECT_EQ(d.pieces[0].text, "a\xB9\xD9");
  EXPECT_EQ(d.pieces[1].text, "\xB9");
  EXPECT_EQ(d.pieces[2].text, "\xDF");
  for (const Piece& p : d.pieces) EXPECT_TRUE(d.isSymbolFont(p.chars.font));
  EXPECT_FALSE(read(doc("\\f0 x")).isSymbolFont(0));
  // A font table after the text does not turn the text before it into symbols.
  const Document late = read("{\\rtf1\\f5 \\'b9{\\fonttbl{\\f5\\fcharset2 Symbol;}}\\f5 \\'b9}");
  EXPECT_FALSE(late.isSymbolFont(5));
  EXPECT_EQ(plainText(late), "\xB9\xB9");
}

TEST(RtfReader, CharactersOutsideTheCodePageAreKept) {
  const Document d = read(doc("\\u233?\\u-10179?\\u-8704?"));  // é and a character beyond 16 bits
  // Each character outside the code page gets a Unicode piece of its own, so the two characters
  // give two pieces.
  ASSERT_EQ(d.pieces.size(), 2u);
  EXPECT_EQ(d.pieces[0].kind, Piece::Kind::Unicode);
  EXPECT_EQ(d.pieces[0].code, U'\u00E9');
  EXPECT_EQ(d.pieces[1].code, U'\U0001F600');
}

struct FormatCase {
  const char* name;
  std::string body;
  std::string text;  // text of the run to look at
  CharFormat want;
};

// Applies the lambda to a default CharFormat, so each case names only the fields that differ from
// the defaults.
CharFormat fmt(auto set) {
  CharFormat f;
  set(f);
  return f;
}

TEST(RtfReader, CharacterFormats) {
  const FormatCase cases[] = {
      {"defaults", "x", "x", CharFormat{}},
      {"bold italic underline strike", "\\b\\i\\ul\\strike x", "x",
       fmt([](CharFormat& f) { f.bold = f.italic = f.underline = f.strike = true; })},
      {"switched off with 0 and \\ulnone", "\\b\\i\\ul\\strike\\b0\\i0\\ulnone\\strike0 x", "x", CharFormat{}},
      {"an underline kind switches underlining on", "\\uldb x", "x", fmt([](CharFormat& f) { f.underline = true; })},
      {"font, size and colour", "\\f1\\fs32\\cf2 x", "x",
       fmt([](CharFormat& f) { f.font = 1; f.halfPoints = 32; f.color = 2; })},
      {"raised", "\\up8 x", "x", fmt([](CharFormat& f) { f.offset = 8; })},
      {"lowered", "\\dn8 x", "x", fmt([](CharFormat& f) { f.offset = -8; })},
      {"\\up without a number raises by 3 points", "\\up x", "x", fmt([](CharFormat& f) { f.offset = 6; })},
      {"back to the line", "\\up8\\up0 x", "x", CharFormat{}},
      {"a raise beyond an RTF number is kept at its largest", "\\up100000000000 x", "x",
       fmt([](CharFormat& f) { f.offset = 32767; })},
      {"so is a drop", "\\dn-2147483648 x", "x", fmt([](CharFormat& f) { f.offset = 32767; })},
      {"superscript", "\\super x", "x", fmt([](CharFormat& f) { f.script = Script::Super; })},
      {"subscript ended", "\\sub\\nosupersub x", "x", CharFormat{}},
      {"a group keeps its formats to itself", "{\\b\\fs40 y}x", "x", CharFormat{}},
      {"\\plain resets to the default font", "\\f1\\b\\fs40\\plain x", "x", CharFormat{}},
      {"unknown character words are kept once each", "\\highlight3\\v\\highlight4 x", "x",
       fmt([](CharFormat& f) { f.extra = "\\v\\highlight4"; })},
      {"language and script marks are dropped", "\\lang1049\\loch\\hich\\af3\\insrsid55 x", "x", CharFormat{}},
  };
  for (const FormatCase& c : cases) {
    const Document d = read(doc("\\pard " + c.body));
    const Piece* p = pieceWith(d, c.text);
    ASSERT_NE(p, nullptr) << c.name;
    EXPECT_EQ(p->chars, c.want) << c.name;
  }
}

TEST(RtfReader, ParagraphFormatsBelongToTheParagraphTheyEnd) {
  // Formats set before a "\par" go to that paragraph's end piece, and "\pard" clears them, so the
  // second end has the defaults. "\qr" has no "\par" after it and lands in lastPara. The unknown
  // "\keepn" goes to extra.
  const Document d = read(doc("\\pard\\qc\\li100\\fi-50\\sb20\\sa30\\sl276\\slmult1\\keepn a\\par\\pard b\\par\\qr c"));
  std::vector<ParaFormat> ends;
  for (const Piece& p : d.pieces)
    if (p.kind == Piece::Kind::ParagraphEnd) ends.push_back(p.para);
  ASSERT_EQ(ends.size(), 2u);
  EXPECT_EQ(ends[0].align, Align::Center);
  EXPECT_EQ(ends[0].leftIndent, 100);
  EXPECT_EQ(ends[0].firstIndent, -50);
  EXPECT_EQ(ends[0].spaceBefore, 20);
  EXPECT_EQ(ends[0].spaceAfter, 30);
  EXPECT_EQ(ends[0].lineSpacing, 276);
  EXPECT_TRUE(ends[0].lineMultiple);
  EXPECT_EQ(ends[0].extra, "\\keepn");
  EXPECT_EQ(ends[1], ParaFormat{});
  EXPECT_EQ(d.lastPara.align, Align::Right);
}

TEST(RtfReader, FontAndColourTables) {
  // f3 has no braces around it and is still read. "\deff1" sets defaultFont, and the first piece
  // uses that font.
  const Document d = read(
      "{\\rtf1\\ansi\\deff1{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset204 Arial;}"
      "{\\f1\\fswiss\\fcharset204{\\*\\fname Arial;}Arial CYR;}\\f3\\fnil Bare;}"
      "{\\colortbl ;\\red255\\green0\\blue0;\\red255\\green255\\blue255;}x}");
  ASSERT_EQ(d.fonts.size(), 3u);
  // The fourth field takes the 2 of "\fprq2" and is -1 where it is absent; the charset is -1 when
  // no "\fcharset" is given.
  EXPECT_EQ(d.fonts[0], (Font{0, "fswiss", 204, 2, "", "Arial"}));
  // A nested group in a font entry is kept as written, apart from the name.
  EXPECT_EQ(d.fonts[1], (Font{1, "fswiss", 204, -1, "{\\*\\fname Arial;}", "Arial CYR"}));
  EXPECT_EQ(d.fonts[2], (Font{3, "fnil", -1, -1, "", "Bare"}));
  EXPECT_EQ(d.defaultFont, 1);
  EXPECT_EQ(d.pieces.at(0).chars.font, 1);
  ASSERT_EQ(d.colors.size(), 3u);
  // The leading ";" makes entry 0 automatic, and color() gives no value for it, nor for an index
  // past the end such as 7.
  EXPECT_TRUE(d.colors[0].automatic);
  EXPECT_FALSE(d.color(0));
  // The number holds red in its low byte, so pure red gives 255 and white gives 0xFFFFFF.
  EXPECT_EQ(d.color(1)->number(), 255u);
  EXPECT_EQ(d.color(2)->number(), 0xFFFFFFu);
  EXPECT_FALSE(d.color(7));
}

TEST(RtfReader, UnreadGroupsAndTablesAreKeptAsWritten) {
  const std::string pict = "{\\pict\\pngblip\\picw1\\pich1 89504e47}";
  // "\bin4" takes the four bytes "}}{{" after its space as data; the final "}" closes the group,
  // and the kept text matches byte for byte.
  const std::string bin = "{\\*\\blob\\bin4 }}{{}";
  // The table runs from its first "\trowd" to its last "\row", with the CR LF between the rows
  // kept; the "\pard" after it starts ordinary text again.
  const std::string table = "\\trowd\\cellx1000\\pard\\intbl {\\b c}\\cell\\row\r\n\\pard\\trowd\\cellx1000\\intbl d\\cell\\row";
  const Document d = read(doc("a" + pict + "b" + bin + "\\par " + table + "\\pard e"));
  std::vector<std::string> raw;
  for (const Piece& p : d.pieces)
    if (p.kind == Piece::Kind::Raw) raw.push_back(p.text);
  ASSERT_EQ(raw.size(), 3u);
  EXPECT_EQ(raw[0], pict);
  EXPECT_EQ(raw[1], bin);
  EXPECT_EQ(raw[2], table);
  // Head groups stay in the head.
  const Document h = read("{\\rtf1{\\stylesheet{\\s0 Normal;}}{\\*\\generator G;}\\paperw11906\\viewkind4 x}");
  // Head groups and words go to headGroups and headWords, not to the pieces.
  EXPECT_EQ(h.headGroups, (std::vector<std::string>{"{\\stylesheet{\\s0 Normal;}}", "{\\*\\generator G;}"}));
  EXPECT_EQ(h.headWords, "\\paperw11906\\viewkind4");
}

// A row that takes the definition of the one before may have paragraph words
// in front of its "\intbl": they belong to the row, so the table stays one
// and its paragraphs keep them.
TEST(RtfReader, ARowWithoutADefinitionOfItsOwnKeepsItsParagraphWords) {
  struct Case {
    std::string words;  // between the first row's end and the second row's "\intbl"
    std::string extra;  // what the second row's paragraph keeps of them besides its spacing
    int spaceAfter;
  };
  // In the second case, "\plain", "\loch", "\ql" and "\sb0" do not reach extra; "\sa283" becomes
  // spaceAfter, and the other words are kept in order, followed by kInTable.
  for (const Case& c : {Case{"\\pard\\sa283", "", 283},
                        Case{"\r\n\\pard\\plain \\s20\\loch\\nowidctlpar\\noline\\ql\\sb0\\sa283\\ltrpar",
                             "\\s20\\nowidctlpar\\noline\\ltrpar", 283}}) {
    const std::string table = "\\trowd\\cellx1000\\pard\\intbl a\\cell\\row" + c.words + "\\intbl b\\cell\\row";
    const Document d = read(doc(table + "\\pard e\\par"));
    std::vector<Piece> raw;
    for (const Piece& p : d.pieces)
      if (p.kind == Piece::Kind::Raw) raw.push_back(p);
    // The words between the rows must not split the table: there is still one raw piece.
    ASSERT_EQ(raw.size(), 1u) << c.words;
    EXPECT_EQ(raw[0].text, table);
    const std::vector<TableRow> rows = tableRows(d, raw[0]);
    ASSERT_EQ(rows.size(), 2u) << c.words;
    // The second row borrows the first row's definition, so its own definition is empty.
    EXPECT_EQ(rows[1].definition, "");
    ASSERT_EQ(rows[1].cells.size(), 1u);
    EXPECT_EQ(rows[1].cells[0].para.spaceAfter, c.spaceAfter) << c.words;
    EXPECT_EQ(rows[1].cells[0].para.extra, c.extra + std::string(kInTable)) << c.words;
  }
}

// Tables read as the text of their cells (a paste into a cell) or as rows:
// the words of a row's definition, before its first paragraph or text,
// reach no character format, whether or not a "\plain" follows them.
TEST(RtfReader, ARowsDefinitionReachesNoCharacterFormat) {
  struct Case {
    const char* name;
    std::string table;
    std::string text;  // the cells' text read as text
    std::size_t rows;
  };
  // tableText puts a tab between cells and "\r\n" after each row, so two rows of two cells give
  // "p\tq\r\nr\ts\r\n".
  for (const Case& c : {
           Case{"later rows with a definition of their own",
                "\\trowd\\cellx1000\\cellx2000\\pard\\intbl p\\cell q\\cell\\row"
                "\\trowd\\cellx1000\\cellx2000\\pard\\intbl r\\cell s\\cell\\row",
                "p\tq\r\nr\ts\r\n", 2},
           Case{"a word processor's borders and indents",
                "\\trowd\\trgaph108\\trleft-108\\clbrdrt\\brdrs\\brdrw10\\cellx2000\\pard\\intbl one\\cell\\row"
                "\\trowd\\trgaph108\\trleft-108\\clbrdrt\\brdrs\\brdrw10\\cellx2000\\pard\\intbl two\\cell\\row",
                "one\r\ntwo\r\n", 2},
           Case{"a group inside the definition",
                "\\trowd\\trleft-108{\\*\\tblind0\\tblindtype3}\\clbrdrt\\brdrs\\cellx2000\\pard\\intbl one\\cell\\row"
                "\\trowd\\trleft-108{\\*\\tblind0\\tblindtype3}\\clbrdrt\\brdrs\\cellx2000\\pard\\intbl two\\cell\\row",
                "one\r\ntwo\r\n", 2},
           Case{"a definition after the row's paragraph words",
                "\\trowd\\cellx1000\\pard\\intbl a\\cell\\row\\pard\\intbl\\trowd\\cellx1500\\cellx3000 b\\cell c\\cell\\row",
                "a\r\nb\tc\r\n", 2},
       }) {
    const Document d = read(doc("\\pard x\\par " + c.table + "\\pard y\\par"));
    // The last raw piece is kept; these documents hold a single table. The pointer points into d,
    // which lives until the end of the loop body.
    const Piece* raw = nullptr;
    for (const Piece& p : d.pieces)
      if (p.kind == Piece::Kind::Raw) raw = &p;
    ASSERT_NE(raw, nullptr) << c.name;
    EXPECT_EQ(raw->text, c.table) << c.name;
    // tableText returns bare pieces, so they are put into an empty Document to reuse plainText.
    Document text;
    text.pieces = tableText(d, *raw);
    EXPECT_EQ(plainText(text), c.text) << c.name;
    // Definition words such as "\trgaph108" or "\brdrw10" must not show up in any character's
    // extra, neither in the cell text nor in the rows.
    for (const Piece& p : text.pieces) EXPECT_EQ(p.chars.extra, "") << c.name << ": \"" << p.text << "\"";
    const std::vector<TableRow> rows = tableRows(d, *raw);
    ASSERT_EQ(rows.size(), c.rows) << c.name;
    for (const TableRow& row : rows)
      for (const TableCell& cell : row.cells) {
        // A cell's end paragraph must not take up definition words either.
        EXPECT_EQ(cell.end.extra, "") << c.name;
        for (const Piece& p : cell.pieces) EXPECT_EQ(p.chars.extra, "") << c.name << ": \"" << p.text << "\"";
      }
  }
}

}  // namespace
