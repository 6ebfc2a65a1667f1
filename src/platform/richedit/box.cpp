#include "platform/richedit/box.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QDropEvent>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>

#include "platform/richedit/convert.h"
#include "platform/richedit/key_removal.h"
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
  if (!isReadOnly() && editByKey(e)) {
    e->accept();
    ensureCursorVisible();
    return;
  }
  QTextEdit::keyPressEvent(e);
}

namespace {

bool typesText(const QKeyEvent* e) {
  const QString text = e->text();
  return e->matches(QKeySequence::InsertLineSeparator) ||
         (!text.isEmpty() && (text.at(0).isPrint() || text.at(0) == QLatin1Char('\t')));
}

}  // namespace

bool RichEditBox::editByKey(QKeyEvent* e) {
  QTextCursor c = textCursor();
  QTextDocument& doc = *document();
  // Enter ends the paragraph, every time (the toolkit's control, in an
  // empty paragraph whose format is set, only sets it back to the
  // default); in a table the new paragraph stays in the cell.
  if (e->matches(QKeySequence::InsertParagraphSeparator)) {
    c.beginEditBlock();
    removeForTyping(c);
    splitParagraph(c);
    c.endEditBlock();
    setTextCursor(c);
    return true;
  }
  const KeyRemoval r = removedByKey(e, c);
  if (r.kind != KeyRemoval::Kind::None) {
    if (!reachesTable(doc, r.from, r.to)) return false;  // the control takes it as the box would
    int from = r.from, to = r.to;
    if (r.kind != KeyRemoval::Kind::Selection) {
      // A key at a caret takes nothing beyond the edge of the caret's cell
      // or row, nor across a table's edge: it takes up to that edge, or
      // nothing (and the caret stays) when the caret stands at it.
      const std::vector<int> marks = tableMarks(doc, from, to);
      if (!marks.empty()) {
        if (r.kind == KeyRemoval::Kind::Backward) from = marks.back() + 1;
        else to = marks.front();
      }
      if (from >= to) return true;
    }
    if (e->matches(QKeySequence::Cut)) copy();
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    removeKeepingRows(c);
    setTextCursor(c);
    return true;
  }
  if (!c.hasSelection() || !typesText(e) || !reachesTable(doc, c.selectionStart(), c.selectionEnd())) return false;
  c.beginEditBlock();
  removeForTyping(c);
  setTextCursor(c);
  QTextEdit::keyPressEvent(e);  // the text typed goes where the selection was
  c.endEditBlock();
  return true;
}

void RichEditBox::removeSelection() {
  QTextCursor c = textCursor();
  removeKeepingRows(c);
  setTextCursor(c);
}

void RichEditBox::cutSelection() {
  if (isReadOnly() || !textCursor().hasSelection()) return;
  copy();
  removeSelection();
}

void RichEditBox::contextMenuEvent(QContextMenuEvent* e) {
  // The toolkit's own menu, whose Cut and Delete take the selection as the
  // box's own commands do rather than as plain text.
  const QPoint inDocument = e->pos() + QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
  QMenu* menu = createStandardContextMenu(inDocument);
  if (!menu) return;
  if (!isReadOnly()) {
    for (QAction* a : menu->actions()) {
      void (RichEditBox::*command)() = nullptr;
      if (a->objectName() == QLatin1String("edit-cut")) command = &RichEditBox::cutSelection;
      else if (a->objectName() == QLatin1String("edit-delete")) command = &RichEditBox::removeSelection;
      if (!command) continue;
      QObject::disconnect(a, &QAction::triggered, nullptr, nullptr);
      connect(a, &QAction::triggered, this, command);
    }
  }
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(e->globalPos());
}

void RichEditBox::mousePressEvent(QMouseEvent* e) {
  // A left press inside the selection may start a drag of it; the toolkit
  // keeps the selection then, and only then.
  const QTextCursor before = textCursor();
  const int at = cursorForPosition(e->position().toPoint()).position();
  dragFrom_ = e->position().toPoint();
  mayDrag_ = !isReadOnly() && e->button() == Qt::LeftButton && !(e->modifiers() & Qt::ShiftModifier) &&
             before.hasSelection() && at >= before.selectionStart() && at <= before.selectionEnd();
  QTextEdit::mousePressEvent(e);
  const QTextCursor after = textCursor();
  mayDrag_ = mayDrag_ && after.selectionStart() == before.selectionStart() &&
             after.selectionEnd() == before.selectionEnd();
}

void RichEditBox::mouseMoveEvent(QMouseEvent* e) {
  // The box starts the drag the toolkit would start here, so that what it
  // removes when the selection is moved out is removed as Cut removes it.
  if (mayDrag_ && (e->buttons() & Qt::LeftButton) &&
      (e->position().toPoint() - dragFrom_).manhattanLength() > QApplication::startDragDistance()) {
    mayDrag_ = false;
    auto* drag = new QDrag(viewport());  // the toolkit disposes of it; a drop within the box names the viewport
    drag->setMimeData(createMimeDataFromSelection());
    const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
    dragEnded(action, drag->target());
    e->accept();
    return;
  }
  QTextEdit::mouseMoveEvent(e);
}

void RichEditBox::mouseReleaseEvent(QMouseEvent* e) {
  mayDrag_ = false;
  QTextEdit::mouseReleaseEvent(e);
}

void RichEditBox::dragEnded(Qt::DropAction action, const QObject* target) {
  // A drop within the box moved the selection there itself (dropEvent).
  if (action == Qt::MoveAction && target != viewport() && target != this && !isReadOnly()) removeSelection();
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
  QTextDocument& doc = *document();
  // What the input method commits replaces the selection, and may replace
  // text beside the caret as well.
  const bool replacing = e->replacementLength() > 0;
  if (isReadOnly() || (e->commitString().isEmpty() && !replacing) ||
      (!replacing && !reachesTable(doc, c.selectionStart(), c.selectionEnd()))) {
    QTextEdit::inputMethodEvent(e);
    return;
  }
  c.beginEditBlock();
  removeForTyping(c);
  setTextCursor(c);
  const int from = std::max(0, c.position() + e->replacementStart());
  const int to = std::min(textLength(doc), c.position() + e->replacementStart() + e->replacementLength());
  if (replacing && reachesTable(doc, from, to)) {
    // Text beside the caret that reaches a table stays: the commit goes in
    // at the caret, as typed.
    QInputMethodEvent atCaret(e->preeditString(), e->attributes());
    atCaret.setCommitString(e->commitString());
    QTextEdit::inputMethodEvent(&atCaret);
  } else {
    QTextEdit::inputMethodEvent(e);
  }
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
