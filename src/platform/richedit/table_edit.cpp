/*
 * Edits a document whose tables are paragraphs carrying block-format properties, with tabs of a
 * cell-end character format closing cells. Removing or typing over a selection here never leaves a
 * row without its cell ends, its definition or its end. reachesTable decides whether Qt's plain
 * editing is enough. removeKeepingRows does the careful removal, and removeForTyping and
 * replaceByText build on it. splitParagraph keeps the row properties on the correct half of a
 * split.
 */
#include "platform/richedit/table_edit.h"

#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>
#include <vector>

#include "platform/richedit/table_marks.h"

namespace velmora::richedit {

namespace {

// Calls `f` with the position of each tab that ends a cell in the blocks
// [first, last] and lies in [from, to).
template <class F>
void forCellEnds(const QTextBlock& first, const QTextBlock& last, int from, int to, F f) {
  for (QTextBlock b = first; b.isValid(); b = b.next()) {
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment frag = it.fragment();
      if (!isCellEnd(frag.charFormat())) continue;
      // A fragment can hold several cell-end tabs, and each position in [from, to) is reported: a
      // fragment at 10 of length 3 with [11, 20) gives 11 and 12.
      const int end = std::min(to, frag.position() + frag.length());
      for (int p = std::max(from, frag.position()); p < end; ++p) f(p);
    }
    if (b == last) break;
  }
}

// The block's separator: a block at 5 of length 4 (three characters and the separator) gives 8.
int separatorOf(const QTextBlock& b) { return b.position() + b.length() - 1; }

}  // namespace

bool reachesTable(const QTextDocument& doc, int from, int to) {
  for (QTextBlock b = doc.findBlock(from); from < to && b.isValid() && b.position() < to; b = b.next()) {
    const bool table = inTable(b);
    const int separator = separatorOf(b);
    // Removing a separator inside a table, or the one leading into a table, would join a table
    // paragraph with another; the document's last block has no separator.
    if (separator >= from && separator < to && b.next().isValid() && (table || inTable(b.next()))) return true;
    bool cellEnd = false;
    if (table) forCellEnds(b, b, from, to, [&](int) { cellEnd = true; });
    if (cellEnd) return true;
  }
  return false;
}

std::vector<int> tableMarks(const QTextDocument& doc, int from, int to) {
  std::vector<int> at;
  for (QTextBlock b = doc.findBlock(from); from < to && b.isValid() && b.position() < to; b = b.next()) {
    const bool table = inTable(b);
    if (table) forCellEnds(b, b, from, to, [&](int p) { at.push_back(p); });
    const int separator = separatorOf(b);
    // Inside a table only the separator of a row's last paragraph counts; outside one, only a
    // separator followed by a table paragraph.
    if (separator >= from && separator < to && b.next().isValid() && (table ? endsRow(b) : inTable(b.next())))
      at.push_back(separator);
  }
  return at;
}

void removeKeepingRows(QTextCursor& c) {
  const int s = c.selectionStart(), e = c.selectionEnd();
  QTextDocument* doc = c.document();
  if (!reachesTable(*doc, s, e)) {
    c.removeSelectedText();
    return;
  }

  // The rows the removal reaches, and one that begins where it ends.
  struct Row {
    RowSpan span;
    bool whole = false;
  };
  std::vector<Row> rows;
  // Jumping to span.last lists each row once; a row beginning exactly at e is also taken, since <=
  // e.
  for (QTextBlock b = doc->findBlock(s); b.isValid() && b.position() <= e; b = b.next()) {
    if (!inTable(b)) continue;
    const RowSpan span = rowOf(b);
    // A row goes whole only when the removal starts at or before its start and passes its final
    // separator, e.g. a row [10, 30] with s 5 and e 31.
    rows.push_back({span, s <= span.start() && span.end() < e});
    b = span.last;
  }
  const auto inPartialRow = [&](const QTextBlock& b) {
    return std::any_of(rows.begin(), rows.end(), [&](const Row& r) { return !r.whole && r.span.contains(b); });
  };

  // The characters that stay.
  std::vector<int> keep;
  for (const Row& r : rows) {
    if (r.whole) continue;
    forCellEnds(r.span.first, r.span.last, s, e, [&](int p) { keep.push_back(p); });
    if (r.span.end() >= s && r.span.end() < e) keep.push_back(r.span.end());
    // When the removal starts before a partial row, the separator before it stays too. It is found
    // by skipping back over paragraphs inside the removal that belong to no partial row, so the
    // row is not joined to the text before it.
    if (r.span.start() <= s) continue;
    // The paragraph end before the row, past what goes whole.
    QTextBlock before = r.span.first.previous();
    while (before.isValid() && before.position() >= s && !inPartialRow(before)) before = before.previous();
    if (before.isValid() && !inPartialRow(before) && separatorOf(before) >= s) keep.push_back(separatorOf(before));
  }
  std::sort(keep.begin(), keep.end());
  keep.erase(std::unique(keep.begin(), keep.end()), keep.end());
  // e closes the last stretch; each kept position k is skipped because the next stretch starts at
  // k + 1.
  keep.push_back(e);

  // The stretches between them. A stretch that joins two paragraphs leaves
  // the format of the first, unless nothing of the first stays.
  struct Stretch {
    int from, to;
    bool joins;
    QTextBlockFormat format;
  };
  std::vector<Stretch> stretches;
  int at = s;
  for (int k : keep) {
    if (k > at) {
      const QTextBlock a = doc->findBlock(at), b = doc->findBlock(k);
      // The first paragraph's format is chosen only when the stretch starts past its beginning, so
      // part of that paragraph stays.
      stretches.push_back({at, k, a != b, (at > a.position() ? a : b).blockFormat()});
    }
    at = k + 1;
  }

  // Where each row that stays begins and ends, followed through the removal.
  struct Kept {
    QTextCursor start, end;
    QVariant definition;
    bool rowEnd;
  };
  std::vector<Kept> kept;
  for (const Row& r : rows) {
    if (r.whole) continue;
    Kept k{QTextCursor(doc), QTextCursor(doc), r.span.first.blockFormat().property(kRowDefinition),
           r.span.last.blockFormat().boolProperty(kRowEnd)};
    // These cursors move with the edits, so they still mark the row's ends after the removals.
    k.start.setPosition(r.span.start());
    k.end.setPosition(r.span.end());
    kept.push_back(std::move(k));
  }

  c.beginEditBlock();
  // Removing from the last stretch back leaves the positions of the earlier ones unshifted.
  for (auto it = stretches.rbegin(); it != stretches.rend(); ++it) {
    QTextCursor d(doc);
    d.setPosition(it->from);
    d.setPosition(it->to, QTextCursor::KeepAnchor);
    d.removeSelectedText();
    if (it->joins && d.blockFormat() != it->format) d.setBlockFormat(it->format);
  }
  // Each row keeps its definition in its first paragraph and its end in its last.
  for (const Kept& k : kept) {
    const QTextBlock first = doc->findBlock(k.start.position()), last = doc->findBlock(k.end.position());
    for (QTextBlock b = first; b.isValid(); b = b.next()) {
      QTextBlockFormat f = b.blockFormat();
      const QTextBlockFormat was = f;
      // Joins can leave row properties on the wrong paragraph, so every paragraph of the row is
      // rewritten: the definition only on the first, the end only on the last.
      if (b == first && k.definition.isValid()) f.setProperty(kRowDefinition, k.definition);
      else f.clearProperty(kRowDefinition);
      if (b == last && k.rowEnd) f.setProperty(kRowEnd, true);
      else f.clearProperty(kRowEnd);
      if (f != was) QTextCursor(b).setBlockFormat(f);
      if (b == last) break;
    }
  }
  c.setPosition(s);
  c.endEditBlock();
}

void removeForTyping(QTextCursor& c) {
  if (!c.hasSelection()) return;
  // The removed text's format is kept for what is typed next, minus the object type so typed text
  // is no inline object.
  QTextCharFormat f = c.charFormat();
  f.clearProperty(QTextFormat::ObjectType);
  removeKeepingRows(c);
  c.setCharFormat(f);
}

// A split inside a row gives the new paragraph no definition and the first no row end: splitting a
// row's last paragraph leaves the end on the second half.
void splitParagraph(QTextCursor& c) {
  const QTextBlockFormat f = c.blockFormat();
  if (!inTable(f)) {
    c.insertBlock();
    return;
  }
  c.beginEditBlock();
  QTextBlockFormat second = f;
  second.clearProperty(kRowDefinition);
  c.insertBlock(second);
  QTextBlockFormat first = f;
  first.clearProperty(kRowEnd);
  if (first != f) QTextCursor(c.block().previous()).setBlockFormat(first);
  c.endEditBlock();
}

void replaceByText(QTextCursor& c, const QString& text) {
  if (!inTable(c.block()) && !reachesTable(*c.document(), c.selectionStart(), c.selectionEnd())) {
    c.insertText(text);
    return;
  }
  // The characters Qt takes as paragraph ends in inserted text.
  const auto paragraphEnd = [](QChar ch) {
    return ch == QLatin1Char('\n') || ch == QLatin1Char('\r') || ch == QChar::ParagraphSeparator;
  };
  c.beginEditBlock();
  removeForTyping(c);
  qsizetype from = 0;
  // Running i up to text.size() inserts the text after the last paragraph end; each end becomes
  // splitParagraph, so "a\nb" inserts a, splits, inserts b.
  for (qsizetype i = 0; i <= text.size(); ++i) {
    if (i < text.size() && !paragraphEnd(text[i])) continue;
    if (i > from) c.insertText(text.mid(from, i - from));
    if (i < text.size()) splitParagraph(c);
    from = i + 1;
  }
  c.endEditBlock();
}

}  // namespace velmora::richedit
