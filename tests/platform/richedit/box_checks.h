// What the rich-edit tests check of a box: the text and the look of each
// character as an author sees them, the rows and cells of its tables, and
// that a save loads back as all of these.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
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

// Saves the box: the save writes what a fresh write of the whole gives,
// twice the same, and the file loads back as the text, looks, rows and
// cells the box shows.
inline void checkSaved(RichEditBox& box, const std::string& log) {
  const std::string saved = box.saveRtf();
  // A fresh write of the whole, from no kept bytes.
  ASSERT_EQ(saved, richedit::writeRange(*box.document(), box.head(), 0, richedit::textLength(*box.document()))) << log;
  ASSERT_EQ(box.saveRtf(), saved) << "a second save without an edit\n" << log;
  RichEditBox back;
  back.loadRtf(saved);
  const Shown want = shownIn(box), got = shownIn(back);
  ASSERT_EQ(got.text, want.text) << saved << "\n" << log;
  ASSERT_EQ(got.looks.size(), want.looks.size()) << log;
  for (std::size_t i = 0; i < want.looks.size(); ++i)
    ASSERT_EQ(got.looks[i], want.looks[i]) << "character " << i << " of \"" << want.text << "\"\n"
                                           << saved << "\n"
                                           << log;
  // The file holds the rows and cells the box shows, and loads back as them.
  const Cells shown = tablesIn(*box.document());
  ASSERT_EQ(describe(tablesIn(saved)), describe(shown)) << saved << "\n" << log;
  ASSERT_EQ(describe(tablesIn(*back.document())), describe(shown)) << saved << "\n" << log;
  // Saved again unchanged, it is the same file.
  ASSERT_EQ(back.saveRtf(), saved) << log;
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
