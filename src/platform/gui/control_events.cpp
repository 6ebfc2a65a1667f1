// The event filter every control gets: clicks, double clicks, focus, keys
// and the context menu reported to the control's handlers.
#include <QAbstractItemView>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

#include "platform/gui/control_makers.h"

namespace velmora::gui {

bool ControlEvents::eventFilter(QObject*, QEvent* e) {
  Events& on = c_->desc.on;
  switch (e->type()) {
    case QEvent::MouseButtonRelease:
      if (static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton && nativeClick() == false && on.click)
        runHandler(on.click);
      break;
    case QEvent::MouseButtonPress:
      if (static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton && on.mouseDown) runHandler(on.mouseDown);
      break;
    case QEvent::MouseButtonDblClick:
      runHandler(on.dblclick);
      break;
    case QEvent::FocusIn:
      if (auto* edit = qobject_cast<QLineEdit*>(c_->widget.data()); edit && c_->desc.selectOnFocus) {
        // selected from its end back to its start, where the caret then stands
        auto select = [edit] { edit->setSelection(int(edit->text().size()), -int(edit->text().size())); };
        select();
        // again once the click that gave the focus has placed the caret
        QTimer::singleShot(0, edit, select);
      }
      runHandler(on.gotFocus);
      break;
    case QEvent::FocusOut:
      runHandler(on.lostFocus);
      break;
    case QEvent::KeyPress: {
      auto* k = static_cast<QKeyEvent*>(e);
      int mods = int(k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
      if (KeyHandler h = on.keyPress; h && h(k->key(), mods)) return true;
      break;
    }
    case QEvent::ContextMenu:
      if (c_->contextMenuWidget) {
        c_->contextMenuWidget->popup(static_cast<QContextMenuEvent*>(e)->globalPos());
        return true;
      }
      break;
    default:
      break;
  }
  return false;
}

bool ControlEvents::nativeClick() const {
  switch (c_->desc.kind) {
    case Kind::Button: case Kind::OwnerButton: case Kind::CheckBox: case Kind::RadioGroup:
      return true;
    default:
      return false;
  }
}

}  // namespace velmora::gui
