// The rich-edit box: a QTextEdit that loads and saves RTF through the
// program's RTF model and puts RTF on the clipboard ("text/rtf") beside the
// plain text, so formatting survives a copy between two boxes.
#pragma once
#include <QImage>
#include <QTextEdit>
#include <memory>
#include <string>
#include <string_view>

#include "platform/rtf/model.h"

namespace velmora::richedit {

class SavedParagraphs;

inline constexpr const char* kRtfMime = "text/rtf";

class RichEditBox : public QTextEdit {
  Q_OBJECT
 public:
  explicit RichEditBox(QWidget* parent = nullptr);
  ~RichEditBox() override;

  // Replaces the whole content by the RTF document; the undo history is
  // emptied and the modified flag cleared.
  void loadRtf(std::string_view rtf);
  // The whole content as RTF.
  std::string saveRtf();
  // The whole content, or the part [from, to), as the model.
  rtf::Document model();
  rtf::Document model(int from, int to);
  // Inserts an RTF document or fragment over the selection, as one undo step.
  void insertRtf(std::string_view rtf);

  // The document's font and colour tables and head, which the content's
  // font and colour numbers refer to.
  rtf::Document& head() { return head_; }
  const rtf::Document& head() const { return head_; }

  // The most characters the box holds; 0 = no limit. Typing, pasting and
  // inserting that would go beyond it are refused whole (lengthRefused is
  // sent); loading never cuts a longer text, so saving it loses nothing.
  void setMaxLength(int characters) { maxLength_ = characters; }
  int maxLength() const { return maxLength_; }
  // True when replacing the selection by `added` characters stays within
  // the limit.
  bool roomFor(int added) const;
  // Refuses an input of `added` characters that does not fit: true (after
  // the signal) when refused.
  bool refuseBeyondLimit(int added);

  // Removes the selection as the Delete key does: a table keeps its rows
  // and cells (see table_edit.h).
  void removeSelection();
  // Copies the selection to the clipboard and removes it as removeSelection
  // does, as the Cut command does.
  void cutSelection();
  // Moves the selection to `position` (a position of the text before the
  // move), as a drag of it within the box does: removed as removeSelection
  // does and `data` (what the drag carries) inserted there, as one undo
  // step. False, changing nothing, without a selection or for a position
  // inside it.
  bool moveSelectionTo(int position, const QMimeData* data);
  // Ends a drag of the selection out of the box (the box starts it as the
  // toolkit would): taken as a move by another place (`target`, null for
  // another program), the selection goes as removeSelection removes it. A
  // copy leaves it, and a drop within the box has moved it already.
  void dragEnded(Qt::DropAction action, const QObject* target);

  // The display zoom; 1 when off.
  double zoom() const { return zoom_; }
  void setZoomFactor(double factor);

 protected:
  QMimeData* createMimeDataFromSelection() const override;
  bool canInsertFromMimeData(const QMimeData* source) const override;
  void insertFromMimeData(const QMimeData* source) override;
  void keyPressEvent(QKeyEvent* e) override;
  void inputMethodEvent(QInputMethodEvent* e) override;
  void dropEvent(QDropEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 signals:
  // An input was refused because the text would pass the limit.
  void lengthRefused();

 private:
  void applyZoom();
  // Does what a key does where the toolkit's control would do otherwise:
  // Enter, and the keys that take text or type over a selection where they
  // reach a table, whose rows and cells they keep. False, doing nothing,
  // for a key the control serves as the box would.
  bool editByKey(QKeyEvent* e);
  // What the paragraphs gave when last written, for the document shown.
  SavedParagraphs* saved();

  rtf::Document head_;  // tables and head words; no pieces
  double zoom_ = 1.0;
  int maxLength_ = 0;
  std::unique_ptr<SavedParagraphs> saved_;
  QImage zoomDevice_;  // the layout measures text for it; its resolution carries the zoom
  // A left press inside the selection, where a drag of it may start.
  QPoint dragFrom_;
  bool mayDrag_ = false;
};

}  // namespace velmora::richedit
