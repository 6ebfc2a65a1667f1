// Random edits of documents with tables, as an author makes them, most of
// them aimed at where a cell or row starts or ends: typing, Enter (also in
// empty paragraphs), held Backspace and Delete, the word and line deletions
// of the toolkit's key bindings, Tab, pastes of text, of the box's own rows
// and of rows other programs write, selections deleted, typed over, cut by
// key and by the context menu or dragged out of the box, copies, bold, undo
// and redo.
//
// Each action is checked as it is made: a key or paste at a caret keeps how
// many rows and cells the tables have (rows pasted whole add theirs); Enter
// at a caret adds one paragraph; a key that takes nothing leaves the caret
// where it was and adds no undo step; one undo gives back exactly what the
// box showed before the action and one redo what it showed after; and the
// document written afresh has well-formed rows (rowsProblem). Every few
// steps the box is saved and the save checked (savedProblem).
//
// Free of the test framework: the test runs a short form, bench/ a soak.
#pragma once
#include <QApplication>
#include <QClipboard>
#include <QKeySequence>
#include <QMimeData>
#include <QTextBlock>
#include <array>
#include <cstdlib>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/richedit/box.h"
#include "platform/richedit/box_state.h"
#include "platform/richedit/convert.h"
#include "platform/richedit/formats.h"
#include "platform/richedit/operations.h"
#include "platform/richedit/table_marks.h"

namespace table_soak {

using namespace box_checks;
using velmora::richedit::RichEditBox;
namespace richedit = velmora::richedit;

// Documents with tables: an office suite's, cells of two paragraphs, rows
// of unequal widths with an empty cell, and a table that ends the document.
inline std::vector<std::string> starts() {
  return {loTable(),
          HEAD "\\pard x\\par " R2 "A1\\cell B1\\par B1b\\cell\\row " R2
               "A2\\par A2b\\cell B2\\cell\\row\\pard after\\par}",
          HEAD
          "\\pard before\\par\\trowd\\cellx1000\\pard\\intbl one\\cell\\row"
          "\\trowd\\cellx1000\\cellx2000\\cellx3000\\pard\\intbl a\\cell\\cell c\\cell\\row"
          "\\trowd\\cellx1500\\cellx3000\\pard\\intbl\\qc \\b b1\\b0\\cell b2\\cell\\row\\pard tail\\par}",
          HEAD "\\pard x\\par " R2 "A1\\cell B1\\cell\\row " R2 "A2\\cell B2\\cell\\row}"};
}

inline constexpr std::array<const char*, 5> kPlainPastes{"a\tb", "x\ny", "p\tq\r\nr", "plain", "\t"};

// Rows as other programs write them: later rows with a definition of their
// own and no "\plain" after it, a word processor's borders and indents,
// widths other than the documents' own, and a row with no definition.
struct ForeignRows {
  const char* rtf;
  std::size_t rows, cells;
};
inline constexpr std::array<ForeignRows, 5> kForeignRows{{
    {"{\\rtf1\\trowd\\cellx1000\\cellx2000\\pard\\intbl p\\cell q\\cell\\row"
     "\\trowd\\cellx1000\\cellx2000\\pard\\intbl r\\cell s\\cell\\row}",
     2, 4},
    {"{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\trowd\\trgaph108\\trleft-108\\clbrdrt\\brdrs\\brdrw10"
     "\\cellx2000\\clbrdrt\\brdrs\\brdrw10\\cellx4000\\clbrdrt\\brdrs\\brdrw10\\cellx6000\\pard\\plain\\intbl\\f0\\fs20 "
     "a\\cell b\\cell c\\cell\\row}",
     1, 3},
    {"{\\rtf1\\trowd\\trleft-108\\clbrdrt\\brdrs\\cellx2000\\pard\\intbl one\\cell\\row"
     "\\trowd\\trleft-108\\clbrdrt\\brdrs\\clbrdrb\\brdrs\\cellx2000\\cellx5000\\pard\\intbl\\b two\\cell three\\cell"
     "\\row}",
     2, 3},
    {"{\\rtf1\\ansi\\trowd\\cellx3000\\pard\\plain\\intbl wide\\par second\\cell\\row"
     "\\pard\\plain\\trowd\\cellx500\\cellx1000\\cellx1500\\cellx2000\\pard\\plain\\intbl 1\\cell 2\\cell 3\\cell 4"
     "\\cell\\row}",
     2, 5},
    // A row of cells alone, with no definition at all.
    {"{\\rtf1\\pard\\intbl x\\cell y\\cell\\row}", 1, 2},
}};

// The toolkit's keys that take text, by their standard sequences.
inline constexpr std::array<QKeySequence::StandardKey, 7> kDeletingKeys{
    QKeySequence::Backspace,        QKeySequence::Delete,          QKeySequence::DeleteStartOfWord,
    QKeySequence::DeleteEndOfWord,  QKeySequence::DeleteEndOfLine, QKeySequence::DeleteCompleteLine,
    QKeySequence::Cut};

// What the box shows, formats included, independent of how the font and
// colour tables number the faces: the text and looks, each paragraph's
// format and table marks, and the rows and cells.
inline std::string stateOf(RichEditBox& box) {
  std::ostringstream s;
  const Shown shown = shownIn(box);
  s << shown.text << "\n";
  for (const Look& l : shown.looks) s << l;
  s << "\n";
  for (QTextBlock b = box.document()->begin(); b.isValid(); b = b.next()) {
    const QTextBlockFormat f = b.blockFormat();
    const velmora::rtf::ParaFormat p = richedit::fromQt(f);
    s << "[" << static_cast<int>(p.align) << " " << p.leftIndent << " " << p.rightIndent << " " << p.firstIndent << " "
      << p.spaceBefore << " " << p.spaceAfter << " " << p.lineSpacing << " " << p.lineMultiple << " " << p.extra << " "
      << richedit::rowDefinition(f) << " " << f.boolProperty(richedit::kRowEnd) << "]";
  }
  s << "\n" << describe(tablesIn(*box.document()));
  return s.str();
}

class TableAuthor {
 public:
  TableAuthor(RichEditBox& box, unsigned seed) : box_(box), rnd_(seed) {
    // The steps of the undo history (an edit block is one), as they are made.
    QObject::connect(box.document(), &QTextDocument::undoCommandAdded, &box, [this] { ++undoSteps_; });
  }

  // Makes one step of one or more actions, each checked; its lines go to
  // the log. "" when all went as it should, else what did not.
  std::string step(std::ostringstream& log) {
    log_ = &log;
    problem_.clear();
    switch (pick(20)) {
      case 0: {
        caret();
        act("type at " + range(), {}, [&] {
          press(box_, 0, QStringLiteral("x"));
          press(box_, 0, QStringLiteral("Ж"));
        });
        break;
      }
      case 1: {
        caret();
        act("enter at " + range(), {.enter = true}, [&] { press(box_, Qt::Key_Return); });
        break;
      }
      case 2:
      case 3: held(pick(2) ? Qt::Key_Backspace : Qt::Key_Delete); break;
      case 4: wordDeletion(); break;
      case 5: {
        caret();
        const bool typed = pick(2) == 0;  // a character typed there first
        act(std::string(typed ? "y and " : "") + "tab at " + range(), {}, [&] {
          if (typed) press(box_, 0, QStringLiteral("y"));
          press(box_, Qt::Key_Tab, QStringLiteral("\t"));
        });
        break;
      }
      case 6: {
        caret();
        const char* text = kPlainPastes[static_cast<std::size_t>(pick(static_cast<int>(kPlainPastes.size())))];
        auto* mime = new QMimeData;
        mime->setText(QString::fromLatin1(text));
        QApplication::clipboard()->setMimeData(mime);
        act("paste text \"" + std::string(text) + "\" at " + range(), {}, [&] { richedit::pasteRtf(box_); });
        break;
      }
      case 7: pasteRow(); break;
      case 8: foreignRows(); break;
      case 9: {
        const int n = 1 + pick(3);
        for (int i = 0; i < n; ++i) pick(2) ? richedit::undoRtf(box_) : richedit::redoRtf(box_);
        *log_ << "undo or redo x" << n << "\n";
        break;
      }
      case 10:
      case 11: overSelection(); break;
      case 12: {
        select();
        const std::string from = range();
        richedit::copyRtf(box_);
        pick(2) ? caret() : select();
        act("copy " + from + " to " + range(), {.shape = Shape::Free}, [&] { richedit::pasteRtf(box_); });
        break;
      }
      case 13: {
        select();
        const bool on = pick(2) == 0;
        act("bold " + range(), {}, [&] { richedit::setFontBoldRtf(box_, on); });
        break;
      }
      case 14: {
        caret();
        richedit::setClipboardRtf("{\\rtf1\\ansi\\deff0 one\\par\\qc two\\par three}");
        act("paste paragraphs at " + range(), {}, [&] { richedit::pasteRtf(box_); });
        break;
      }
      case 15: enterInEmptyParagraph(); break;
      default: held(pick(2) ? Qt::Key_Backspace : Qt::Key_Delete); break;
    }
    return problem_;
  }

 private:
  enum class Shape { Keeps, Free, RowsAdded };
  struct Expect {
    Shape shape = Shape::Keeps;
    std::size_t rows = 0, cells = 0;  // added, for RowsAdded
    bool enter = false;               // Enter at a caret: one paragraph more
    bool caretKey = false;            // a key at a caret: taking nothing, it leaves the caret
  };

  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rnd_); }
  int length() const { return richedit::textLength(*box_.document()); }
  std::string range() const {
    const richedit::SelRange r = richedit::getSelRange(box_);
    return "[" + std::to_string(r.start) + "," + std::to_string(r.end) + ")";
  }

  static std::size_t cellsOf(const Cells& c) {
    std::size_t n = 0;
    for (const auto& row : c) n += row.size();
    return n;
  }
  static std::vector<std::size_t> shapeOf(const Cells& cells) {
    std::vector<std::size_t> shape;
    for (const auto& row : cells) shape.push_back(row.size());
    return shape;
  }

  void fail(const std::string& what) {
    if (problem_.empty()) problem_ = what;
  }

  // Makes one action and checks it.
  void act(const std::string& what, Expect x, const std::function<void()>& action) {
    *log_ << what << "\n";
    if (!problem_.empty()) return;
    QTextDocument& doc = *box_.document();
    // A new action starts a new undo step, as it does for an author who
    // moved the caret: the toolkit merges typing into the step before only
    // while the document stays modified.
    doc.setModified(false);
    const Cells cellsBefore = tablesIn(doc);
    const std::string before = stateOf(box_);
    const int steps = undoSteps_, blocks = doc.blockCount();
    const richedit::SelRange caretBefore = richedit::getSelRange(box_);
    action();
    const Cells cellsAfter = tablesIn(doc);
    const std::string after = stateOf(box_);
    const std::string tables = describe(cellsBefore) + "->\n" + describe(cellsAfter);
    if (x.shape == Shape::Keeps && shapeOf(cellsAfter) != shapeOf(cellsBefore))
      return fail("the rows and cells changed:\n" + tables);
    if (x.shape == Shape::RowsAdded &&
        (cellsAfter.size() != cellsBefore.size() + x.rows || cellsOf(cellsAfter) != cellsOf(cellsBefore) + x.cells))
      return fail(std::to_string(x.rows) + " rows of " + std::to_string(x.cells) + " cells were to come in:\n" + tables);
    if (x.enter && doc.blockCount() != blocks + 1)
      return fail("Enter made " + std::to_string(doc.blockCount() - blocks) + " paragraphs");
    // A step of the undo history that changes nothing the box shows is one
    // only an author's format over a cell's end makes (the file keeps no
    // format for it); never a key at a caret.
    const bool changed = after != before;
    const int made = undoSteps_ - steps;
    if (x.caretKey && !changed) {
      if (made != 0) return fail("a key that took nothing made an undo step");
      if (!(richedit::getSelRange(box_) == caretBefore))
        return fail("a key that took nothing moved the caret to " + range());
    }
    if ((changed && made != 1) || made > 1) return fail(std::to_string(made) + " undo steps for one action");
    if (made == 1) {
      doc.undo();
      if (stateOf(box_) != before) return fail("one undo gave\n" + stateOf(box_) + "\nfor\n" + before);
      doc.redo();
      if (stateOf(box_) != after) return fail("one redo gave\n" + stateOf(box_) + "\nfor\n" + after);
    }
    const std::string fresh = richedit::writeRange(doc, box_.head(), 0, length());
    if (const std::string rows = rowsProblem(fresh); !rows.empty()) return fail(rows + ":\n" + fresh);
  }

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

  // A key held at a caret: pressed one to four times, each press an action.
  void held(int key) {
    caret();
    const int n = 1 + pick(4);
    for (int i = 0; i < n && problem_.empty(); ++i)
      act(std::string(key == Qt::Key_Backspace ? "backspace" : "delete") + " at " + range(), {.caretKey = true},
          [&] { press(box_, key); });
  }

  // A key of the toolkit's deletions (by one of its bindings on this
  // desktop), held at a caret or once over a selection.
  void wordDeletion() {
    const QKeySequence::StandardKey k =
        kDeletingKeys[static_cast<std::size_t>(pick(static_cast<int>(kDeletingKeys.size())))];
    const QList<QKeySequence> bindings = QKeySequence::keyBindings(k);
    if (bindings.isEmpty()) {
      *log_ << "standard key " << static_cast<int>(k) << " has no binding here\n";
      return;
    }
    const QKeyCombination combination = bindings[pick(static_cast<int>(bindings.size()))][0];
    const std::string name = QKeySequence(combination).toString().toStdString();
    const bool overSelection = pick(3) == 0;
    overSelection ? select() : caret();
    const int n = overSelection ? 1 : 1 + pick(3);
    for (int i = 0; i < n && problem_.empty(); ++i)
      act(name + " at " + range(), {.shape = overSelection ? Shape::Free : Shape::Keeps, .caretKey = !overSelection},
          [&] { press(box_, combination.key(), QString(), combination.keyboardModifiers()); });
  }

  // A whole row of the box copied and pasted at a caret: inside a cell as
  // its text, at a row's start or outside a table as a row.
  void pasteRow() {
    const Cells before = tablesIn(*box_.document());
    std::vector<richedit::RowSpan> rows;
    std::vector<std::size_t> numbers;
    for (QTextBlock b = box_.document()->begin(); b.isValid(); b = b.next())
      if (richedit::startsRow(b)) {
        // Short rows only: a row pasted into itself doubles.
        if (richedit::rowOf(b).end() - b.position() < 200) numbers.push_back(rows.size());
        rows.push_back(richedit::rowOf(b));
      }
    if (numbers.empty()) {
      *log_ << "no row to copy\n";
      return;
    }
    const std::size_t i = numbers[static_cast<std::size_t>(pick(static_cast<int>(numbers.size())))];
    // A row of one empty cell is selected with its paragraph end, its text
    // being empty.
    const int end = rows[i].end() > rows[i].start() ? rows[i].end() : rows[i].end() + 1;
    richedit::setSelRange(box_, rows[i].start(), end);
    richedit::copyRtf(box_);
    caret();
    act("copy row " + std::to_string(i) + " to " + range(), rowsAtCaret(1, before[i].size()),
        [&] { richedit::pasteRtf(box_); });
  }

  // Rows another program wrote, pasted at a caret.
  void foreignRows() {
    const std::size_t i = static_cast<std::size_t>(pick(static_cast<int>(kForeignRows.size())));
    caret();
    richedit::setClipboardRtf(kForeignRows[i].rtf);
    act("paste foreign rows " + std::to_string(i) + " at " + range(),
        rowsAtCaret(kForeignRows[i].rows, kForeignRows[i].cells), [&] { richedit::pasteRtf(box_); });
  }

  // What rows pasted at the caret do: inside a cell they are its text; at a
  // row's start or outside a table they come in whole.
  Expect rowsAtCaret(std::size_t rows, std::size_t cells) const {
    const int at = richedit::getSelRange(box_).start;
    const QTextBlock block = box_.document()->findBlock(at);
    if (richedit::inTable(block) && richedit::rowOf(block).start() != at) return {};
    return {.shape = Shape::RowsAdded, .rows = rows, .cells = cells};
  }

  // Enter in an empty paragraph, and again in the one it makes.
  void enterInEmptyParagraph() {
    std::vector<int> empty;
    for (QTextBlock b = box_.document()->begin(); b.isValid(); b = b.next())
      if (b.length() == 1) empty.push_back(b.position());
    if (empty.empty()) {
      caret();
    } else {
      const int at = empty[static_cast<std::size_t>(pick(static_cast<int>(empty.size())))];
      richedit::setSelRange(box_, at, at);
    }
    for (int i = 0; i < 2 && problem_.empty(); ++i)
      act("enter in an empty paragraph at " + range(), {.enter = true}, [&] { press(box_, Qt::Key_Return); });
  }

  // A selection deleted, typed over, cut, or dragged out of the box.
  void overSelection() {
    select();
    const std::string at = range();
    const Expect free{.shape = Shape::Free};
    switch (pick(9)) {
      case 0: act("delete " + at, free, [&] { press(box_, Qt::Key_Delete); }); break;
      case 1: act("backspace " + at, free, [&] { press(box_, Qt::Key_Backspace); }); break;
      case 2: act("clear " + at, free, [&] { richedit::clearRtf(box_); }); break;
      case 3: act("enter over " + at, free, [&] { press(box_, Qt::Key_Return); }); break;
      case 4: act("cut " + at, free, [&] { richedit::cutRtf(box_); }); break;
      case 5: act("menu cut " + at, free, [&] { chooseFromContextMenu(box_, "edit-cut"); }); break;
      case 6: act("menu delete " + at, free, [&] { chooseFromContextMenu(box_, "edit-delete"); }); break;
      case 7:
        act("dragged out " + at, free, [&] {
          richedit::copyRtf(box_);  // what the drag carries
          box_.dragEnded(Qt::MoveAction, nullptr);
        });
        break;
      default: act("type over " + at, free, [&] { press(box_, 0, QStringLiteral("z")); }); break;
    }
  }

  RichEditBox& box_;
  std::mt19937 rnd_;
  std::ostringstream* log_ = nullptr;
  std::string problem_;
  int undoSteps_ = 0;
};

// The steps a sequence makes: `fallback`, or VELMORA_EDIT_STEPS for a
// longer run.
inline int stepsWanted(int fallback) {
  const char* v = std::getenv("VELMORA_EDIT_STEPS");
  return v && std::atoi(v) > 0 ? std::atoi(v) : fallback;
}

// Loads `start` into a new box and makes `steps` steps of the seed's
// author, saving and checking the box every third step and after the
// last. "" when all held, else what did not, with the steps made.
inline std::string run(const std::string& start, unsigned seed, int steps) {
  RichEditBox box;
  box.resize(400, 300);
  box.loadRtf(start);
  TableAuthor author(box, seed);
  std::ostringstream log;
  log << "seed " << seed << "\n";
  for (int i = 0; i < steps; ++i) {
    log << i << ": ";
    std::string problem = author.step(log);
    if (problem.empty() && (i % 3 == 2 || i + 1 == steps)) problem = savedProblem(box);
    if (!problem.empty()) return problem + "\n" + log.str();
  }
  return "";
}

}  // namespace table_soak
