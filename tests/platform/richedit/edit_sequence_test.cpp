// Random edit sequences on the box, as an author makes them (typing, deletes
// across paragraphs, styles, faces, sizes and colours as the tool bar applies
// them, undo and redo, pastes of RTF whose runs name fonts and colours the
// tables lack), each step saved. The save, which writes afresh only what
// changed, must be the same bytes as a fresh write of the whole; a second
// save without an edit the same bytes again; and the saved file, loaded into
// a new box, must show the same text in the same formats as the box did.
//
// Documents with tables are edited likewise, with the steps aimed at the
// starts and ends of cells and rows: besides the checks above, the saved file
// holds the rows and cells the box shows and loads back as them, and an edit
// at a caret (a key, a paste of text) never changes how many rows and cells
// the tables have; a row pasted at a row's start or outside a table adds it.
//
// The sequences are drawn from fixed seeds, so a failure repeats. The number
// of steps can be raised for a long soak:
//   VELMORA_EDIT_STEPS=20000 tests/platform/richedit/edit_sequence_test
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <array>
#include <cstdlib>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/richedit/app.h"
#include "platform/richedit/box_checks.h"
#include "platform/richedit/box.h"
#include "platform/richedit/convert.h"
#include "platform/richedit/formats.h"
#include "platform/richedit/operations.h"
#include "platform/richedit/table_marks.h"
#include "platform/rtf/reader.h"
#include "platform/rtf/writer.h"
#include "platform/text/cp1251.h"
#include "platform/text/literal.h"

using namespace velmora;
using namespace box_checks;
using richedit::RichEditBox;

namespace {

// How many cells each row has.
std::vector<std::size_t> shapeOf(const Cells& cells) {
  std::vector<std::size_t> shape;
  for (const auto& row : cells) shape.push_back(row.size());
  return shape;
}
std::string rangeOf(const RichEditBox& box) {
  const richedit::SelRange r = richedit::getSelRange(box);
  return "[" + std::to_string(r.start) + "," + std::to_string(r.end) + ")";
}

// The faces, sizes and colours of the editor's tool bar, and a symbol face.
const std::array<const char*, 10> kFaces{"Arial", "Comic Sans MS", "Courier New", "Garamond", "Georgia",
                                         "Symbol", "Tahoma", "Times New Roman", "Verdana", "Wingdings"};
const std::array<int, 15> kSizes{8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48};
const std::array<std::uint32_t, 16> kColours{0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080,
                                             0x808000, 0x808080, 0xC0C0C0, 0x0000FF, 0x00FF00, 0x0080FF,
                                             0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};

// Documents and pasted fragments whose runs name fonts and colours their
// tables lack, besides ordinary ones.
const std::array<const char*, 4> kStarts{
    "{\\rtf1\\ansi\\ansicpg1251\\deff0 hello world\\par}",
    "{\\rtf1\\ansi\\ansicpg1251\\deff7{\\fonttbl{\\f0\\fswiss\\fcharset204 Arial;}{\\f1\\froman\\fcharset204 Times New "
    "Roman;}}{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\\pard\\fs20 one \\cf2 two\\par\\f1 three "
    "\\cf3 four\\par\\f5 five \\cf9 six\\par seven}",
    "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset204 Arial;}}{\\colortbl "
    ";\\red0\\green128\\blue0;\\red128\\green0\\blue0;}\\pard\\f0\\fs20 [QUE]\\par \\b first\\b0  \\cf1 "
    "green\\cf0\\par\\qc centred \\'e0\\'e1\\'e2\\par\\pard\\i last\\par}",
    "{\\rtf1 plain}",
};
const std::array<const char*, 6> kPastes{
    "{\\rtf1 \\cf3 undefined colour three}",
    "{\\rtf1\\ansi\\ansicpg1251\\deff0 pasted \\f4 four\\par no table}",
    "{\\rtf1\\ansi\\deff2{\\fonttbl{\\f0 Georgia;}}{\\colortbl;\\red0\\green0\\blue255;}\\f3 three \\cf1 blue "
    "\\cf6 six\\par}",
    "{\\rtf1{\\colortbl\\red255\\green0\\blue0;}\\cf0 red first \\cf5 five}",
    "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset2 Symbol;}}\\f0 abc\\f1  def}",
    "\\b bold fragment\\b0  \\cf2 x",
};

class Author {
 public:
  Author(RichEditBox& box, unsigned seed) : box_(box), rnd_(seed) {}

  // One random edit; its description for the log.
  std::string step() {
    const int op = pick(14);
    switch (op) {
      case 0:
      case 1: return type();
      case 2: {
        select(true);
        richedit::clearRtf(box_);
        return "delete " + range();
      }
      case 3: return key(pick(2) ? Qt::Key_Backspace : Qt::Key_Delete, "key");
      case 4: {
        select(false);
        const int which = pick(3);
        const bool on = pick(2);
        if (which == 0) richedit::setFontBoldRtf(box_, on);
        else if (which == 1) richedit::setFontItalicRtf(box_, on);
        else richedit::setFontUnderlineRtf(box_, on);
        return "style " + std::to_string(which) + (on ? " on " : " off ") + range();
      }
      case 5: {
        select(false);
        const char* face = kFaces[static_cast<std::size_t>(pick(static_cast<int>(kFaces.size())))];
        richedit::setFontNameRtf(box_, face);
        return std::string("face ") + face + " " + range();
      }
      case 6:
      case 7: {
        // As the tool bar applies a size or colour: the one attribute over
        // the selection, then the undo history emptied.
        select(false);
        richedit::FontInfo f;
        int mask = 0;
        std::string what;
        if (op == 6) {
          f.size = kSizes[static_cast<std::size_t>(pick(static_cast<int>(kSizes.size())))];
          mask = richedit::kMaskSize;
          what = "size " + std::to_string(f.size);
        } else {
          f.color = kColours[static_cast<std::size_t>(pick(static_cast<int>(kColours.size())))];
          mask = richedit::kMaskColor;
          what = "colour " + std::to_string(f.color);
        }
        const std::string r = range();
        if (richedit::rangeSelRtf(box_) > 0) richedit::setFontRtf(box_, 1, f, mask);
        richedit::clearUndoBuffer(box_);
        return what + " " + r;
      }
      case 8:
      case 9: {
        const int n = 1 + pick(3);
        for (int i = 0; i < n; ++i) op == 8 ? richedit::undoRtf(box_) : richedit::redoRtf(box_);
        return (op == 8 ? "undo x" : "redo x") + std::to_string(n);
      }
      case 10: {
        select(false);
        const std::size_t i = static_cast<std::size_t>(pick(static_cast<int>(kPastes.size())));
        richedit::setClipboardRtf(kPastes[i]);
        richedit::pasteRtf(box_);
        return "paste " + std::to_string(i) + " at " + range();
      }
      case 11: {
        select(true);
        const std::string from = range();
        richedit::copyRtf(box_);
        select(false);
        richedit::pasteRtf(box_);
        return "copy " + from + " to " + range();
      }
      case 12: {
        select(false);
        const int offset = std::array{80, -80, 0}[static_cast<std::size_t>(pick(3))];
        richedit::setYFontRtf(box_, richedit::rangeSelRtf(box_), offset);
        return "offset " + std::to_string(offset) + " " + range();
      }
      default: return key(Qt::Key_Return, "enter");
    }
  }

 private:
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rnd_); }
  int length() const { return richedit::textLength(*box_.document()); }

  // A random caret or selection; `long` selections may cross paragraphs.
  void select(bool wide) {
    const int end = length();
    const int a = pick(end + 1);
    const int most = wide ? end : 12;
    const int b = std::min(end, a + pick(most + 1));
    if (pick(4) == 0) richedit::setSelRange(box_, a, a);
    else richedit::setSelRange(box_, a, b);
  }
  std::string range() const { return rangeOf(box_); }

  std::string key(int k, const char* name, const QString& text = QString()) {
    if (k != Qt::Key_Backspace && k != Qt::Key_Delete) select(false);
    else select(pick(2) == 0);
    const std::string r = range();
    press(box_, k, text);
    return std::string(name) + " " + std::to_string(k) + " at " + r;
  }

  std::string type() {
    static const QString kLetters = QStringLiteral("abc xyz ЖЁжё.,[]{}\\  ");
    QString text;
    const int n = 1 + pick(6);
    for (int i = 0; i < n; ++i) text += kLetters[pick(static_cast<int>(kLetters.size()))];
    std::string log = "type";
    for (QChar c : text) {
      // Each letter is its own key press, as typed; the first goes where
      // the random caret is, the others follow it.
      if (log.size() == 4) {
        select(false);
        log += " at " + range();
      }
      press(box_, 0, QString(c));
    }
    return log + " \"" + text.toStdString() + "\"";
  }

  RichEditBox& box_;
  std::mt19937 rnd_;
};

int stepsWanted(int fallback) {
  const char* v = std::getenv("VELMORA_EDIT_STEPS");
  return v && std::atoi(v) > 0 ? std::atoi(v) : fallback;
}

// Loads `start` and makes the steps: `step` makes one and writes its line
// to the log (it may check it). The box is saved and checked every few
// steps, so that a save meets the changes of several edits.
void runSequence(const std::string& start, unsigned seed, RichEditBox& box,
                 const std::function<void(std::ostringstream& log)>& step) {
  const int steps = stepsWanted(100);
  box.resize(400, 300);
  box.loadRtf(start);
  std::ostringstream log;
  log << "seed " << seed << "\n";
  for (int i = 0; i < steps; ++i) {
    log << i << ": ";
    step(log);
    if (testing::Test::HasFatalFailure()) return;
    if (i % 3 == 2 || i + 1 == steps) {
      checkSaved(box, log.str());
      if (testing::Test::HasFatalFailure()) return;
    }
  }
}

class EditSequence : public testing::TestWithParam<unsigned> {};

TEST_P(EditSequence, SavesAreWholeWritesAndReadBackAsShown) {
  ensureApp();
  const unsigned seed = GetParam();
  RichEditBox box;
  Author author(box, seed);
  runSequence(kStarts[seed % kStarts.size()], seed, box,
              [&](std::ostringstream& log) { log << author.step() << "\n"; });
}

INSTANTIATE_TEST_SUITE_P(Seeds, EditSequence, testing::Values(1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u));

// Documents with tables: an office suite's, cells of two paragraphs, rows
// of unequal widths with an empty cell, and a table that ends the document.
std::vector<std::string> tableStarts() {
  return {loTable(),
          HEAD "\\pard x\\par " R2 "A1\\cell B1\\par B1b\\cell\\row " R2
               "A2\\par A2b\\cell B2\\cell\\row\\pard after\\par}",
          HEAD
          "\\pard before\\par\\trowd\\cellx1000\\pard\\intbl one\\cell\\row"
          "\\trowd\\cellx1000\\cellx2000\\cellx3000\\pard\\intbl a\\cell\\cell c\\cell\\row"
          "\\trowd\\cellx1500\\cellx3000\\pard\\intbl\\qc \\b b1\\b0\\cell b2\\cell\\row\\pard tail\\par}",
          HEAD "\\pard x\\par " R2 "A1\\cell B1\\cell\\row " R2 "A2\\cell B2\\cell\\row}"};
}

const std::array<const char*, 5> kPlainPastes{"a\tb", "x\ny", "p\tq\r\nr", "plain", "\t"};

// An author at work on tables: most steps go to where a cell or row starts
// or ends, or to the paragraph after a table.
class TableAuthor {
 public:
  TableAuthor(RichEditBox& box, unsigned seed) : box_(box), rnd_(seed) {}

  // What a step may do to the tables' rows and cells.
  struct Step {
    std::string log;
    bool keepsShape = true;     // each row keeps its number of cells
    std::size_t rowsAdded = 0;  // a row pasted whole: the rows keep theirs, these come in
    std::size_t cellsAdded = 0;
  };

  Step step() {
    switch (pick(13)) {
      case 0: {
        caret();
        const std::string at = range();
        press(box_, 0, QStringLiteral("x"));
        press(box_, 0, QStringLiteral("Ж"));
        return {"type at " + at};
      }
      case 1: return {key(Qt::Key_Return, "enter")};
      case 2: return {key(Qt::Key_Backspace, "backspace")};
      case 3: return {key(Qt::Key_Delete, "delete")};
      case 4: {
        caret();
        const std::string at = range();
        const bool typed = pick(2) == 0;  // a character typed there first
        if (typed) press(box_, 0, QStringLiteral("y"));
        press(box_, Qt::Key_Tab, QStringLiteral("\t"));
        return {std::string(typed ? "y and " : "") + "tab at " + at};
      }
      case 5: {
        caret();
        const char* text = kPlainPastes[static_cast<std::size_t>(pick(static_cast<int>(kPlainPastes.size())))];
        auto* mime = new QMimeData;
        mime->setText(QString::fromLatin1(text));
        QApplication::clipboard()->setMimeData(mime);
        const std::string at = range();
        richedit::pasteRtf(box_);
        return {"paste text \"" + std::string(text) + "\" at " + at};
      }
      case 6: return pasteRow();
      case 7:
      case 8: {
        const int n = 1 + pick(3);
        for (int i = 0; i < n; ++i) pick(2) ? richedit::undoRtf(box_) : richedit::redoRtf(box_);
        return {"undo or redo x" + std::to_string(n), false};
      }
      case 9: return overSelection();
      case 10: {
        select();
        const std::string from = range();
        richedit::copyRtf(box_);
        pick(2) ? caret() : select();
        const std::string to = range();
        richedit::pasteRtf(box_);
        return {"copy " + from + " to " + to, false};
      }
      case 11: {
        select();
        richedit::setFontBoldRtf(box_, pick(2) == 0);
        return {"bold " + range()};
      }
      default: {
        caret();
        richedit::setClipboardRtf("{\\rtf1\\ansi\\deff0 one\\par\\qc two\\par three}");
        const std::string at = range();
        richedit::pasteRtf(box_);
        return {"paste paragraphs at " + at};
      }
    }
  }

 private:
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rnd_); }
  int length() const { return richedit::textLength(*box_.document()); }
  std::string range() const { return rangeOf(box_); }

  // The places where a cell, row or table starts or ends.
  std::vector<int> edges() const {
    const QTextDocument& doc = *box_.document();
    std::vector<int> at{0, length()};
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
      if (!richedit::inTable(b) && !richedit::inTable(b.previous())) continue;
      at.push_back(b.position());
      at.push_back(b.position() + b.length() - 1);
      for (auto it = b.begin(); !it.atEnd(); ++it)
        if (richedit::isCellEnd(it.fragment().charFormat()))
          for (int p = it.fragment().position(); p < it.fragment().position() + it.fragment().length(); ++p) {
            at.push_back(p);
            at.push_back(p + 1);
          }
    }
    return at;
  }

  // A caret at an edge, now and then anywhere.
  void caret() {
    const std::vector<int> at = edges();
    const int p = pick(4) == 0 ? pick(length() + 1) : at[static_cast<std::size_t>(pick(static_cast<int>(at.size())))];
    richedit::setSelRange(box_, std::min(p, length()), std::min(p, length()));
  }

  // A selection from an edge, short or across rows (not in a long text,
  // which copies would make longer still).
  void select() {
    caret();
    const int a = richedit::getSelRange(box_).start;
    const int b = std::min(length(), a + pick(pick(2) || length() > 2000 ? 8 : length() + 1));
    pick(2) ? richedit::setSelRange(box_, a, b) : richedit::setSelRange(box_, b, a);
  }

  std::string key(int k, const char* name) {
    caret();
    const std::string at = range();
    press(box_, k);
    return std::string(name) + " at " + at;
  }

  // A whole row copied and pasted at a caret: inside a cell as its text,
  // at a row's start or outside a table as a row.
  Step pasteRow() {
    const Cells before = tablesIn(*box_.document());
    std::vector<richedit::RowSpan> rows;
    std::vector<std::size_t> numbers;
    for (QTextBlock b = box_.document()->begin(); b.isValid(); b = b.next())
      if (richedit::startsRow(b)) {
        // Short rows only: a row pasted into itself doubles.
        if (richedit::rowOf(b).end() - b.position() < 200) numbers.push_back(rows.size());
        rows.push_back(richedit::rowOf(b));
      }
    if (numbers.empty()) return {"no row to copy"};
    const std::size_t i = numbers[static_cast<std::size_t>(pick(static_cast<int>(numbers.size())))];
    richedit::setSelRange(box_, rows[i].start(), rows[i].end());
    richedit::copyRtf(box_);
    caret();
    const int at = richedit::getSelRange(box_).start;
    const QTextBlock block = box_.document()->findBlock(at);
    Step s{"copy row " + std::to_string(i) + " to " + range()};
    if (!richedit::inTable(block) || richedit::rowOf(block).start() == at) {
      s.rowsAdded = 1;
      s.cellsAdded = before[i].size();
    }
    richedit::pasteRtf(box_);
    return s;
  }

  // A selection deleted, typed or pasted over.
  Step overSelection() {
    select();
    const std::string at = range();
    switch (pick(6)) {
      case 0: press(box_, Qt::Key_Delete); return {"delete " + at, false};
      case 1: press(box_, Qt::Key_Backspace); return {"backspace " + at, false};
      case 2: richedit::clearRtf(box_); return {"clear " + at, false};
      case 3: press(box_, Qt::Key_Return); return {"enter over " + at, false};
      case 4: richedit::cutRtf(box_); return {"cut " + at, false};
      default: press(box_, 0, QStringLiteral("z")); return {"type over " + at, false};
    }
  }

  RichEditBox& box_;
  std::mt19937 rnd_;
};

class TableEditSequence : public testing::TestWithParam<unsigned> {};

TEST_P(TableEditSequence, RowsAndCellsSurviveEditsAtTheirEdges) {
  ensureApp();
  const unsigned seed = GetParam();
  const std::vector<std::string> starts = tableStarts();
  RichEditBox box;
  TableAuthor author(box, seed);
  const auto cells = [](const Cells& c) {
    std::size_t n = 0;
    for (const auto& row : c) n += row.size();
    return n;
  };
  runSequence(starts[seed % starts.size()], seed, box, [&](std::ostringstream& log) {
    const Cells before = tablesIn(*box.document());
    const TableAuthor::Step s = author.step();
    log << s.log << "\n";
    const Cells after = tablesIn(*box.document());
    if (s.keepsShape && s.rowsAdded == 0) {
      ASSERT_EQ(shapeOf(after), shapeOf(before)) << describe(before) << "->\n" << describe(after) << log.str();
    } else if (s.rowsAdded > 0) {
      ASSERT_EQ(after.size(), before.size() + s.rowsAdded) << describe(after) << log.str();
      ASSERT_EQ(cells(after), cells(before) + s.cellsAdded) << describe(after) << log.str();
    }
  });
}

INSTANTIATE_TEST_SUITE_P(Seeds, TableEditSequence, testing::Values(1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u));

// The cases as an author meets them: a face or colour chosen for one word
// must not reach the runs whose font or colour had no entry in the tables.
struct Case {
  const char* name;
  const char* start;
  const char* paste;  // pasted at the start, when given
  const char* word;   // the word changed
  bool face;          // a face (Wingdings) or a colour (green)
  const char* untouched;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class UndefinedEntry : public testing::TestWithParam<Case> {};

TEST_P(UndefinedEntry, KeepsItsLookWhenTheTablesGrow) {
  ensureApp();
  const Case& c = GetParam();
  RichEditBox box;
  box.loadRtf(c.start);
  if (c.paste) {
    richedit::setClipboardRtf(c.paste);
    richedit::setSelRange(box, 0, 0);
    richedit::pasteRtf(box);
  }
  const QTextCursor word = box.document()->find(QString::fromLatin1(c.word));
  ASSERT_FALSE(word.isNull());
  richedit::setSelRange(box, word.selectionStart(), word.selectionEnd());
  if (c.face) {
    ASSERT_TRUE(richedit::setFontNameRtf(box, "Wingdings"));
  } else {
    ASSERT_TRUE(richedit::setFontRtf(box, 1, {.color = 0x008000}, richedit::kMaskColor));
    richedit::clearUndoBuffer(box);
  }
  const std::string saved = box.saveRtf();
  EXPECT_EQ(box.saveRtf(), saved);
  RichEditBox back;
  back.loadRtf(saved);
  const QTextCursor untouched = back.document()->find(QString::fromLatin1(c.untouched));
  ASSERT_FALSE(untouched.isNull()) << saved;
  QTextCursor at(back.document());
  at.setPosition(untouched.selectionStart() + 1);
  const Look l = lookOf(at.charFormat(), back.head());
  if (c.face) EXPECT_NE(l.face, QStringLiteral("Wingdings")) << saved;
  else EXPECT_EQ(l.colour, -1) << saved;
  checkSaved(box, c.name);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UndefinedEntry,
    testing::Values(
        Case{"no font table", "{\\rtf1\\ansi\\ansicpg1251\\deff0 hello world\\par}", nullptr, "world", true, "hello"},
        Case{"default font beyond the table",
             "{\\rtf1\\ansi\\deff1{\\fonttbl{\\f0 Arial;}} hello world\\par}", nullptr, "world", true, "hello"},
        Case{"a font number beyond the table",
             "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}} \\f1 hello world\\par}", nullptr, "world", true, "hello"},
        Case{"pasted colour beyond the table",
             "{\\rtf1{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;} text\\par}",
             "{\\rtf1 \\cf3 undefined colour three}", "three", false, "undefined"},
        Case{"loaded colour beyond the table",
             "{\\rtf1{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;} \\cf3 undefined colour three}",
             nullptr, "three", false, "undefined"},
        Case{"pasted font without a table",
             "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}} text\\par}", "{\\rtf1 \\f3 hello world}", "world", true,
             "hello"}));

}  // namespace
