/*
 * Tests the free functions that drive a RichEditBox, each run against a box loaded from RTF
 * through boxWith: selection ranges, paragraph and wrapped display lines, find, selected text,
 * editing with undo and the modified flag, the length limit, character formats and their scopes,
 * clipboard copy and paste, zoom, line scrolling and the colour swatch image. Most tests are
 * table-driven: a local Row struct lists inputs and expected results, and a loop applies each row,
 * either to one shared box or to a fresh one. Tests whose results depend on layout resize and show
 * the box, then process events so the document is laid out before lines or sizes are read.
 */
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <functional>

#include "platform/richedit/box.h"
#include "platform/richedit/operations.h"
#include "platform/rtf/reader.h"
#include "platform/text/literal.h"
#include "platform/richedit/app.h"

using namespace velmora;
using namespace velmora::richedit;
using namespace velmora::text::literals;

namespace {

// The opening of every test document: a font table with Arial as font 0, a colour table whose
// entry 1 is pure red (entry 0 being the default), and a paragraph in font 0 at 20 half-points;
// boxWith appends the body and the closing brace, so a body needs only its own control words and
// text.
const std::string kHead =
    "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset204 Arial;}}"
    "{\\colortbl ;\\red255\\green0\\blue0;}\\pard\\f0\\fs20 ";

// The application object is ensured before the widget is built, since a Qt widget cannot exist
// without one; each call returns a new, separately owned box.
std::unique_ptr<RichEditBox> boxWith(const std::string& body) {
  ensureApp();
  auto box = std::make_unique<RichEditBox>();
  box->loadRtf(kHead + body + "}");
  return box;
}

TEST(Selection, RangesAndTheirEdges) {
  auto box = boxWith("hello world");  // 11 characters
  struct Row {
    int start, end;
    SelRange want;
  };
  // -1 stands for the end of the text (11 here), an end past the text is cut to 11, and a reversed
  // pair comes back ordered, so {5,2} reads as {2,5}.
  for (const Row& r : {Row{0, 0, {0, 0}}, Row{-1, -1, {11, 11}}, Row{2, 5, {2, 5}}, Row{5, 2, {2, 5}},
                       Row{3, -1, {3, 11}}, Row{4, 500, {4, 11}}}) {
    setSelRange(*box, r.start, r.end);
    EXPECT_EQ(getSelRange(*box), r.want) << r.start << "," << r.end;
    // rangeSelRtf gives the selected length of the ordered range: 3 for {2,5}, 0 for a caret, 7
    // for {4,11}.
    EXPECT_EQ(rangeSelRtf(*box), r.want.end - r.want.start);
  }
  // With no bounds given, setSelRange puts the caret at the start.
  setSelRange(*box);
  EXPECT_EQ(getSelRange(*box), (SelRange{0, 0}));
}

TEST(Lines, ParagraphLinesAndTheirText) {
  auto box = boxWith("ab\\par x\\par\\par last");  // "ab" CR "x" CR "" CR "last"
  EXPECT_EQ(getLineCount(*box), 4);
  struct Row {
    int line, index;
    std::string text;
  };
  for (const Row& r : {Row{0, 0, "ab\r"}, Row{1, 3, "x\r"}, Row{2, 5, ""}, Row{3, 6, "last"}, Row{4, -1, ""},
                       Row{-1, -1, ""}}) {
    EXPECT_EQ(getLineIndex(*box, r.line), r.index) << r.line;
    EXPECT_EQ(getLine(*box, r.line), r.text) << r.line;
  }
  setSelRange(*box, 0, 4);
  EXPECT_EQ(linePos(*box), (LinePos{1, 1}));
  setSelRange(*box, -1, -1);
  EXPECT_EQ(linePos(*box), (LinePos{3, 4}));
}

// The caret's line and column, at every place in wrapped paragraphs and
// empty ones: the line is the last one starting at or before the caret.
TEST(Lines, CaretLineAndColumnEverywhere) {
  std::string body;
  for (int i = 0; i < 12; ++i) body += "word" + std::to_string(i) + " ";
  auto box = boxWith(body + "\\par\\par short\\par " + body);
  // Wrapping at a fixed 150 pixels forces each long paragraph onto several display lines; showing
  // the box and processing events lets the layout run before lines are counted.
  box->setLineWrapMode(QTextEdit::FixedPixelWidth);
  box->setLineWrapColumnOrWidth(150);
  box->resize(300, 200);
  box->show();
  QApplication::processEvents();
  const int lines = getLineCount(*box);
  // The document has four paragraphs, so more than six lines proves the long ones wrapped.
  ASSERT_GT(lines, 6);
  // The last line carries no paragraph end, so its start plus its length is the offset just after
  // the last character.
  const int end = getLineIndex(*box, lines - 1) + static_cast<int>(getLine(*box, lines - 1).size());
  for (int at = 0; at <= end; ++at) {
    int line = 0;
    while (line + 1 < lines && getLineIndex(*box, line + 1) <= at) ++line;
    setSelRange(*box, at, at);
    EXPECT_EQ(linePos(*box), (LinePos{line, at - getLineIndex(*box, line)})) << at;
  }
}

TEST(Lines, EmptyBoxHasOneLine) {
  ensureApp();
  RichEditBox box;
  EXPECT_EQ(getLineCount(box), 1);
  EXPECT_EQ(getLineIndex(box, 1), -1);
}

// Under word wrap the lines are the lines shown: they cover the text in
// order, each starting where the last ended, and get longer with the box.
TEST(Lines, DisplayLinesFollowWordWrap) {
  std::string body;
  for (int i = 0; i < 40; ++i) body += "word" + std::to_string(i) + " ";
  auto box = boxWith(body);
  box->setLineWrapMode(QTextEdit::FixedPixelWidth);
  box->setLineWrapColumnOrWidth(150);
  box->resize(300, 200);
  box->show();
  QApplication::processEvents();
  // Concatenating the display lines must rebuild the body exactly, and each line's start must
  // equal the length joined so far, so no character is lost or repeated at a wrap.
  const int narrow = getLineCount(*box);
  ASSERT_GT(narrow, 3);
  std::string joined;
  for (int i = 0; i < narrow; ++i) {
    EXPECT_EQ(getLineIndex(*box, i), static_cast<int>(joined.size())) << i;
    joined += getLine(*box, i);
  }
  EXPECT_EQ(joined, body);
  EXPECT_EQ(getLineIndex(*box, narrow), -1);
  // The caret on the final character, the trailing space, must fall on the last display line.
  setSelRange(*box, static_cast<int>(body.size()) - 1, static_cast<int>(body.size()) - 1);
  EXPECT_EQ(linePos(*box).line, narrow - 1);

  // Widening the wrap width to 600 pixels must give fewer lines than at 150.
  box->setLineWrapColumnOrWidth(600);
  QApplication::processEvents();
  EXPECT_LT(getLineCount(*box), narrow);
}

TEST(Find, DirectionWholeWordAndCase) {
  // "Cat catalog cat. CAT"
  auto box = boxWith("Cat catalog cat. CAT");
  struct Row {
    int selStart, selEnd;
    const char* text;
    bool down, word, matchCase;
    Found want;
  };
  // Offsets: "Cat" 0..3, "catalog" 4..11, "cat" 12..15, "CAT" 17..20; -1 in all three fields means
  // no match. Down starts after the selection's end and up before its start, so {0,3} down skips
  // the selected "Cat", and from 0 up there is nothing to find, with no wrap around.
  for (const Row& r : {
           Row{0, 0, "cat", true, false, false, {0, 3, 0}},
           Row{0, 3, "cat", true, false, false, {4, 7, 4}},     // after the selection
           Row{0, 0, "cat", true, false, true, {4, 7, 4}},      // case: "Cat" skipped
           Row{0, 0, "cat", true, true, true, {12, 15, 12}},    // whole word: "catalog" skipped
           Row{0, 0, "CAT", true, true, true, {17, 20, 17}},
           Row{20, 20, "cat", false, false, false, {17, 20, 17}},
           Row{17, 20, "cat", false, true, true, {12, 15, 12}},  // before the selection
           Row{0, 0, "cat", false, false, false, {-1, -1, -1}},  // backwards from the start
           Row{0, 0, "dog", true, false, false, {-1, -1, -1}},
       }) {
    setSelRange(*box, r.selStart, r.selEnd);
    // The last argument true makes a match become the selection; a miss leaves the selection
    // untouched.
    const Found f = findChr(*box, r.text, r.down, r.word, r.matchCase, true);
    EXPECT_EQ(f, r.want) << r.text << " from " << r.selStart << (r.down ? " down" : " up");
    if (f.position >= 0) {
      EXPECT_EQ(getSelRange(*box), (SelRange{f.start, f.end}));
    } else {
      EXPECT_EQ(getSelRange(*box), (SelRange{r.selStart, r.selEnd}));  // left as it was
    }
  }
}

TEST(Find, CyrillicWithoutCaseAndCaretAfterWhenNotSelecting) {
  auto box = boxWith("\\'c2\\'ee\\'ef\\'f0\\'ee\\'f1 \\'e2\\'ee\\'ef\\'f0\\'ee\\'f1");  // "Вопрос вопрос"
  setSelRange(*box, 1, 1);
  // Starting down from 1 skips the word at 0; the match is the second word at 7, and with
  // selecting off the result gives the caret after it (7 + 6 = 13) as start and end, with the
  // match start as position.
  const Found f = findChr(*box, "ВОПРОС"_w, true, true, false, false);
  EXPECT_EQ(f, (Found{13, 13, 7}));
  EXPECT_EQ(getSelRange(*box), (SelRange{13, 13}));
}

TEST(SelectedText, IsWindows1251AndCutAt1023Bytes) {
  std::string body;
  // Alternate characters are the plain letter and an escaped byte, 2000 characters in all; the
  // escaped byte comes back from getSelText as the same single byte.
  for (int i = 0; i < 2000; ++i) body += i % 2 ? "\\'e0" : "b";
  auto box = boxWith(body + "\\par z");
  setSelRange(*box, 0, 2000);
  const std::string s = getSelText(*box);
  ASSERT_EQ(s.size(), kSelTextLimit);
  EXPECT_EQ(s.substr(0, 4), "b\xe0" "b\xe0");
  // Offsets 1998..2002 cover the last letter, the escaped byte, the paragraph end and "z", with
  // the paragraph end read back as a lone CR.
  setSelRange(*box, 1998, 2002);
  EXPECT_EQ(getSelText(*box), "b\xe0\rz");
  setSelRange(*box, 5, 5);
  EXPECT_EQ(getSelText(*box), "");
}

TEST(Editing, ReplaceSelIsOneUndoStep) {
  auto box = boxWith("\\b one\\b0  two");
  clearUndoBuffer(*box);
  EXPECT_FALSE(canUndo(*box));
  setSelRange(*box, 4, 7);
  // The CR LF pair becomes a single paragraph break, so the caret ends after "four" at 12: "one "
  // (4) plus three letters, the break and four more.
  replaceSel(*box, "три\r\nfour"_w);
  EXPECT_EQ(box->toPlainText(), QString::fromUtf8("one три\nfour"));
  EXPECT_EQ(getSelRange(*box), (SelRange{12, 12}));
  EXPECT_TRUE(modifyRtf(*box));
  ASSERT_TRUE(canUndo(*box));
  // A single undo restores "one two", so the whole replacement was one step, and with the history
  // cleared before, nothing is left to undo.
  undoRtf(*box);
  EXPECT_EQ(box->toPlainText(), QString("one two"));
  EXPECT_FALSE(canUndo(*box));
  EXPECT_TRUE(canRedo(*box));
  redoRtf(*box);
  EXPECT_EQ(box->toPlainText(), QString::fromUtf8("one три\nfour"));
  // Inserted at the caret when nothing is selected, in the format there.
  setSelRange(*box, 1, 1);
  replaceSel(*box, "X");
  const rtf::Document doc = rtf::read(box->saveRtf());
  EXPECT_EQ(doc.pieces[0].text, "oXne");
  EXPECT_TRUE(doc.pieces[0].chars.bold);
}

// Every way of adding text stops at the box's limit: the whole input is
// refused (nothing of it goes in), an input that fits goes in, and taking
// text out always works.
TEST(Editing, InputBeyondTheLimitIsRefusedWhole) {
  // Sends one key press straight to the box, with text as the character the key types.
  auto typeKey = [](RichEditBox& b, int key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(&b, &press);
  };
  auto pastePlain = [](RichEditBox& b, const char* text) {
    QApplication::clipboard()->setText(QString::fromLatin1(text));
    pasteRtf(b);
  };
  // pastePlain puts only plain text on the clipboard, while pasteRich puts bold RTF there through
  // setClipboardRtf, so both kinds of content go through pasteRtf.
  auto pasteRich = [](RichEditBox& b, const char* text) {
    setClipboardRtf(kHead + "\\b " + text + "}");
    pasteRtf(b);
  };
  struct Row {
    const char* what;
    int selectFrom, selectTo;  // the selection replaced
    std::function<void(RichEditBox&)> input;
    QString want;  // "hello world" before; limit 12
    bool refused;
  };
  // Each row starts from 11 characters with a limit of 12: a row that first inserts "!" reaches
  // 12, so the next character would make 13 and is refused; three pasted at 5 would make 14 and
  // none go in; "abcdef" over "hello" swaps 5 for 6 and makes 12.
  const Row rows[] = {
      {"a typed letter that fits", 11, 11, [&](RichEditBox& b) { typeKey(b, Qt::Key_X, "x"); }, "hello worldx", false},
      {"a typed letter past it", 0, 0,
       [&](RichEditBox& b) {
         replaceSel(b, "!");
         typeKey(b, Qt::Key_X, "x");
       },
       "!hello world", true},
      {"Enter past it", 0, 0,
       [&](RichEditBox& b) {
         replaceSel(b, "!");
         typeKey(b, Qt::Key_Return, "\r");
       },
       "!hello world", true},
      {"a plain paste past it", 5, 5, [&](RichEditBox& b) { pastePlain(b, "abc"); }, "hello world", true},
      {"a rich paste past it", 5, 5, [&](RichEditBox& b) { pasteRich(b, "abc"); }, "hello world", true},
      {"a paste over a selection that makes room", 0, 5, [&](RichEditBox& b) { pastePlain(b, "abcdef"); },
       "abcdef world", false},
      {"an insertion past it", 5, 5, [](RichEditBox& b) { EXPECT_FALSE(replaceSel(b, "ab")); }, "hello world", true},
      {"backspace at the limit", 12, 12,
       [&](RichEditBox& b) {
         // The caret asked for at 12 sits at 11, the end; "!" fills the box to the limit and
         // Backspace removes it without a refusal.
         replaceSel(b, "!");
         typeKey(b, Qt::Key_Backspace, "\b");
       },
       "hello world", false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    auto box = boxWith("hello world");
    box->setMaxLength(12);
    int refused = 0;
    // Counting lengthRefused lets each row check that a refusal was signalled, not only that the
    // text stayed the same.
    QObject::connect(box.get(), &RichEditBox::lengthRefused, [&refused] { ++refused; });
    setSelRange(*box, r.selectFrom, r.selectTo);
    r.input(*box);
    EXPECT_EQ(box->toPlainText(), r.want);
    EXPECT_EQ(refused > 0, r.refused);
  }
}

TEST(Editing, ALongerTextLoadsWhole) {
  auto box = boxWith(std::string(40, 'a'));
  box->setMaxLength(12);
  box->loadRtf(kHead + std::string(40, 'b') + "}");
  EXPECT_EQ(box->toPlainText().size(), 40);
  EXPECT_EQ(rtf::read(box->saveRtf()).pieces[0].text, std::string(40, 'b'));
  // Taking text out works; adding does not until it is short enough.
  setSelRange(*box, 0, 27);
  clearRtf(*box);
  EXPECT_FALSE(replaceSel(*box, "c"));
  EXPECT_EQ(box->toPlainText().size(), 13);
  setSelRange(*box, 0, 3);
  clearRtf(*box);
  setSelRange(*box, 0, 0);
  EXPECT_TRUE(replaceSel(*box, "cc"));
  EXPECT_EQ(box->toPlainText().size(), 12);
}

TEST(Editing, ModifiedFlag) {
  auto box = boxWith("text");
  EXPECT_FALSE(modifyRtf(*box));
  setSelRange(*box, 0, 1);
  clearRtf(*box);
  EXPECT_EQ(box->toPlainText(), QString("ext"));
  EXPECT_TRUE(modifyRtf(*box));
  EXPECT_TRUE(modifyRtf(*box));  // reading leaves it set
  // With a second argument of 1 the flag is cleared, and this call already returns false.
  EXPECT_FALSE(modifyRtf(*box, 1));
  EXPECT_FALSE(modifyRtf(*box));
}

// Emptying the undo history keeps the modified flag as the text is: a text
// changed before stays changed whatever is undone afterwards, and one as
// saved is unchanged at the start of the new history.
TEST(Editing, ModifiedFlagOutlivesTheUndoHistory) {
  // Unsaved, the size change keeps the flag true through the cleared history and after undoing
  // "x"; saved, the flag returns to false once "x" is undone.
  for (const bool saved : {false, true}) {
    SCOPED_TRACE(saved);
    auto box = boxWith("text");
    setSelRange(*box, 0, 4);
    ASSERT_TRUE(setFontRtf(*box, 0, {.size = 14}, kMaskSize));
    if (saved) modifyRtf(*box, 1);
    clearUndoBuffer(*box);
    EXPECT_FALSE(canUndo(*box));
    EXPECT_EQ(modifyRtf(*box), !saved);
    setSelRange(*box, 0, 0);
    replaceSel(*box, "x");
    EXPECT_TRUE(modifyRtf(*box));
    undoRtf(*box);
    EXPECT_EQ(box->toPlainText(), QString("text"));
    EXPECT_EQ(modifyRtf(*box), !saved);
    redoRtf(*box);
    EXPECT_TRUE(modifyRtf(*box));
  }
}

// A format change that changes no character (the face, style, size or
// colour the text has already) is no step of the undo history and leaves the
// text unchanged; one that changes a character undoes in one step.
TEST(Format, AChangeThatChangesNothingIsNoUndoStep) {
  // Offsets: "bold" 0..4 in bold, a space, "red" 5..8 in colour 1, the paragraph end at 8, "next"
  // from 9.
  auto box = boxWith("\\b bold\\b0  \\cf1 red\\par next");
  struct Row {
    const char* name;
    int start, end;
    std::function<bool()> change;
    bool changes;
  };
  const Row rows[] = {
      {"bold on bold", 0, 4, [&] { return setFontBoldRtf(*box, true); }, false},
      {"the face it has", 0, 8, [&] { return setFontNameRtf(*box, "Arial"); }, false},
      {"the size it has", 0, 8, [&] { return setFontRtf(*box, 0, {.size = 10}, kMaskSize); }, false},
      {"the colour it has", 5, 8, [&] { return setFontRtf(*box, 0, {.color = 0xFF}, kMaskColor); }, false},
      {"bold over a paragraph end", 0, 10, [&] { return setFontBoldRtf(*box, true); }, true},
      {"another face", 5, 8, [&] { return setFontNameRtf(*box, "Georgia"); }, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // The rows share one box; each starts with an empty history and the flag cleared, so canUndo
    // and modifyRtf afterwards report this row's change alone.
    clearUndoBuffer(*box);
    modifyRtf(*box, 1);
    // The text and formats (the tables keep a face once added).
    const auto pieces = [&] { return rtf::read(box->saveRtf()).pieces; };
    const std::vector<rtf::Piece> before = pieces();
    setSelRange(*box, r.start, r.end);
    // Every change call returns true, including those that change nothing.
    ASSERT_TRUE(r.change());
    EXPECT_EQ(canUndo(*box), r.changes);
    EXPECT_EQ(modifyRtf(*box), r.changes);
    if (!r.changes) continue;
    EXPECT_NE(pieces(), before);
    undoRtf(*box);
    EXPECT_EQ(pieces(), before);
    EXPECT_FALSE(modifyRtf(*box));
  }
}

// A format applied with a positive scope reaches the whole words the
// selection cuts into; each character keeps the attributes not changed.
TEST(Format, PositiveScopeExtendsTheSelectionToWholeWords) {
  struct Row {
    int start, end;
    std::vector<std::tuple<std::string, int, bool>> runs;
  };
  // Offsets in "abcde fg": a 0 to e 4, the space 5, f 6, g 7; the word "abcde" spans runs of two
  // sizes, and a selection cutting into it grows to 0..5, or to 7 when it cuts into "fg".
  const std::vector<Row> rows = {
      {1, 2, {{"ab", 20, true}, {"c", 40, true}, {"de", 20, true}, {" fg", 20, false}}},   // "b"
      {4, 6, {{"ab", 20, true}, {"c", 40, true}, {"de ", 20, true}, {"fg", 20, false}}},  // "e ": ends before "fg"
      {5, 6, {{"ab", 20, false}, {"c", 40, false}, {"de", 20, false}, {" ", 20, true}, {"fg", 20, false}}},  // " "
      {0, 7, {{"ab", 20, true}, {"c", 40, true}, {"de fg", 20, true}}},  // "abcde f"
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.start) + "-" + std::to_string(r.end));
    auto box = boxWith("ab\\fs40 c\\fs20 de fg");
    setSelRange(*box, r.start, r.end);
    ASSERT_TRUE(setFontBoldRtf(*box, true));
    std::vector<std::tuple<std::string, int, bool>> runs;
    // model().pieces are runs of equal format, so the runs show both how far the bold reached and
    // that "c" kept its 40 half-points.
    for (const rtf::Piece& p : box->model().pieces) runs.emplace_back(p.text, p.chars.halfPoints, p.chars.bold);
    EXPECT_EQ(runs, r.runs);
  }
}

TEST(Format, ScopesWithoutASelection) {
  struct Row {
    int scope;
    std::string bold;  // the characters made bold, "" for none
  };
  // With the caret at 5, scope -1 bolds the whole text, 1 the word holding the caret ("two",
  // 4..7), and 0 no existing character.
  for (const Row& r : {Row{-1, "one two"}, Row{1, "two"}, Row{0, ""}}) {
    auto box = boxWith("one two");
    setSelRange(*box, 5, 5);  // inside "two"
    ASSERT_TRUE(setFontRtf(*box, r.scope, {.bold = true}, kMaskBold));
    const auto boldText = [&] {
      std::string bold;
      for (const rtf::Piece& p : box->model().pieces)
        if (p.chars.bold) bold += p.text;
      return bold;
    };
    EXPECT_EQ(boldText(), r.bold) << "scope " << r.scope;
    if (r.scope == 0) {  // the format at the caret is for the next typed text
      replaceSel(*box, "X");
      EXPECT_EQ(boldText(), "X");
    }
  }
}

TEST(Format, GetFontReadsTheSelection) {
  // \fs29 is 29 half-points, 14.5 points, read back as size 14; red 255 of colour 1 is 0x0000FF
  // with red in the low byte; 204 is the charset of font 0 in the table.
  auto box = boxWith("a\\b\\i\\ul\\strike\\cf1\\fs29 b");
  setSelRange(*box, 1, 2);
  const FontInfo f = getFontRtf(*box, 1);
  EXPECT_EQ(f, (FontInfo{"Arial", 14, true, true, 0x0000FF, true, true, 204}));
  // Masked: only the size changes.
  setFontRtf(*box, 0, {.face = "Courier New", .size = 20, .bold = false}, kMaskSize);
  const FontInfo g = getFontRtf(*box, 1);
  EXPECT_EQ(g.face, "Arial");
  EXPECT_EQ(g.size, 20);
  EXPECT_TRUE(g.bold);
}

TEST(Format, VerticalOffsetInTwipsIsSaved) {
  auto box = boxWith("x2 y");
  setSelRange(*box, 1, 2);
  // Offsets given as 80 and -60 are read back from the save as 8 and -6 on the pieces "2" and "y".
  ASSERT_TRUE(setYFontRtf(*box, 0, 80));
  setSelRange(*box, 3, 4);
  ASSERT_TRUE(setYFontRtf(*box, 0, -60));
  const rtf::Document doc = rtf::read(box->saveRtf());
  std::vector<std::pair<std::string, int>> runs;
  for (const rtf::Piece& p : doc.pieces) runs.emplace_back(p.text, p.chars.offset);
  EXPECT_EQ(runs, (std::vector<std::pair<std::string, int>>{{"x", 0}, {"2", 8}, {" ", 0}, {"y", -6}}));
}

// Copying between two boxes carries the formatting through the clipboard.
TEST(Clipboard, CopyAndPasteKeepFormatting) {
  auto from = boxWith("plain \\b\\cf1\\fs32 red big\\b0\\cf0\\fs20  tail");
  auto to = boxWith("[QUE]\\par end");
  // Offsets 4..13 hold "n red big", the last letter of "plain " and the bold, large, red words.
  setSelRange(*from, 4, 13);
  copyRtf(*from);
  EXPECT_TRUE(QApplication::clipboard()->mimeData()->hasFormat(kRtfMime));
  EXPECT_TRUE(canPaste(*to));
  setSelRange(*to, 6, 6);
  // Offset 6 is the start of "end", after "[QUE]" and the paragraph end, so the pasted text runs
  // straight into "end".
  pasteRtf(*to);
  EXPECT_EQ(to->toPlainText(), QString("[QUE]\nn red bigend"));
  std::string bold;
  for (const rtf::Piece& p : rtf::read(to->saveRtf()).pieces)
    if (p.chars.bold && p.chars.halfPoints == 32) bold += p.text;
  EXPECT_EQ(bold, "red big");
  // One undo step takes the paste back.
  undoRtf(*to);
  EXPECT_EQ(to->toPlainText(), QString("[QUE]\nend"));

  // Cutting "plain " (0..6) takes it from the source box.
  setSelRange(*from, 0, 6);
  cutRtf(*from);
  EXPECT_EQ(from->toPlainText(), QString("red big tail"));
}

// A fragment from a document with other font and colour tables keeps its
// face and colour: their numbers are taken into the tables of the box.
TEST(Clipboard, PastedFontsAndColoursJoinTheTables) {
  ensureApp();
  RichEditBox from;
  // In this source the green colour is number 1 and the fonts are 0 to 2, numbers that mean
  // something else or nothing in the receiving box.
  from.loadRtf(
      "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset204 Arial;}"
      "{\\f1\\fmodern\\fcharset204 Courier New;}{\\f2\\froman\\fcharset2 Symbol;}}"
      "{\\colortbl ;\\red0\\green128\\blue0;}\\pard\\f0\\fs20 a\\f1\\cf1 mono\\f2\\cf0 \\'b9\\f0 z}");
  auto to = boxWith("\\cf1 red\\cf0  x");  // its colour 1 is red
  // Offsets 1..6 hold "mono" in the second font and the one byte in the Symbol font, pasted at the
  // end of the receiving box.
  setSelRange(from, 1, 6);
  copyRtf(from);
  setSelRange(*to, -1, -1);
  pasteRtf(*to);
  const rtf::Document doc = rtf::read(to->saveRtf());
  std::vector<std::tuple<std::string, std::string, std::uint32_t>> runs;
  for (const rtf::Piece& p : doc.pieces)
    runs.emplace_back(p.text, doc.font(p.chars.font)->name, doc.color(p.chars.color).value_or(rtf::Color{}).number());
  EXPECT_EQ(runs, (std::vector<std::tuple<std::string, std::string, std::uint32_t>>{
                      {"red", "Arial", 0x0000FF}, {" x", "Arial", 0}, {"mono", "Courier New", 0x008000},
                      {"\xb9", "Symbol", 0}}));
  EXPECT_TRUE(doc.isSymbolFont(doc.pieces.back().chars.font));
}

TEST(Zoom, AcceptedRatiosChangeTheLayout) {
  auto box = boxWith("zoomed text");
  box->resize(400, 200);
  box->show();
  QApplication::processEvents();
  const double normal = box->document()->documentLayout()->documentSize().height();
  struct Row {
    int num, den, result;
  };
  // setZoom returns 1 for an accepted ratio and 0 for a refused one: 2/1 is accepted; 1/64, 64/1,
  // a negative numerator and a zero denominator are refused; 0/0 goes back to normal and is
  // accepted, leaving the zoom at 1.0.
  for (const Row& r : {Row{2, 1, 1}, Row{1, 64, 0}, Row{64, 1, 0}, Row{-1, 2, 0}, Row{3, 0, 0}, Row{0, 0, 1}})
    EXPECT_EQ(setZoom(*box, r.num, r.den), r.result) << r.num << "/" << r.den;
  EXPECT_EQ(box->zoom(), 1.0);
  ASSERT_EQ(setZoom(*box, 3, 2), 1);
  const double zoomed = box->document()->documentLayout()->documentSize().height();
  // At 3/2 the laid-out height must grow by more than 1.3 times; 0/0 must then give back the exact
  // height.
  EXPECT_GT(zoomed, normal * 1.3);
  setZoom(*box, 0, 0);
  EXPECT_DOUBLE_EQ(box->document()->documentLayout()->documentSize().height(), normal);
}

TEST(Scroll, LineScrollMovesByLines) {
  std::string body;
  for (int i = 0; i < 60; ++i) body += "line\\par ";
  // Sixty one-word paragraphs in a 100-pixel box leave room to scroll both ways.
  auto box = boxWith(body);
  box->resize(200, 100);
  box->show();
  QApplication::processEvents();
  QScrollBar* bar = box->verticalScrollBar();
  EXPECT_EQ(bar->value(), 0);
  lineScroll(*box, 10);
  const int ten = bar->value();
  EXPECT_GT(ten, 0);
  // Scrolling is relative and stops at the top: -100 from ten lines down lands at 0, and two
  // scrolls of 5 reach where one of 10 did.
  lineScroll(*box, -100);
  EXPECT_EQ(bar->value(), 0);
  lineScroll(*box, 5);
  const int five = bar->value();
  EXPECT_GT(five, 0);
  EXPECT_LT(five, ten);
  lineScroll(*box, 5);
  EXPECT_EQ(bar->value(), ten);
  lineScroll(*box, -5);
  EXPECT_EQ(bar->value(), five);
}

TEST(Swatch, FrameColourAndTick) {
  ensureApp();
  // A 16 by 16 swatch: a one-pixel white edge, a black frame at 1 and 14, and the colour filling 2
  // to 13; 0x0000FF draws as red, red being in the low byte.
  const QImage img = createColorBmp(0, 0, 0x0000FF, 0);
  ASSERT_EQ(img.size(), QSize(16, 16));
  EXPECT_EQ(img.pixelColor(0, 0), QColor(Qt::white));
  EXPECT_EQ(img.pixelColor(15, 8), QColor(Qt::white));
  EXPECT_EQ(img.pixelColor(1, 1), QColor(Qt::black));
  EXPECT_EQ(img.pixelColor(14, 14), QColor(Qt::black));
  EXPECT_EQ(img.pixelColor(2, 2), QColor(255, 0, 0));
  EXPECT_EQ(img.pixelColor(13, 13), QColor(255, 0, 0));
  // A last argument of 1 draws a black tick over the colour, here white, so the tick's pixels and
  // the untouched white can be told apart.
  const QImage marked = createColorBmp(20, 20, 0xFFFFFF, 1);
  EXPECT_EQ(marked.pixelColor(14, 3), QColor(Qt::black));   // the tick's top
  EXPECT_EQ(marked.pixelColor(10, 16), QColor(Qt::black));  // its lowest point
  EXPECT_EQ(marked.pixelColor(4, 4), QColor(Qt::white));
}

}  // namespace
