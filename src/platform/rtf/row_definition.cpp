/*
 * Counts the widths in a table row's definition and builds a definition for a row that has none,
 * spreading that row's cells evenly.
 */
#include "platform/rtf/row_definition.h"

#include <algorithm>

#include "platform/rtf/lexer.h"

namespace velmora::rtf {

RowWidths rowWidths(std::string_view definition) {
  RowWidths w;
  Lexer lex(definition);
  for (Token t = lex.next(); t.type != Token::Type::End; t = lex.next()) {
    // Binary data is skipped as raw bytes so that none of it is read as a word.
    if (t.isWord("bin") && t.hasParam) lex.skipBytes(t.param);
    if (!t.isWord("cellx")) continue;
    ++w.cells;
    w.right = t.param;
  }
  return w;
}

std::string definitionForRow(std::size_t cells, std::string_view joined) {
  const RowWidths widths = rowWidths(joined);
  if (cells == 0) return {};
  if (widths.cells == cells) return std::string(joined);
  const long long total = widths.right > 0 ? widths.right : kDefaultRowWidth;
  const long long n = static_cast<long long>(cells);
  std::string out = "\\trowd";
  for (long long i = 1; i <= n; ++i)
    // Each cell at least one twip wide, however many cells share the row.
    out += "\\cellx" + std::to_string(std::max(i, total * i / n));
  return out;
}

}  // namespace velmora::rtf
