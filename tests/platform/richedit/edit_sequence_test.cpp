// Random edit sequences on the box, as an author makes them (typing, deletes
// across paragraphs, styles, faces, sizes and colours as the tool bar applies
// them, undo and redo, pastes of RTF whose runs name fonts and colours the
// tables lack), each step saved. The save, which writes afresh only what
// changed, must be the same bytes as a fresh write of the whole; a second
// save without an edit the same bytes again; and the saved file, loaded into
// a new box, must show the same text in the same formats as the box did.
//
// Documents with tables are edited as table_soak.h tells, with the steps
// aimed at the starts and ends of cells and rows and each action checked.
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
#include "platform/richedit/table_soak.h"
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

// Loads `start` and makes the steps: `step` makes one and writes its line
// to the log (it may check it). The box is saved and checked every few
// steps, so that a save meets the changes of several edits.
void runSequence(const std::string& start, unsigned seed, RichEditBox& box,
                 const std::function<void(std::ostringstream& log)>& step) {
  const int steps = table_soak::stepsWanted(100);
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

// Documents with tables, edited as table_soak.h tells; a longer soak of
// many seeds is bench/richedit's bench_table_edits.
class TableEditSequence : public testing::TestWithParam<unsigned> {};

TEST_P(TableEditSequence, RowsAndCellsSurviveEditsAtTheirEdges) {
  ensureApp();
  const unsigned seed = GetParam();
  const std::vector<std::string> starts = table_soak::starts();
  const std::string problem = table_soak::run(starts[seed % starts.size()], seed, table_soak::stepsWanted(100));
  EXPECT_TRUE(problem.empty()) << problem;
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
