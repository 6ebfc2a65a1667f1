#include "platform/richedit/box.h"

#include <QAbstractTextDocumentLayout>
#include <QDropEvent>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>

#include "platform/richedit/convert.h"
#include "platform/richedit/saved_paragraphs.h"
#include "platform/richedit/table_edit.h"
#include "platform/richedit/table_marks.h"
#include "platform/rtf/reader.h"
#include "platform/rtf/writer.h"

namespace velmora::richedit {

RichEditBox::RichEditBox(QWidget* parent) : QTextEdit(parent) {
  setAcceptRichText(true);
  setLineWrapMode(QTextEdit::WidgetWidth);
}

RichEditBox::~RichEditBox() = default;

void RichEditBox::loadRtf(std::string_view rtf) {
  QTextDocument* d = document();
  saved_.reset();  // what was written of the content replaced
  d->setUndoRedoEnabled(false);
  d->clear();
  // The document is its own head while it is inserted, so its font and
  // colour numbers stay as they are.
  head_ = rtf::read(rtf);
  QTextCursor c(d);
  c.beginEditBlock();
  insertModel(c, head_, head_, true);
  c.endEditBlock();
  head_.pieces.clear();
  d->setUndoRedoEnabled(true);
  d->setModified(false);
  QTextCursor start(d);
  setTextCursor(start);
}

rtf::Document RichEditBox::model() { return model(0, textLength(*document())); }

rtf::Document RichEditBox::model(int from, int to) { return exportRange(*document(), head_, from, to); }

std::string RichEditBox::saveRtf() { return writeRange(*document(), head_, 0, textLength(*document()), saved()); }

SavedParagraphs* RichEditBox::saved() {
  if (!saved_ || saved_->document() != document()) saved_ = std::make_unique<SavedParagraphs>(*document());
  return saved_.get();
}

namespace {

// The characters a document adds to the box's text: one per character,
// line break, paragraph end and embedded object.
int charactersOf(const rtf::Document& doc) {
  int n = 0;
  for (const rtf::Piece& p : doc.pieces)
    n += p.kind == rtf::Piece::Kind::Text ? static_cast<int>(p.text.size()) : 1;
  return n;
}

// The characters a key adds: its text, unless that is a control key's
// (backspace, delete, shortcuts) other than Enter and Tab.
int charactersTyped(const QString& text) {
  for (QChar ch : text)
    if (ch.unicode() < 0x20 && ch != QLatin1Char('\r') && ch != QLatin1Char('\t') && ch != QLatin1Char('\n'))
      return 0;
  return static_cast<int>(text.size());
}

}  // namespace

bool RichEditBox::roomFor(int added) const {
  if (maxLength_ <= 0) return true;
  const QTextCursor c = textCursor();
  const int after = textLength(*document()) - (c.selectionEnd() - c.selectionStart()) + added;
  return after <= maxLength_;
}

bool RichEditBox::refuseBeyondLimit(int added) {
  if (added <= 0 || roomFor(added)) return false;
  emit lengthRefused();
  return true;
}

void RichEditBox::keyPressEvent(QKeyEvent* e) {
  if (!isReadOnly() && refuseBeyondLimit(charactersTyped(e->text()))) {
    e->accept();
    return;
  }
  if (!isReadOnly() && keyInTable(e)) {
    e->accept();
    ensureCursorVisible();
    return;
  }
  QTextEdit::keyPressEvent(e);
}

namespace {

bool deletes(const QKeyEvent* e) {
  return (e->key() == Qt::Key_Backspace && !(e->modifiers() & ~Qt::ShiftModifier)) ||
         e->matches(QKeySequence::Delete) || e->matches(QKeySequence::DeleteStartOfWord) ||
         e->matches(QKeySequence::DeleteEndOfWord) || e->matches(QKeySequence::DeleteEndOfLine);
}

// The characters [from, to) a deleting key takes when nothing is selected,
// as Qt's text control takes them.
void deletedByKey(const QKeyEvent* e, QTextCursor c, int& from, int& to) {
  from = to = c.position();
  if (e->key() == Qt::Key_Backspace) {
    from = std::max(0, from - 1);
  } else if (e->matches(QKeySequence::Delete)) {
    to = std::min(textLength(*c.document()), to + 1);
  } else if (e->matches(QKeySequence::DeleteStartOfWord)) {
    c.movePosition(QTextCursor::PreviousWord, QTextCursor::KeepAnchor);
    from = c.position();
  } else if (e->matches(QKeySequence::DeleteEndOfWord)) {
    c.movePosition(QTextCursor::NextWord, QTextCursor::KeepAnchor);
    to = c.position();
  } else {  // to the end of the paragraph
    to = c.block().position() + c.block().length() - 1;
  }
}

bool typesText(const QKeyEvent* e) {
  const QString text = e->text();
  return e->matches(QKeySequence::InsertLineSeparator) ||
         (!text.isEmpty() && (text.at(0).isPrint() || text.at(0) == QLatin1Char('\t')));
}

}  // namespace

bool RichEditBox::keyInTable(QKeyEvent* e) {
  QTextCursor c = textCursor();
  QTextDocument& doc = *document();
  const bool enter = e->matches(QKeySequence::InsertParagraphSeparator);
  if (!c.hasSelection()) {
    if (enter) {
      if (!inTable(c.block())) return false;
      splitParagraph(c);
      setTextCursor(c);
      return true;
    }
    // Backspace at a cell's start, Delete at its end and the like take
    // nothing: they would join two cells or rows, or a row and the text
    // beside its table. Within a cell, its paragraphs join.
    if (!deletes(e)) return false;
    int from = 0, to = 0;
    deletedByKey(e, c, from, to);
    if (!reachesTable(doc, from, to)) return false;
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    removeKeepingRows(c);
    setTextCursor(c);
    return true;
  }
  if (!reachesTable(doc, c.selectionStart(), c.selectionEnd())) {
    // A selection inside a cell: Enter leaves the new paragraph in it.
    if (!enter || !inTable(c.block())) return false;
    c.beginEditBlock();
    c.removeSelectedText();
    splitParagraph(c);
    c.endEditBlock();
    setTextCursor(c);
    return true;
  }
  const bool cut = e->matches(QKeySequence::Cut);
  if (!cut && !enter && !typesText(e) && !deletes(e)) return false;
  if (cut) copy();
  c.beginEditBlock();
  if (enter || typesText(e)) removeForTyping(c);
  else removeKeepingRows(c);
  setTextCursor(c);
  if (enter) {
    splitParagraph(c);
    setTextCursor(c);
  } else if (typesText(e)) {
    QTextEdit::keyPressEvent(e);  // the text typed goes where the selection was
  }
  c.endEditBlock();
  return true;
}

void RichEditBox::removeSelection() {
  QTextCursor c = textCursor();
  removeKeepingRows(c);
  setTextCursor(c);
}

bool RichEditBox::moveSelectionTo(int position, const QMimeData* data) {
  QTextCursor selection = textCursor();
  if (!selection.hasSelection() || (position > selection.selectionStart() && position < selection.selectionEnd()))
    return false;
  QTextCursor drop(document());
  drop.setPosition(position);
  selection.beginEditBlock();
  removeKeepingRows(selection);
  setTextCursor(drop);  // the drop's place moved with what was removed before it
  insertFromMimeData(data);
  selection.endEditBlock();
  return true;
}

void RichEditBox::dropEvent(QDropEvent* e) {
  // Qt moves a selection dragged within the box by removing it as plain
  // text, which would join cells and rows; the box moves it itself.
  const bool moveWithin = (e->source() == this || e->source() == viewport()) && e->dropAction() == Qt::MoveAction;
  if (isReadOnly() || !moveWithin) {
    QTextEdit::dropEvent(e);
    return;
  }
  if (moveSelectionTo(cursorForPosition(e->position().toPoint()).position(), e->mimeData())) {
    e->setDropAction(Qt::MoveAction);
    e->accept();
    ensureCursorVisible();
  } else {
    e->ignore();
  }
}

void RichEditBox::inputMethodEvent(QInputMethodEvent* e) {
  if (!isReadOnly() && refuseBeyondLimit(static_cast<int>(e->commitString().size()))) {
    e->accept();
    return;
  }
  QTextCursor c = textCursor();
  if (isReadOnly() || e->commitString().isEmpty() || !reachesTable(*document(), c.selectionStart(), c.selectionEnd())) {
    QTextEdit::inputMethodEvent(e);
    return;
  }
  c.beginEditBlock();
  removeForTyping(c);
  setTextCursor(c);
  QTextEdit::inputMethodEvent(e);
  c.endEditBlock();
}

void RichEditBox::insertRtf(std::string_view rtf) {
  const rtf::Document doc = rtf::read(rtf);
  if (refuseBeyondLimit(charactersOf(doc))) return;
  QTextCursor c = textCursor();
  c.beginEditBlock();
  removeKeepingRows(c);
  insertModel(c, doc, head_, false);
  c.endEditBlock();
  setTextCursor(c);
}

QMimeData* RichEditBox::createMimeDataFromSelection() const {
  auto* self = const_cast<RichEditBox*>(this);  // the tables may gain a face
  const QTextCursor c = textCursor();
  auto* mime = new QMimeData;
  const std::string rtf = writeRange(*document(), self->head_, c.selectionStart(), c.selectionEnd(), self->saved());
  mime->setData(kRtfMime, QByteArray(rtf.data(), static_cast<qsizetype>(rtf.size())));
  QString plain = c.selectedText();
  plain.replace(QChar::ParagraphSeparator, QLatin1Char('\n')).replace(QChar::LineSeparator, QLatin1Char('\n'));
  plain.remove(QChar::ObjectReplacementCharacter);
  mime->setText(plain);
  return mime;
}

bool RichEditBox::canInsertFromMimeData(const QMimeData* source) const {
  return source->hasFormat(kRtfMime) || source->hasText();
}

void RichEditBox::insertFromMimeData(const QMimeData* source) {
  if (source->hasFormat(kRtfMime)) {
    const QByteArray bytes = source->data(kRtfMime);
    insertRtf(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    ensureCursorVisible();
    return;
  }
  if (source->hasText()) {
    // Plain text takes the format at the caret, as typing does.
    if (refuseBeyondLimit(static_cast<int>(source->text().size()))) return;
    QTextCursor c = textCursor();
    replaceByText(c, source->text());
    setTextCursor(c);
    ensureCursorVisible();
  }
}

void RichEditBox::setZoomFactor(double factor) {
  zoom_ = factor;
  applyZoom();
}

void RichEditBox::applyZoom() {
  constexpr double kDotsPerMeterAt96 = 96.0 / 0.0254;
  if (zoomDevice_.isNull()) zoomDevice_ = QImage(1, 1, QImage::Format_RGB32);
  zoomDevice_.setDotsPerMeterX(static_cast<int>(kDotsPerMeterAt96 * zoom_));
  zoomDevice_.setDotsPerMeterY(static_cast<int>(kDotsPerMeterAt96 * zoom_));
  document()->documentLayout()->setPaintDevice(zoom_ == 1.0 ? nullptr : &zoomDevice_);
  // A new device makes the layout measure every block again.
  document()->markContentsDirty(0, document()->characterCount());
}

}  // namespace velmora::richedit
