#include <gtest/gtest.h>

#include <QTextBlock>

#include "platform/richedit/box.h"
#include "platform/richedit/operations.h"
#include "platform/rtf/reader.h"
#include "platform/richedit/app.h"

using namespace velmora;
using richedit::RichEditBox;

namespace {

const std::string kHead =
    "{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset204 Arial;}"
    "{\\f1\\froman\\fprq2\\fcharset2 Symbol;}{\\f2\\fmodern\\fcharset204 Courier New;}"
    "{\\f3\\fnil\\fcharset204 Arial;}}"
    "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green128\\blue255;}\\viewkind4\\uc1\\pard\\f0\\fs20 ";

struct Case {
  const char* name;
  std::string body;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class RoundTrip : public testing::TestWithParam<Case> {};

// Loading a document and taking it back out of the box gives the same model:
// nothing the box cannot show is lost on the way.
TEST_P(RoundTrip, ModelComesBackUnchanged) {
  ensureApp();
  const std::string rtf = kHead + GetParam().body + "}";
  RichEditBox box;
  box.loadRtf(rtf);
  const rtf::Document expected = rtf::read(rtf);
  const rtf::Document got = box.model();
  EXPECT_EQ(got.fonts, expected.fonts);
  EXPECT_EQ(got.colors, expected.colors);
  EXPECT_EQ(got.headGroups, expected.headGroups);
  EXPECT_EQ(got.headWords, expected.headWords);
  ASSERT_EQ(got.pieces.size(), expected.pieces.size());
  for (std::size_t i = 0; i < got.pieces.size(); ++i) EXPECT_EQ(got.pieces[i], expected.pieces[i]) << "piece " << i;
  EXPECT_EQ(got.lastPara, expected.lastPara);
  // And the saved RTF reads as the same model again.
  EXPECT_EQ(rtf::read(box.saveRtf()).pieces, expected.pieces);
  EXPECT_FALSE(richedit::modifyRtf(box));
  EXPECT_FALSE(richedit::canUndo(box));  // loading is not an edit to take back
}

INSTANTIATE_TEST_SUITE_P(
    Formats, RoundTrip,
    testing::Values(
        Case{"CyrillicText", "\\'c2\\'ee\\'ef\\'f0\\'ee\\'f1 [QUE] text\\par"},
        Case{"Styles", "a \\b bold\\b0  \\i it\\i0  \\ul un\\ulnone  \\strike st\\strike0  end"},
        Case{"SizesAndColours", "\\fs16 small \\fs36 big\\fs20  \\cf1 red\\cf2 blue\\cf0  auto"},
        Case{"SizesNoFontTakes", "\\fs0 none \\fs99999 huge\\fs-4  negative\\fs21  half"},
        Case{"OffsetsAndScripts", "x\\up8 2\\up0  y\\dn6 i\\up0  \\super s\\nosupersub  \\sub b\\nosupersub"},
        Case{"SymbolCodes", "\\f1 a\\'b9\\'ae\\f0  \\'e0\\par"},
        Case{"UnicodeOutsideCodePage", "euro \\u8364? and \\u946?"},
        Case{"CharactersQtTakesAsStructure", "a\\u10?b\\'0dc \\u8232?\\u8233?\\u65532? d"},
        Case{"KeptBytesThatAreNotUtf8", "{\\*\\unknown \\'ff\xff\xfe}x\\v\xc0 y"},
        Case{"CyrillicBeyondASymbolFontsCodes", "\\f1 a\\u1059?b\\u8364?\\f0 c"},
        Case{"UndefinedByte", "a\\'98b\\u152?c"},
        Case{"NulCharacters", "a\\u0?b\\'00c"},
        Case{"LineBreakAndTab", "one\\line two\\tab three\\par"},
        Case{"ParagraphFormats", "\\qc centre\\par\\pard\\li720\\ri360\\fi-360\\sb120\\sa60 indented\\par\\pard\\qj last"},
        Case{"KeptGroupsAndWords", "see {\\*\\shppict{\\pict\\pngblip\\picw10\\pich10 89504e47}} and \\v hidden\\v0  x"},
        Case{"SameFaceTwiceInTheTable", "\\f3 second\\f0  first\\f3  second"},
        Case{"FontsAndParagraphMarks", "\\f2\\fs28 mono\\par\\f0\\fs20\\b bold mark\\par\\b0 "}),
    [](const testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

// A symbol font's codes show as characters of that face, which draws their signs.
TEST(Display, SymbolCodesShowInTheirFace) {
  ensureApp();
  RichEditBox box;
  box.loadRtf(kHead + "\\f1 a\\'b9}");
  EXPECT_EQ(box.toPlainText(), QString::fromUtf8("a\u00b9"));
  QTextCursor c(box.document());
  c.setPosition(1);
  EXPECT_EQ(c.charFormat().fontFamilies().toStringList().value(0), QString("Symbol"));
  // Read as text they stay the codes, not windows-1251 letters.
  richedit::setSelRange(box, 0, 2);
  EXPECT_EQ(richedit::getSelText(box), "a\xb9");
}

// A change made in the box reaches the saved document; the rest keeps its format.
TEST(Display, ChangesInTheBoxAreSaved) {
  ensureApp();
  RichEditBox box;
  box.loadRtf(kHead + "\\cf1 one\\cf0  two three}");
  richedit::setSelRange(box, 4, 7);
  ASSERT_TRUE(richedit::setFontRtf(box, 0, {.face = "Courier New", .size = 14, .bold = true, .color = 0x00FF00}, 0));
  const rtf::Document doc = rtf::read(box.saveRtf());
  ASSERT_EQ(doc.pieces.size(), 4u);
  EXPECT_EQ(doc.pieces[0].text, "one");
  EXPECT_EQ(doc.pieces[0].chars.color, 1);
  EXPECT_FALSE(doc.pieces[0].chars.bold);
  EXPECT_EQ(doc.pieces[1].text, " ");
  EXPECT_EQ(doc.pieces[2].text, "two");
  const rtf::CharFormat& two = doc.pieces[2].chars;
  EXPECT_TRUE(two.bold);
  EXPECT_EQ(two.halfPoints, 28);
  EXPECT_EQ(doc.font(two.font)->name, "Courier New");
  EXPECT_EQ(doc.color(two.color)->number(), 0x00FF00u);
  EXPECT_EQ(doc.pieces[3].text, " three");
  EXPECT_FALSE(doc.pieces[3].chars.bold);
  EXPECT_EQ(doc.pieces[3].chars.halfPoints, 20);
}

}  // namespace
