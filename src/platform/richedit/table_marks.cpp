/*
 * Decides from a paragraph's format whether it is part of a table row, and where that row begins
 * and ends. rowOf walks backward until startsRow holds and forward until endsRow holds; each test
 * looks only at the paragraph and its neighbour.
 */
#include "platform/richedit/table_marks.h"

#include "platform/richedit/formats.h"
#include "platform/rtf/reader.h"

namespace velmora::richedit {

bool inTable(const QTextBlockFormat& b) {
  if (b.hasProperty(kRowEnd) || b.hasProperty(kRowDefinition)) return true;
  const QByteArray extra = b.property(kParaExtra).toByteArray();
  return extra.contains(QByteArrayView(rtf::kInTable.data(), static_cast<qsizetype>(rtf::kInTable.size())));
}

std::string rowDefinition(const QTextBlockFormat& b) { return bytesProperty(b, kRowDefinition); }

bool startsRow(const QTextBlock& b) {
  if (!inTable(b)) return false;
  const QTextBlock before = b.previous();
  // A paragraph at the document's start has an invalid previous block, which inTable reports as
  // outside a table, so it starts a row and rowOf's backward walk stops there.
  return b.blockFormat().hasProperty(kRowDefinition) || !inTable(before) || before.blockFormat().boolProperty(kRowEnd);
}

bool endsRow(const QTextBlock& b) {
  if (!inTable(b)) return false;
  const QTextBlock after = b.next();
  return b.blockFormat().boolProperty(kRowEnd) || !inTable(after) || after.blockFormat().hasProperty(kRowDefinition);
}

RowSpan rowOf(const QTextBlock& b) {
  if (!inTable(b)) return {};
  RowSpan r{b, b};
  while (!startsRow(r.first)) r.first = r.first.previous();
  while (!endsRow(r.last)) r.last = r.last.next();
  return r;
}

}  // namespace velmora::richedit
