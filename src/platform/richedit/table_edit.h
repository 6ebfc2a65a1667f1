// Edits of the rich-edit box that keep a table's rows and cells: what the
// box does for a key, a removal or a paste where Qt alone would join two
// cells or rows, split a row, or take a row's marks into the paragraph of
// another (see table_marks.h for how a table shows).
#pragma once
#include <QString>
#include <QTextCursor>
#include <vector>

namespace velmora::richedit {

// True when removing the characters [from, to) reaches a table: a tab that
// ends a cell, or a paragraph end with a paragraph of a table on either side.
bool reachesTable(const QTextDocument& doc, int from, int to);

// The positions in [from, to), ascending, of the characters a key at a
// caret never takes: a cell's end, and a paragraph end that ends a row or
// that a row follows (taking it would join two cells or rows, or a row and
// the text beside its table). A paragraph end inside a cell is none.
std::vector<int> tableMarks(const QTextDocument& doc, int from, int to);

// Removes the cursor's selection and leaves the cursor where it began. Rows
// wholly selected (their last paragraph end included) go whole. Of the other
// rows, only the text goes: their cell ends, their row ends and the paragraph
// end before them stay, and a cell's paragraphs joined keep the row's
// definition and end. Outside tables, paragraphs join as in Qt; a selection
// that reaches no table is removed by Qt alone.
void removeKeepingRows(QTextCursor& c);

// Removes the selection as typing over it does: the text typed next takes
// the format it would have taken over the selection.
void removeForTyping(QTextCursor& c);

// Ends the paragraph at the cursor, as Enter does. Inside a table the new
// paragraph stays in the cell: the row's definition stays with the first
// part, its end goes with the second.
void splitParagraph(QTextCursor& c);

// Replaces the cursor's selection by plain text in the cursor's format, as
// a paste of text does, as one undo step: by Qt alone where no table is
// reached; in a table the rows keep their cells (removeKeepingRows) and the
// text's line ends end paragraphs of the cell (splitParagraph).
void replaceByText(QTextCursor& c, const QString& text);

}  // namespace velmora::richedit
