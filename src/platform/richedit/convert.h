// The RTF model in a QTextDocument and back.
//
// Each text run becomes text with its character format; a line break the
// line separator U+2028; a paragraph end a new block whose format and end
// mark stay in the ended block's format; a stretch of RTF that the model
// keeps as written (picture, object, table, unknown word) one object
// replacement character U+FFFC that carries it. Runs of a symbol font show
// their codes as the characters U+0000-U+00FF in that face, which draws
// them as its signs, so the code itself is never lost.
#pragma once
#include <QTextCursor>
#include <QTextDocument>

#include "platform/rtf/model.h"

namespace velmora::richedit {

// Inserts the pieces of `src` at the cursor. Font and colour numbers of `src`
// are taken over into the tables of `head` (the same document when `src` is
// `head`). With `whole`, the last paragraph takes the document's last
// paragraph format; otherwise it joins the paragraph it was inserted into.
// Inserted into a table row (not `whole`), a document of rows alone goes in
// whole before the row when the cursor stands at the row's start; anything
// else becomes text of the cell: its paragraphs the cell's, its tables
// their cells' text.
void insertModel(QTextCursor& cursor, const rtf::Document& src, rtf::Document& head, bool whole);

// The part [from, to) of the document as a model with the tables of `head`
// (extended by faces and colours the part uses that `head` lacks).
rtf::Document exportRange(const QTextDocument& doc, rtf::Document& head, int from, int to);

class SavedParagraphs;

// The part [from, to) written as RTF as the document is walked, without the
// model in between: the same bytes as rtf::write(exportRange(...)). With
// `saved` (following `doc`), paragraphs wholly inside the range that are
// unchanged since the last time are taken from it, and the others kept there.
std::string writeRange(const QTextDocument& doc, rtf::Document& head, int from, int to,
                       SavedParagraphs* saved = nullptr);

// The length of the text, without the final paragraph separator Qt keeps.
int textLength(const QTextDocument& doc);

// The windows-1251 bytes of the characters [from, to), at most `limit`
// bytes: a paragraph end and a line break give CR, a symbol font's
// character its own code, an embedded object nothing.
std::string textBytes(const QTextDocument& doc, int from, int to, std::size_t limit);

}  // namespace velmora::richedit
