#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QSignalBlocker>
#include <QTextBlock>
#include <cstdio>
#include <functional>
#include <tuple>
#include <vector>

#include "platform/richedit/box.h"
#include "platform/richedit/box_state.h"
#include "platform/richedit/convert.h"
#include "platform/richedit/formats.h"
#include "platform/richedit/operations.h"
#include "platform/rtf/reader.h"
#include "platform/rtf/writer.h"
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
  // And the saved RTF reads as the same model again: the box writes it as
  // it walks its text, byte for byte as the model is written.
  const std::string saved = box.saveRtf();
  EXPECT_EQ(saved, rtf::write(got));
  EXPECT_EQ(rtf::read(saved).pieces, expected.pieces);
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
        Case{"OffsetsBeyondAnRtfNumber", "x\\up100000000000 2\\up0  y\\dn99999999 i\\up0 z"},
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

// Faces and colours that edits bring in are met while the box writes its
// text, after the point where the tables stand in the file: they must still
// be in the tables, and runs met before and after them keep their numbers.
// Any part of the box, as the clipboard takes it, is written as its model is.
TEST(Display, SavingWhileTheTablesGrow) {
  ensureApp();
  RichEditBox box;
  box.loadRtf(kHead + "\\cf1 one\\cf0  two\\par\\qc\\f2 three \\cf2 four\\par\\pard\\b five\\b0  six\\line seven}");
  QTextCursor c(box.document());
  for (const auto& [from, to, face, colour] : {std::tuple{4, 7, "Times New Roman", QColor(1, 2, 3)},
                                               std::tuple{14, 18, "Courier New", QColor(255, 0, 0)},
                                               std::tuple{19, 23, "Georgia", QColor(4, 5, 6)}}) {
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    QTextCharFormat f;
    f.setFontFamilies(QStringList{QString::fromLatin1(face)});
    f.setForeground(colour);
    c.mergeCharFormat(f);
  }
  const std::string saved = box.saveRtf();
  const rtf::Document doc = rtf::read(saved);
  EXPECT_EQ(saved, rtf::write(box.model()));
  const auto runOf = [&](const std::string& text) -> const rtf::Piece* {
    for (const rtf::Piece& p : doc.pieces)
      if (p.kind == rtf::Piece::Kind::Text && p.text == text) return &p;
    return nullptr;
  };
  struct Want {
    const char* text;
    const char* face;
    std::uint32_t colour;
  };
  for (const Want& w : {Want{"one", "Arial", 0xFF}, Want{"two", "Times New Roman", 0x030201},
                        Want{"three ", "Courier New", 0}, Want{"four", "Courier New", 0xFF},
                        Want{"five", "Georgia", 0x060504}, Want{"seven", "Courier New", 0xFF8000}}) {
    const rtf::Piece* p = runOf(w.text);
    ASSERT_NE(p, nullptr) << w.text;
    const rtf::Font* face = doc.font(p->chars.font);
    ASSERT_NE(face, nullptr) << w.text;
    EXPECT_EQ(face->name, w.face) << w.text;
    EXPECT_EQ(doc.color(p->chars.color).value_or(rtf::Color{}).number(), w.colour) << w.text;
  }
  const int end = richedit::textLength(*box.document());
  for (const auto& [from, to] : {std::pair{0, end}, std::pair{2, 16}, std::pair{15, end - 2}}) {
    richedit::setSelRange(box, from, to);
    box.copy();
    const QByteArray copied = QApplication::clipboard()->mimeData()->data(richedit::kRtfMime);
    EXPECT_EQ(copied.toStdString(), rtf::write(box.model(from, to))) << from << "-" << to;
  }
}

// A table's rows written from the model are the bytes the box writes: the
// whole document as it saves it, and every part from and to the edges of
// cells, rows and paragraphs as a copy takes it.
TEST(Display, TablesWrittenFromTheModelAreWhatTheBoxWrites) {
  ensureApp();
  for (const std::string& start :
       {box_checks::loTable(),
        std::string(HEAD "\\pard x\\par " R2 "A1\\cell B1\\par\\qc B1b\\cell\\row " R2 "A2\\cell\\cell\\row\\pard z\\par}"),
        std::string(HEAD "\\pard x\\par " R2 "A1\\cell B1\\cell\\row " R2 "A2\\cell B2\\cell\\row}")}) {
    RichEditBox box;
    box.loadRtf(start);
    EXPECT_EQ(box.saveRtf(), rtf::write(box.model())) << start;
    std::vector<int> edges{richedit::textLength(*box.document())};
    for (QTextBlock b = box.document()->begin(); b.isValid(); b = b.next()) {
      edges.push_back(b.position());
      edges.push_back(b.position() + b.length() - 1);
      const QString text = b.text();
      for (int i = 0; i < text.size(); ++i)
        if (text[i] == QLatin1Char('\t')) edges.insert(edges.end(), {b.position() + i, b.position() + i + 1});
    }
    for (const int from : edges)
      for (const int to : edges) {
        if (from >= to || to > richedit::textLength(*box.document())) continue;
        richedit::setSelRange(box, from, to);
        box.copy();
        const QByteArray copied = QApplication::clipboard()->mimeData()->data(richedit::kRtfMime);
        ASSERT_EQ(copied.toStdString(), rtf::write(box.model(from, to))) << from << "-" << to << " of " << start;
      }
  }
}

// The first occurrence of `text` in the box, selected; with `andMark`, the
// paragraph end after it as well.
QTextCursor select(RichEditBox& box, const char* text, bool andMark = false) {
  QTextCursor c = box.document()->find(QString::fromLatin1(text));
  if (andMark) c.setPosition(c.selectionEnd() + 1, QTextCursor::KeepAnchor);
  return c;
}

void mergeChars(RichEditBox& box, const char* text, const QTextCharFormat& f, bool andMark = false) {
  QTextCursor c = select(box, text, andMark);
  ASSERT_TRUE(c.hasSelection()) << text;
  c.mergeCharFormat(f);
}

QTextCharFormat boldFormat() {
  QTextCharFormat f;
  f.setFontWeight(QFont::Bold);
  return f;
}

struct Edit {
  const char* name;
  std::function<void()> apply;
};

// Saves the box once, then after each edit: the saved RTF must be the box's
// model written out, byte for byte, and saving again must give the same
// bytes; `then` checks more after each edit, given what was saved.
void saveAfterEach(RichEditBox& box, const std::vector<Edit>& edits,
                   const std::function<void(const Edit&, const std::string&)>& then = {}) {
  box.saveRtf();
  for (const Edit& e : edits) {
    e.apply();
    const std::string saved = box.saveRtf();
    ASSERT_EQ(saved, rtf::write(box.model())) << e.name;
    EXPECT_EQ(box.saveRtf(), saved) << e.name;
    if (then) then(e, saved);
  }
}

// A save writes afresh only the paragraphs changed since the last one and
// takes the others as they were written then. After every kind of edit the
// saved RTF must still be the box's model written out, byte for byte, and so
// must any part the clipboard takes; saving again gives the same bytes.
TEST(SavedParagraphs, SavingAfterEachKindOfEdit) {
  ensureApp();
  RichEditBox box;
  box.loadRtf(kHead +
              "\\cf1 one\\cf0  two\\par\\qc\\f2 three \\cf2 four\\par\\pard\\b five\\b0  six\\line seven\\par"
              "\\f1 a\\'b9\\f0  \\'e0\\'e1 euro \\u8364? eight\\par"
              "see {\\*\\shppict{\\pict\\pngblip\\picw10\\pich10 89504e47}} nine\\par"
              "\\li720 ten\\par\\pard\\i eleven\\par twelve}");
  const std::vector<Edit> edits = {
      {"type a letter", [&] { select(box, "six").insertText("sixty"); }},
      // Qt leaves a block's revision as it was when only formats change.
      {"bold a word", [&] { mergeChars(box, "three", boldFormat()); }},
      {"bold a paragraph's end, which the next starts from", [&] { mergeChars(box, "eight", boldFormat(), true); }},
      {"format a paragraph mark only",
       [&] {
         QTextCursor c = select(box, "ten");
         c.setPosition(c.selectionEnd());
         c.setPosition(c.position() + 1, QTextCursor::KeepAnchor);
         QTextCharFormat f;
         f.setFontUnderline(true);
         c.mergeCharFormat(f);
       }},
      {"align a paragraph",
       [&] {
         QTextBlockFormat b;
         b.setAlignment(Qt::AlignRight);
         select(box, "nine").mergeBlockFormat(b);
       }},
      {"undo", [&] { box.document()->undo(); }},
      {"undo again", [&] { box.document()->undo(); }},
      {"redo", [&] { box.document()->redo(); }},
      {"split a paragraph", [&] { select(box, "four").insertBlock(); }},
      {"join two paragraphs",
       [&] {
         QTextCursor c = select(box, "seven");
         c.setPosition(c.selectionEnd());
         c.deleteChar();
       }},
      {"delete a paragraph", [&] { select(box, "ten", true).removeSelectedText(); }},
      {"undo the deletion", [&] { box.document()->undo(); }},
      {"a new face and colour in a later paragraph",
       [&] {
         QTextCharFormat f;
         f.setFontFamilies(QStringList{QStringLiteral("Georgia")});
         f.setForeground(QColor(7, 8, 9));
         mergeChars(box, "eleven", f);
       }},
      {"paste", [&] {
         richedit::setSelRange(box, 1, 1);
         box.insertRtf(kHead + "\\f2 pasted\\par\\cf2 more}");
       }},
      {"a face renamed in the tables", [&] { box.head().fonts[2].name = "Lucida Console"; }},
      {"another default face", [&] { box.head().defaultFont = 3; }},
      {"another document loaded", [&] { box.loadRtf(kHead + "one\\par\\b two\\par three}"); }},
  };
  saveAfterEach(box, edits, [&](const Edit& e, const std::string& saved) {
    const int end = richedit::textLength(*box.document());
    for (const auto& [from, to] : {std::pair{0, end}, std::pair{3, end - 3}, std::pair{end / 3, end * 2 / 3}}) {
      richedit::setSelRange(box, from, to);
      box.copy();
      const QByteArray copied = QApplication::clipboard()->mimeData()->data(richedit::kRtfMime);
      EXPECT_EQ(copied.toStdString(), rtf::write(box.model(from, to))) << e.name << ": " << from << "-" << to;
    }
    // What the copies kept does not change the whole.
    EXPECT_EQ(box.saveRtf(), saved) << e.name;
  });
}

// A long document, its paragraphs in different formats so that each starts
// from the writer state the one before left.
std::string longDocument() {
  std::string body;
  for (int i = 0; i < 40; ++i) {
    char n[8];
    std::snprintf(n, sizeof n, "p%02d", i);
    if (i % 7 == 0) body += std::string("\\qc ") + n + " centred\\par\\pard ";
    else if (i % 3 == 0) body += std::string("\\b ") + n + " bold\\b0  rest\\par ";
    else if (i % 5 == 0) body += std::string("\\cf1 ") + n + " red\\cf0  tail\\par ";
    else body += std::string(n) + " plain text\\par ";
  }
  return kHead + body + "last one}";
}

// The cursor over the whole paragraph that holds `text`, its end included.
QTextCursor paragraphOf(RichEditBox& box, const char* text) {
  QTextCursor c = select(box, text);
  c.movePosition(QTextCursor::StartOfBlock);
  c.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
  return c;
}

// A save of the whole takes the bytes before and after the stretch changed
// since the last save as they were written. Wherever the edits fall (the
// start, the middle, the end, several places, paragraphs added, removed,
// split and joined, a change that alters how the next paragraphs start),
// the saved RTF is still the box's model written out, byte for byte.
TEST(SavedParagraphs, SavingAfterEditsAnywhereInALongDocument) {
  ensureApp();
  RichEditBox box;
  box.loadRtf(longDocument());
  const auto typeAt = [&](int position, const char* text) {
    QTextCursor c(box.document());
    c.setPosition(position);
    c.insertText(QString::fromLatin1(text));
  };
  const auto end = [&] { return richedit::textLength(*box.document()); };
  // Bolds the last `n` characters of `text` and the `after` ones after it.
  const auto boldLast = [&](const char* text, int n, int after = 0) {
    QTextCursor c = select(box, text);
    const int last = c.selectionEnd();
    c.setPosition(last - n);
    c.setPosition(last + after, QTextCursor::KeepAnchor);
    c.mergeCharFormat(boldFormat());
  };
  const std::vector<Edit> edits = {
      {"type in the middle", [&] { select(box, "p20").insertText("p20x"); }},
      {"type at the start", [&] { typeAt(0, "S"); }},
      {"type at the end", [&] { typeAt(end(), "E"); }},
      {"type at the start and at the end",
       [&] {
         typeAt(end(), "E");
         typeAt(0, "S");
       }},
      {"type in two middle paragraphs",
       [&] {
         select(box, "p33").insertText("p33y");
         select(box, "p08").insertText("p08y");
       }},
      {"delete a middle paragraph", [&] { paragraphOf(box, "p13").removeSelectedText(); }},
      {"delete the first paragraph", [&] { paragraphOf(box, "p00").removeSelectedText(); }},
      {"join the last two paragraphs",
       [&] {
         QTextCursor c = select(box, "last one");
         c.setPosition(c.selectionStart() - 1);
         c.deleteChar();
       }},
      {"split a paragraph", [&] { select(box, "p25").insertBlock(); }},
      {"bold a paragraph's last word, which the next one starts from", [&] { boldLast("p16 plain text", 4); }},
      {"bold a paragraph's last letter and its end", [&] { boldLast("p29 plain text", 1, 1); }},
      {"undo", [&] { box.document()->undo(); }},
      {"redo", [&] { box.document()->redo(); }},
      {"retype a word in each of two paragraphs as one step, formats unchanged",
       [&] {
         QTextCursor c(box.document());
         c.beginEditBlock();
         select(box, "p23").insertText("q23");
         select(box, "p24").insertText("q24");
         c.endEditBlock();
       }},
      {"paste paragraphs in the middle",
       [&] {
         richedit::setSelRange(box, select(box, "p30").selectionStart(), select(box, "p30").selectionStart());
         box.insertRtf(kHead + "x\\par y\\par\\b z}");
       }},
      {"remove a stretch across paragraphs",
       [&] {
         QTextCursor c = select(box, "p05");
         c.setPosition(select(box, "p09").selectionEnd(), QTextCursor::KeepAnchor);
         c.removeSelectedText();
       }},
      {"centre a paragraph",
       [&] {
         QTextBlockFormat b;
         b.setAlignment(Qt::AlignHCenter);
         select(box, "p22").mergeBlockFormat(b);
       }},
      {"a new face in a middle paragraph",
       [&] {
         QTextCharFormat f;
         f.setFontFamilies(QStringList{QStringLiteral("Georgia")});
         mergeChars(box, "p18", f);
       }},
      {"type after the new face was saved", [&] { select(box, "p26").insertText("p26z"); }},
      {"type while the document tells no one",
       [&] {
         const QSignalBlocker quiet(box.document());
         select(box, "p35").insertText("p35 unreported");
       }},
      {"undo everything",
       [&] {
         while (box.document()->isUndoAvailable()) box.document()->undo();
       }},
      {"nothing", [] {}},
      {"replace it all",
       [&] {
         QTextCursor c(box.document());
         c.select(QTextCursor::Document);
         c.insertText("all new");
       }},
      {"type once more", [&] { typeAt(3, "Z"); }},
  };
  saveAfterEach(box, edits);
}

// Whether a paragraph of a table ends its row can depend on the paragraph
// after it: a row's last paragraph that carries no end mark (Qt's own
// removal of a cell's last paragraph, as a drag-and-drop move makes it,
// leaves one) ends the row where the next paragraph leaves the table. An
// edit of that next paragraph alone changes how the row's paragraph is
// written, and the save writes it afresh.
TEST(SavedParagraphs, ARowsEndFollowsTheParagraphAfterIt) {
  ensureApp();
  RichEditBox box;
  box.loadRtf(kHead + "x\\par\\trowd\\cellx1500\\cellx3000\\pard\\intbl A1\\cell B1\\par B1b\\cell\\row\\pard after\\par}");
  const auto fresh = [&] { return richedit::writeRange(*box.document(), box.head(), 0, richedit::textLength(*box.document())); };
  paragraphOf(box, "B1b").removeSelectedText();
  ASSERT_EQ(box.saveRtf(), fresh());
  QTextCursor after = select(box, "after");
  QTextBlockFormat f = after.blockFormat();
  f.setProperty(richedit::kParaExtra, QByteArray("\\intbl"));
  after.setBlockFormat(f);
  const std::string saved = box.saveRtf();
  EXPECT_EQ(saved, fresh());
  EXPECT_NE(saved.find("B1\\par"), std::string::npos) << saved;
}

}  // namespace
