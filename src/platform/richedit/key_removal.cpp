#include "platform/richedit/key_removal.h"

#include <QTextBlock>
#include <QTextList>

namespace velmora::richedit {

namespace {

KeyRemoval span(KeyRemoval::Kind kind, int a, int b) { return {kind, std::min(a, b), std::max(a, b)}; }

KeyRemoval selection(const QTextCursor& c) {
  return span(KeyRemoval::Kind::Selection, c.selectionStart(), c.selectionEnd());
}

// The character before the caret (both halves of a surrogate pair).
KeyRemoval previousCharacter(const QTextCursor& c) {
  const int at = c.position();
  if (at == 0) return {};
  int from = at - 1;
  const QTextDocument& doc = *c.document();
  if (from > 0 && doc.characterAt(from).isLowSurrogate() && doc.characterAt(from - 1).isHighSurrogate()) --from;
  return span(KeyRemoval::Kind::Backward, from, at);
}

// The caret moved by `move` with its anchor kept: what lies between them.
KeyRemoval moved(const QTextCursor& c, QTextCursor::MoveOperation move, KeyRemoval::Kind kind) {
  QTextCursor m = c;
  m.movePosition(move, QTextCursor::KeepAnchor);
  return span(kind, m.anchor(), m.position());
}

}  // namespace

KeyRemoval removedByKey(const QKeyEvent* e, const QTextCursor& c) {
  using Kind = KeyRemoval::Kind;
  // The control's order: Backspace without modifiers other than Shift
  // first, then the standard sequences.
  if (e->key() == Qt::Key_Backspace && !(e->modifiers() & ~Qt::ShiftModifier)) {
    if (c.hasSelection()) return selection(c);
    // At a paragraph's start in a list or an indented paragraph, the
    // control takes the list item or a step of indent instead.
    if (c.atBlockStart() && (c.currentList() || c.blockFormat().indent() > 0)) return {};
    return previousCharacter(c);
  }
  if (e->matches(QKeySequence::InsertParagraphSeparator) || e->matches(QKeySequence::InsertLineSeparator) ||
      e->matches(QKeySequence::Undo) || e->matches(QKeySequence::Redo))
    return {};
  if (e->matches(QKeySequence::Cut)) return c.hasSelection() ? selection(c) : KeyRemoval{};
  if (e->matches(QKeySequence::Paste)) return {};
  if (e->matches(QKeySequence::Delete))
    return c.hasSelection() ? selection(c) : moved(c, QTextCursor::NextCharacter, Kind::Forward);
  if (e->matches(QKeySequence::Backspace)) return c.hasSelection() ? selection(c) : previousCharacter(c);
  if (e->matches(QKeySequence::DeleteEndOfWord))
    return c.hasSelection() ? selection(c) : moved(c, QTextCursor::NextWord, Kind::Forward);
  if (e->matches(QKeySequence::DeleteStartOfWord))
    return c.hasSelection() ? selection(c) : moved(c, QTextCursor::PreviousWord, Kind::Backward);
  if (e->matches(QKeySequence::DeleteEndOfLine)) {
    // To the paragraph's end, or its last character when the caret stands
    // before it; a selection's moving end goes there, its anchor stays.
    const QTextBlock b = c.block();
    const bool beforeLast = c.position() == b.position() + b.length() - 2;
    return moved(c, beforeLast ? QTextCursor::Right : QTextCursor::EndOfBlock,
                 c.hasSelection() ? Kind::Selection : Kind::Forward);
  }
  return {};
}

}  // namespace velmora::richedit
