// What the rich-edit tests and soaks look at in a box: the text and the
// look of each character as an author sees them, the rows and cells of its
// tables, and whether a save is well formed and loads back as all of these.
// Free of the test framework, so a soak in bench/ uses it too.
#pragma once

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QKeyEvent>
#include <QTextBlock>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/richedit/box.h"
#include "platform/richedit/convert.h"
#include "platform/richedit/formats.h"
#include "platform/richedit/table_marks.h"
#include "platform/rtf/lexer.h"
#include "platform/rtf/reader.h"
#include "platform/text/cp1251.h"

namespace box_checks {

using namespace velmora;
using richedit::RichEditBox;

// How one character shows: what an author sees of its format.
struct Look {
  QString face;  // the face drawn ("" for the box's own)
  double points = 0;
  int colour = -1;  // red + 256 * green + 65536 * blue; -1 for the reader's own
  bool bold = false, italic = false, underline = false, strike = false;
  int script = 0;
  int offsetTwips = 0;
  bool operator==(const Look&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Look& l) {
  return os << "{" << l.face.toStdString() << " " << l.points << "pt colour " << l.colour << (l.bold ? " b" : "")
            << (l.italic ? " i" : "") << (l.underline ? " u" : "") << (l.strike ? " s" : "") << " script " << l.script
            << " offset " << l.offsetTwips << "}";
}

inline Look lookOf(const QTextCharFormat& q, const rtf::Document& head) {
  Look l;
  const QStringList families = q.fontFamilies().toStringList();
  l.face = families.isEmpty() ? QString() : families.front();
  // A run with no face of its own draws in the document's default face.
  if (l.face.isEmpty())
    if (const rtf::Font* f = head.font(head.defaultFont)) l.face = QString::fromStdString(f->name);
  l.points = q.fontPointSize() > 0 ? q.fontPointSize() : 12;
  if (q.hasProperty(QTextFormat::ForegroundBrush) && q.foreground().style() != Qt::NoBrush) {
    const QColor c = q.foreground().color();
    l.colour = c.red() + 256 * c.green() + 65536 * c.blue();
  }
  l.bold = q.fontWeight() >= QFont::DemiBold;
  l.italic = q.fontItalic();
  l.underline = q.fontUnderline();
  l.strike = q.fontStrikeOut();
  l.script = static_cast<int>(q.verticalAlignment());
  l.offsetTwips = q.intProperty(richedit::kOffsetTwips);
  return l;
}

// The text as the box gives it and the look of each of its characters
// (paragraph ends left out).
struct Shown {
  std::string text;
  std::vector<Look> looks;
};

inline Shown shownIn(RichEditBox& box) {
  Shown s;
  const QTextDocument& doc = *box.document();
  s.text = richedit::textBytes(doc, 0, richedit::textLength(doc), std::string::npos);
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment f = it.fragment();
      // A cell's end is no character of the text: the file keeps no format for it.
      const bool cellEnd = richedit::isCellEnd(f.charFormat()) && richedit::inTable(b);
      const Look l = cellEnd ? Look{.face = QStringLiteral("cell end")} : lookOf(f.charFormat(), box.head());
      s.looks.insert(s.looks.end(), static_cast<std::size_t>(f.length()), l);
    }
  return s;
}

// The rows of the tables, each row's cells, each cell's text (windows-1251,
// its paragraphs ended by CR LF, as the reader gives a cell's text).
using Cells = std::vector<std::vector<std::string>>;

// As the box holds them.
inline Cells tablesIn(const QTextDocument& doc) {
  Cells out;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
    if (!richedit::inTable(b)) continue;
    const richedit::RowSpan row = richedit::rowOf(b);
    out.emplace_back(1);
    for (b = row.first;; b = b.next()) {
      for (auto it = b.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        if (!richedit::isCellEnd(f.charFormat())) {
          out.back().back() += richedit::textBytes(doc, f.position(), f.position() + f.length(), std::string::npos);
          continue;
        }
        for (int i = 0; i < f.length(); ++i) out.back().emplace_back();
      }
      if (b == row.last) break;
      out.back().back() += "\r\n";
    }
  }
  return out;
}

// As a file holds them.
inline Cells tablesIn(const std::string& file) {
  const rtf::Document doc = rtf::read(file);
  Cells out;
  for (const rtf::Piece& p : doc.pieces)
    for (const rtf::TableRow& row : rtf::tableRows(doc, p)) {
      out.emplace_back();
      for (const rtf::TableCell& cell : row.cells) {
        rtf::Document d;
        d.pieces = cell.pieces;
        out.back().push_back(rtf::plainText(d));
      }
    }
  return out;
}

inline std::string describe(const Cells& cells) {
  std::string s;
  for (const auto& row : cells) {
    s += "|";
    for (const std::string& cell : row) s += text::toUtf8(cell) + "|";
    s += "\n";
  }
  return s;
}

inline void press(RichEditBox& box, int key, const QString& text = QString(),
                  Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QKeyEvent e(QEvent::KeyPress, key, mods, text);
  QApplication::sendEvent(&box, &e);
}

// Opens the box's context menu at the caret, as a right click there does,
// and chooses the command of the toolkit's name ("edit-cut",
// "edit-delete"...); false, choosing nothing, when the menu has no such
// command or it is off.
inline bool chooseFromContextMenu(RichEditBox& box, const char* name) {
  const QPoint at = box.cursorRect().center();
  QContextMenuEvent e(QContextMenuEvent::Mouse, at, box.viewport()->mapToGlobal(at));
  QApplication::sendEvent(box.viewport(), &e);
  QMenu* menu = nullptr;
  for (QMenu* m : box.findChildren<QMenu*>())
    if (m->isVisible()) menu = m;
  if (!menu) return false;
  QAction* chosen = nullptr;
  for (QAction* a : menu->actions())
    if (a->objectName() == QLatin1String(name) && a->isEnabled()) chosen = a;
  if (chosen) chosen->trigger();
  menu->close();
  delete menu;
  return chosen != nullptr;
}

// What is wrong with the table rows of a file, "" for nothing: each row
// ("\row") has its own definition ("\trowd") since the row before it, as
// many cells ("\cell") as the definition has widths ("\cellx"), and no row
// is left open (cells or a definition with no "\row" after them).
inline std::string rowsProblem(const std::string& rtf) {
  rtf::Lexer lex(rtf);
  int row = 1, widths = 0, cells = 0;
  bool defined = false, open = false;
  const auto at = [&](const rtf::Token& t) {
    return " (row " + std::to_string(row) + ", byte " + std::to_string(t.begin) + ")";
  };
  for (;;) {
    const rtf::Token t = lex.next();
    if (t.type == rtf::Token::Type::End) break;
    if (t.type == rtf::Token::Type::Open) {
      // Groups other readers skip ("{\*...}") hold no rows.
      const rtf::Token head = lex.peek();
      if (head.type == rtf::Token::Type::Symbol && head.ch == '*') lex.seek(lex.groupEnd(t.begin));
      continue;
    }
    if (t.type != rtf::Token::Type::Word) continue;
    if (t.isWord("bin") && t.hasParam) {
      lex.skipBytes(t.param);
    } else if (t.isWord("trowd")) {
      if (cells > 0) return "a definition inside a row, after its cells" + at(t);
      defined = open = true;
      widths = 0;
    } else if (t.isWord("cellx")) {
      if (!defined) return "a cell width outside a row's definition" + at(t);
      ++widths;
    } else if (t.isWord("intbl")) {
      open = true;
    } else if (t.isWord("cell")) {
      if (!defined) return "a cell of a row without its definition" + at(t);
      ++cells;
      open = true;
    } else if (t.isWord("row")) {
      if (!defined) return "a row without its definition" + at(t);
      if (cells != widths)
        return std::to_string(cells) + " cells for a definition of " + std::to_string(widths) + " widths" + at(t);
      ++row;
      widths = cells = 0;
      defined = open = false;
    }
  }
  if (open) return "row " + std::to_string(row) + " is left open at the end";
  return "";
}

// What is wrong with saving the box, "" for nothing: the save writes what a
// fresh write of the whole gives, twice the same; its rows are well formed
// (rowsProblem); and the file loads back as the text, looks, rows and cells
// the box shows, and saves again as the same file.
inline std::string savedProblem(RichEditBox& box) {
  const std::string saved = box.saveRtf();
  // A fresh write of the whole, from no kept bytes.
  const std::string fresh =
      richedit::writeRange(*box.document(), box.head(), 0, richedit::textLength(*box.document()));
  if (saved != fresh) return "the save differs from a fresh write:\n" + saved + "\n" + fresh;
  if (box.saveRtf() != saved) return "a second save without an edit differs:\n" + saved;
  if (const std::string rows = rowsProblem(saved); !rows.empty()) return rows + ":\n" + saved;
  RichEditBox back;
  back.loadRtf(saved);
  const Shown want = shownIn(box), got = shownIn(back);
  if (got.text != want.text) return "loaded back as \"" + got.text + "\" for \"" + want.text + "\":\n" + saved;
  if (got.looks.size() != want.looks.size()) return "loaded back with another number of characters:\n" + saved;
  for (std::size_t i = 0; i < want.looks.size(); ++i)
    if (!(got.looks[i] == want.looks[i])) {
      std::ostringstream s;
      s << "character " << i << " of \"" << want.text << "\" loaded back as " << got.looks[i] << " for "
        << want.looks[i] << ":\n"
        << saved;
      return s.str();
    }
  // The file holds the rows and cells the box shows, and loads back as them.
  const std::string shown = describe(tablesIn(*box.document()));
  if (describe(tablesIn(saved)) != shown) return "the file holds\n" + describe(tablesIn(saved)) + "for\n" + shown + saved;
  if (describe(tablesIn(*back.document())) != shown)
    return "loaded back as\n" + describe(tablesIn(*back.document())) + "for\n" + shown + saved;
  // Saved again unchanged, it is the same file.
  if (back.saveRtf() != saved) return "saved again after loading, the file differs:\n" + saved;
  return "";
}

// The start of a document, and a row of two cells, as the cases write them.
#define HEAD "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset204 Arial;}}"
#define R2 "\\trowd\\cellx1500\\cellx3000\\pard\\intbl "

// A file's bytes, and the office suite's table of the fixtures.
inline std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline std::string loTable() { return slurp(std::filesystem::path(VELMORA_TEST_DATA) / "rtf" / "lo_table.rtf"); }

}  // namespace box_checks
