/*
 * Carries out the rich-edit box's operations: selection, clipboard, undo and the modified flag,
 * line queries and scrolling, zoom, search, replacement and font changes. Text enters as
 * windows-1251 bytes through qtext and leaves through textBytes. Line queries rebuild display
 * lines from Qt's layout on every call and lay out blocks as they go. Font setters build a format
 * holding only the named attributes and pass it to applyFormat. applyFormat picks the range by
 * scope and skips a merge that would change nothing.
 */
#include "platform/richedit/operations.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <limits>

#include "platform/fonts/symbol_fonts.h"
#include "platform/richedit/convert.h"
#include "platform/richedit/formats.h"
#include "platform/richedit/table_edit.h"
#include "platform/text/cp1251.h"

namespace velmora::richedit {

namespace {

// Converts the code-page bytes to UTF-16 before building the QString.
QString qtext(std::string_view cp1251) { return QString::fromStdU16String(text::toUtf16(cp1251)); }

// One laid-out line of a block, in character positions.
struct DisplayLine {
  int start = 0, length = 0;  // characters, without the paragraph separator
  bool endsParagraph = false;
  double y = 0;  // top, in document coordinates
};

// The lines of the blocks up to the one holding the character `through`
// (all of them by default): the lines after it need not be laid out.
std::vector<DisplayLine> displayLines(const RichEditBox& box, int through = std::numeric_limits<int>::max()) {
  std::vector<DisplayLine> lines;
  const QTextDocument* doc = box.document();
  QAbstractTextDocumentLayout* layout = doc->documentLayout();
  // The loop goes on while the last line gathered starts at or before `through`, so the block
  // holding `through` is always included.
  for (QTextBlock b = doc->begin(); b.isValid() && (lines.empty() || lines.back().start <= through); b = b.next()) {
    // Asking for the bounding rectangle makes the layout lay the block out, so lineCount below is
    // valid.
    const QRectF rect = layout->blockBoundingRect(b);  // lays the block out
    const QTextLayout* l = b.layout();
    const int count = l ? l->lineCount() : 0;
    // The last block has no paragraph separator after it, so its lines never end a paragraph.
    const bool more = b.next().isValid();
    if (count == 0) {  // not laid out (a box never shown): the block is one line
      // Length is taken as the block length minus its separator; the block's top still comes from
      // the layout.
      lines.push_back({b.position(), std::max(0, b.length() - 1), more, rect.top()});
      continue;
    }
    for (int i = 0; i < count; ++i) {
      const QTextLine line = l->lineAt(i);
      // Only the last line of a block that has a following block ends a paragraph.
      lines.push_back({b.position() + line.textStart(), line.textLength(), more && i == count - 1,
                       rect.top() + line.y()});
    }
  }
  return lines;
}

int textEnd(const RichEditBox& box) { return textLength(*box.document()); }

// Letters, digits and underscore form words.
bool wordCharacter(QChar ch) { return ch.isLetterOrNumber() || ch == QLatin1Char('_'); }

// The selection grown at both ends to the ends of the words it cuts into.
void extendToWholeWords(const QTextDocument& doc, QTextCursor& c) {
  int start = c.selectionStart(), end = c.selectionEnd();
  const int length = textLength(doc);
  const auto word = [&doc](int at) { return wordCharacter(doc.characterAt(at)); };
  while (start > 0 && word(start - 1) && word(start)) --start;
  while (end < length && end > 0 && word(end) && word(end - 1)) ++end;
  c.setPosition(start);
  c.setPosition(end, QTextCursor::KeepAnchor);
}

// True when merging `f` changes the format of a character of [from, to).
bool changesFormat(const QTextDocument& doc, int from, int to, const QTextCharFormat& f) {
  for (QTextBlock b = doc.findBlock(from); b.isValid() && b.position() < to; b = b.next()) {
    // The paragraph end takes the format too; it is the next block's start.
    const int end = b.position() + b.length() - 1;
    // The separator at `end` takes the format too; its format is read as the next block's
    // character format.
    if (end >= from && end < to && b.next().isValid()) {
      QTextCharFormat mark = b.next().charFormat();
      const QTextCharFormat before = mark;
      mark.merge(f);
      if (mark != before) return true;
    }
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment frag = it.fragment();
      // Only fragments that overlap [from, to) are compared, and the first change found ends the
      // search.
      if (frag.position() + frag.length() <= from || frag.position() >= to) continue;
      QTextCharFormat merged = frag.charFormat();
      merged.merge(f);
      if (merged != frag.charFormat()) return true;
    }
  }
  return false;
}

// Merges the format into the text the scope names.
void applyFormat(RichEditBox& box, int scope, const QTextCharFormat& f) {
  QTextCursor c = box.textCursor();
  // A negative scope means the whole document, a positive one means whole words, and 0 means the
  // selection as it is.
  if (scope < 0) {
    c.select(QTextCursor::Document);
  } else if (scope > 0) {
    if (c.hasSelection()) extendToWholeWords(*box.document(), c);
    else c.select(QTextCursor::WordUnderCursor);
  }
  if (!c.hasSelection()) {
    // With nothing selected, the format is merged into the caret's format and applies to text
    // typed next.
    box.mergeCurrentCharFormat(f);
    return;
  }
  // A merge that changes no character would still be a step of the undo
  // history, one whose undoing shows nothing: it is left out, and the text
  // stays unchanged.
  if (changesFormat(*box.document(), c.selectionStart(), c.selectionEnd(), f)) c.mergeCharFormat(f);
}

QTextCharFormat selectionFormat(const RichEditBox& box) {
  QTextCursor c = box.textCursor();
  if (c.hasSelection()) {
    // A cursor placed one past the selection's start reports the format of the first selected
    // character.
    QTextCursor first(box.document());
    first.setPosition(c.selectionStart() + 1);
    return first.charFormat();
  }
  return c.charFormat();
}

}  // namespace

void backRtf(RichEditBox& box) {
  // Focus comes first, then the caret is scrolled into view.
  box.setFocus(Qt::OtherFocusReason);
  box.ensureCursorVisible();
}

SelRange getSelRange(const RichEditBox& box) {
  const QTextCursor c = box.textCursor();
  return {c.selectionStart(), c.selectionEnd()};
}

void setSelRange(RichEditBox& box, int start, int end) {
  const int last = textEnd(box);
  // Both negative put the caret at the end. Only end negative selects to the end. Only start
  // negative gives a caret at `end`: for example, -1 and 5 give a caret at 5.
  if (start < 0 && end < 0) start = end = last;
  if (end < 0) end = last;
  if (start < 0) start = end;
  QTextCursor c = box.textCursor();
  // Both ends are clamped to the text length, which leaves out Qt's final separator.
  c.setPosition(std::min(start, last));
  c.setPosition(std::min(end, last), QTextCursor::KeepAnchor);
  box.setTextCursor(c);
}

int rangeSelRtf(const RichEditBox& box) {
  const SelRange r = getSelRange(box);
  return r.end - r.start;
}

void copyRtf(RichEditBox& box) { box.copy(); }

void setClipboardRtf(std::string_view rtf) {
  // The clipboard takes ownership of the mime data, so it is never deleted here.
  auto* data = new QMimeData;
  data->setData(kRtfMime, QByteArray(rtf.data(), static_cast<qsizetype>(rtf.size())));
  QApplication::clipboard()->setMimeData(data);
}
void cutRtf(RichEditBox& box) { box.cutSelection(); }
void pasteRtf(RichEditBox& box) { box.paste(); }
void clearRtf(RichEditBox& box) { box.removeSelection(); }
void undoRtf(RichEditBox& box) { box.undo(); }
void redoRtf(RichEditBox& box) { box.redo(); }
bool canUndo(const RichEditBox& box) { return box.document()->isUndoAvailable(); }
bool canRedo(const RichEditBox& box) { return box.document()->isRedoAvailable(); }

bool canPaste(const RichEditBox& box) {
  const QMimeData* m = QApplication::clipboard()->mimeData();
  // A mime type that is neither RTF nor plain text is not pasteable, even if the box would accept
  // it.
  return m && box.canPaste() && (m->hasFormat(kRtfMime) || m->hasText());
}

void clearUndoBuffer(RichEditBox& box) {
  QTextDocument* d = box.document();
  const bool modified = d->isModified();
  d->clearUndoRedoStacks();
  // The document remembers the step of its history at which it was last
  // unchanged; that history is gone. A changed text must stay changed
  // whatever is undone after this (no step of the new history is the saved
  // text), an unchanged one is unchanged at the new history's start. Setting
  // the flag anew is what makes the document take the step afresh.
  d->setModified(!modified);
  d->setModified(modified);
}

bool modifyRtf(RichEditBox& box, int reset) {
  // A non-zero reset clears the flag first, so the call then returns false.
  if (reset != 0) box.document()->setModified(false);
  return box.document()->isModified();
}

int getLineCount(const RichEditBox& box) {
  // Reports at least one line.
  return std::max<int>(1, static_cast<int>(displayLines(box).size()));
}

int getLineIndex(const RichEditBox& box, int line) {
  const auto lines = displayLines(box);
  // Out-of-range line numbers give -1.
  if (line < 0 || line >= static_cast<int>(lines.size())) return -1;
  return lines[line].start;
}

std::string getLine(const RichEditBox& box, int line) {
  const auto lines = displayLines(box);
  if (line < 0 || line >= static_cast<int>(lines.size()) || lines[line].length == 0) return {};
  const DisplayLine& l = lines[line];
  constexpr std::size_t kLineBuffer = 4096;
  // A line that ends a paragraph includes its separator, which textBytes gives as CR. The bytes
  // stop at 4096.
  return textBytes(*box.document(), l.start, l.start + l.length + (l.endsParagraph ? 1 : 0), kLineBuffer);
}

LinePos linePos(const RichEditBox& box) {
  const int end = box.textCursor().selectionEnd();
  const auto lines = displayLines(box, end);
  int i = 0;
  while (i + 1 < static_cast<int>(lines.size()) && lines[i + 1].start <= end) ++i;
  return {i, lines.empty() ? end : end - lines[i].start};
}

void lineScroll(RichEditBox& box, int n) {
  const auto lines = displayLines(box);
  if (lines.empty()) return;
  QScrollBar* bar = box.verticalScrollBar();
  // Positions are measured from the first line's top, so scroll value 0 means the first line.
  const double margin = lines.front().y;  // the document's margin above the first line
  int top = 0;
  while (top + 1 < static_cast<int>(lines.size()) && lines[top + 1].y - margin <= bar->value()) ++top;
  const int target = std::clamp(top + n, 0, static_cast<int>(lines.size()) - 1);
  bar->setValue(static_cast<int>(lines[target].y - margin));
}

int setZoom(RichEditBox& box, int numerator, int denominator) {
  // 0/0 resets the zoom to 1 and reports success.
  if (numerator == 0 && denominator == 0) {
    box.setZoomFactor(1.0);
    return 1;
  }
  if (numerator <= 0 || denominator <= 0) return 0;
  const double ratio = static_cast<double>(numerator) / denominator;
  // The ratio must lie strictly between 1/64 and 64: 3/2 gives 1.5, and 64/1 is refused with 0.
  if (ratio <= 1.0 / 64 || ratio >= 64) return 0;
  box.setZoomFactor(ratio);
  return 1;
}

std::string getSelText(const RichEditBox& box) {
  const SelRange r = getSelRange(box);
  return textBytes(*box.document(), r.start, r.end, kSelTextLimit);
}

bool replaceSel(RichEditBox& box, std::string_view bytes) {
  QString s = qtext(bytes);
  // CRLF is turned into LF before lone CR is, so "a\r\nb\rc" becomes "a\nb\nc" and each break
  // counts once.
  s.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
  // Text over the limit is refused: false is returned and the text stays unchanged.
  if (box.refuseBeyondLimit(static_cast<int>(s.size()))) return false;
  QTextCursor c = box.textCursor();
  // The edit block makes the replacement a single undo step.
  c.beginEditBlock();
  replaceByText(c, s);
  c.endEditBlock();
  box.setTextCursor(c);
  return true;
}

Found findChr(RichEditBox& box, std::string_view what, bool down, bool wholeWord, bool matchCase, bool select) {
  QTextDocument::FindFlags flags;
  if (!down) flags |= QTextDocument::FindBackward;
  if (wholeWord) flags |= QTextDocument::FindWholeWords;
  if (matchCase) flags |= QTextDocument::FindCaseSensitively;
  // Forwards the search starts after the selection, backwards before it.
  const QTextCursor from = box.textCursor();
  // An empty search string yields a null cursor and so an empty result.
  const QTextCursor hit = what.empty() ? QTextCursor() : box.document()->find(qtext(what), from, flags);
  if (hit.isNull()) return {};
  Found f{hit.selectionStart(), hit.selectionEnd(), hit.selectionStart()};
  // Without `select`, the caret goes to the match's end; the third field still holds the match's
  // start.
  if (!select) f.start = f.end;
  QTextCursor c = box.textCursor();
  c.setPosition(f.start);
  c.setPosition(f.end, QTextCursor::KeepAnchor);
  box.setTextCursor(c);
  return f;
}

FontInfo getFontRtf(const RichEditBox& box, int which) {
  FontInfo info;
  // Zero or below asks for the document's default font. Otherwise the format of the selection's
  // first character or the caret is used, with gaps filled from the default font.
  if (which <= 0) {
    const QFont font = box.document()->defaultFont();
    info.face = font.family().toStdString();
    info.size = font.pointSize();
    info.bold = font.bold();
    info.italic = font.italic();
    info.underline = font.underline();
    info.strike = font.strikeOut();
  } else {
    const QTextCharFormat q = selectionFormat(box);
    const QStringList families = q.fontFamilies().toStringList();
    const QFont font = box.document()->defaultFont();
    info.face = (families.isEmpty() ? font.family() : families.front()).toStdString();
    // The size is cut to whole points: 10.5 becomes 10.
    info.size = static_cast<int>(q.fontPointSize() > 0 ? q.fontPointSize() : font.pointSizeF());
    info.bold = q.fontWeight() >= QFont::DemiBold;
    info.italic = q.fontItalic();
    info.underline = q.fontUnderline();
    info.strike = q.fontStrikeOut();
    // The colour is reported only when the format carries a brush; otherwise it is left at its
    // default.
    if (q.hasProperty(QTextFormat::ForegroundBrush)) {
      const QColor c = q.foreground().color();
      info.color = c.red() + 256u * c.green() + 65536u * c.blue();
    }
  }
  info.charset = charsetOf(box.head(), QString::fromStdString(info.face));
  return info;
}

bool setFontRtf(RichEditBox& box, int scope, const FontInfo& f, int mask) {
  // A mask of zero or below names every attribute.
  const auto named = [&](int bit) { return mask <= 0 || (mask & bit) != 0; };
  QTextCharFormat q;
  // An empty face and a zero size are skipped even when named, so they never clear a value.
  if (named(kMaskFace) && !f.face.empty()) {
    const QString face = QString::fromStdString(f.face);
    fonts::installSymbolFacesFor(face);
    q.setFontFamilies(QStringList{face});
  }
  if (named(kMaskSize) && f.size != 0) q.setFontPointSize(f.size);
  if (named(kMaskBold)) q.setFontWeight(f.bold ? QFont::Bold : QFont::Normal);
  if (named(kMaskItalic)) q.setFontItalic(f.italic);
  if (named(kMaskUnderline)) q.setFontUnderline(f.underline);
  if (named(kMaskStrike)) q.setFontStrikeOut(f.strike);
  if (named(kMaskColor))
    q.setForeground(QColor(f.color & 0xFF, (f.color >> 8) & 0xFF, (f.color >> 16) & 0xFF));
  applyFormat(box, scope, q);
  return true;
}

bool setYFontRtf(RichEditBox& box, int scope, int offsetTwips) {
  const QTextCharFormat current = selectionFormat(box);
  QTextCharFormat q;
  q.setProperty(kOffsetTwips, offsetTwips);
  // Without a stored size the percentage is computed for 12 points. The twips property is what
  // fromQt reads back.
  q.setBaselineOffset(baselinePercent(offsetTwips, current.fontPointSize() > 0 ? current.fontPointSize() : 12.0));
  applyFormat(box, scope, q);
  return true;
}

namespace {
bool setOne(RichEditBox& box, bool wholeText, const FontInfo& f, int mask) {
  // A selection gives a positive scope, which grows the selection to whole words. Without a
  // selection the scope is 0, so only text typed next is formatted.
  return setFontRtf(box, wholeText ? -1 : rangeSelRtf(box), f, mask);
}
}  // namespace

bool setFontNameRtf(RichEditBox& box, std::string_view face, bool wholeText) {
  // Only the face bit is set, so the other fields of the FontInfo are ignored.
  return setOne(box, wholeText, {.face = std::string(face)}, kMaskFace);
}
bool setFontBoldRtf(RichEditBox& box, bool on, bool wholeText) {
  return setOne(box, wholeText, {.bold = on}, kMaskBold);
}
bool setFontItalicRtf(RichEditBox& box, bool on, bool wholeText) {
  return setOne(box, wholeText, {.italic = on}, kMaskItalic);
}
bool setFontUnderlineRtf(RichEditBox& box, bool on, bool wholeText) {
  return setOne(box, wholeText, {.underline = on}, kMaskUnderline);
}

}  // namespace velmora::richedit
