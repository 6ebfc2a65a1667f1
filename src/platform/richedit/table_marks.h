// How a table shows in the rich-edit box, and how its rows are found again.
//
// A table is shown as its cells' text, as the converter gives it: a tab
// between two cells of a row, a paragraph end after each row. What makes it
// a table again travels in the formats: the tab that ends a cell has an
// object type of its own (an object type, unlike a property, is never handed
// on to text typed or pasted after it); the paragraph a row begins in
// carries the row's definition words, the one it ends in is marked; every
// paragraph of a row carries "\intbl" among its paragraph words.
//
// A row begins at a paragraph of a table that carries a definition, or that
// follows a row's end, a paragraph outside a table or nothing. It ends at the
// first paragraph that is marked as its end, or that is followed by a
// paragraph outside a table, by one that carries a definition, or by
// nothing. The writer and the editing of the box read the rows alike, so a
// row the writer opens it always closes.
#pragma once
#include <QTextBlock>
#include <QTextFormat>
#include <string>

namespace velmora::richedit {

enum TableProperty : int {
  kRowDefinition = QTextFormat::UserProperty + 0x101,  // block: the row's definition words begin here
  kRowEnd,                                             // block: its end ends the row
};

// The object type of a tab that ends a cell.
inline constexpr int kCellEndObject = QTextFormat::UserObject + 1;

inline bool isCellEnd(const QTextCharFormat& f) { return f.objectType() == kCellEndObject; }
inline void markCellEnd(QTextCharFormat& f) { f.setObjectType(kCellEndObject); }

// True for a paragraph of a table row.
bool inTable(const QTextBlockFormat& b);
inline bool inTable(const QTextBlock& b) { return b.isValid() && inTable(b.blockFormat()); }
// The row's definition words that a paragraph carries ("" for none).
std::string rowDefinition(const QTextBlockFormat& b);

bool startsRow(const QTextBlock& b);
bool endsRow(const QTextBlock& b);

// The first and last paragraph of the row a paragraph belongs to; both
// invalid for a paragraph outside a table.
struct RowSpan {
  QTextBlock first, last;
  // The position of the row's first character, and of its last paragraph's
  // end (the text's end when the row ends the text).
  int start() const { return first.position(); }
  int end() const { return last.position() + last.length() - 1; }
  bool contains(const QTextBlock& b) const {
    return first.isValid() && b.position() >= first.position() && b.position() <= last.position();
  }
};
RowSpan rowOf(const QTextBlock& b);

}  // namespace velmora::richedit
