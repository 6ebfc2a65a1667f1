// How a control shows: enabled and visible, its place and size, font,
// colours, picture, focus, cursor and context menu.
#include <QAbstractItemView>
#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

#include "platform/gui/control_widgets.h"
#include "platform/gui/impl.h"
#include "platform/gui/owner_button.h"
#include "platform/gui/qtext.h"

namespace velmora::gui {

// A timer has no widget state of its own: enabling it starts it and disabling it stops it.
void Control::setEnabled(bool on) {
  d_->desc.enabled = on;
  if (d_->desc.kind == Kind::Timer) {
    if (on) timerStart(*d_);
    else timerStop(*d_);
  } else if (d_->widget) {
    d_->widget->setEnabled(on);
  }
}

void Control::setVisible(bool on) {
  d_->desc.visible = on;
  if (d_->widget) d_->widget->setVisible(on);
}

void Control::setRepaints(bool on) {
  if (d_->widget) d_->widget->setUpdatesEnabled(on);
}

// For a timer this reads whether it is running, not the stored enabled setting.
bool Control::enabled() const { return d_->desc.kind == Kind::Timer ? d_->timerOn : d_->widget && d_->widget->isEnabled(); }
// isHidden reads the widget's own flag, so a control shown inside a hidden window still counts as
// visible.
bool Control::visible() const { return d_->widget && !d_->widget->isHidden(); }

void Control::move(int x, int y) {
  d_->desc.x = x;
  d_->desc.y = y;
  // The stored place is the control's own; the widget sits a margin further out, so with a margin
  // of 2, move(10, 10) puts it at 8, 8 and resize(100, 20) makes it 104 by 24.
  if (d_->widget) d_->widget->move(x - margin(*d_), y - margin(*d_));
}

void Control::resize(int w, int h) {
  d_->desc.width = w;
  d_->desc.height = h;
  if (d_->widget) d_->widget->resize(w + 2 * margin(*d_), h + 2 * margin(*d_));
}

int Control::x() const { return d_->desc.x; }
int Control::y() const { return d_->desc.y; }
int Control::width() const { return d_->desc.width; }
int Control::height() const { return d_->desc.height; }

void Control::setFont(const Font& f) {
  d_->desc.font = f;
  // The font is resolved against the application font for anything it leaves unset.
  if (d_->widget) d_->widget->setFont(qfont(f, QApplication::font()));
}

double Control::fontSize() const { return d_->widget ? d_->widget->font().pointSizeF() : 0; }

void Control::setCaret(int position) {
  if (auto* e = qobject_cast<QLineEdit*>(d_->widget.data())) e->setCursorPosition(position);
}

void Control::setColors(std::optional<Color> fore, std::optional<Color> back) {
  d_->desc.fore = fore;
  d_->desc.back = back;
  QWidget* w = d_->widget;
  if (!w) return;
  QPalette p = w->palette();
  if (fore) {
    // A colour that is not given leaves its roles as they were; fore sets the text roles and back
    // sets the background roles.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) p.setColor(role, qcolor(*fore));
  }
  if (back) {
    for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button}) p.setColor(role, qcolor(*back));
  }
  w->setPalette(p);
  // The background is filled only when a back colour is given and the control is not transparent;
  // owner buttons keep their own fill setting.
  bool fill = back && !d_->desc.transparent;
  if (d_->desc.kind != Kind::OwnerButton) w->setAutoFillBackground(fill);
  w->update();
}

void Control::setPicture(const std::string& picture) {
  d_->desc.picture = picture;
  QWidget* w = d_->widget;
  if (!w) return;
  if (d_->desc.kind == Kind::Image) {
    // A scrolling image shows its picture in the label on its first page, sized to the picture so
    // the area can scroll over it.
    auto* l = d_->desc.scroll && !d_->pages.empty() ? static_cast<QLabel*>(d_->pages[0].data())
                                                    : static_cast<QLabel*>(w);
    l->setPixmap(loadPicture(picture));
    if (d_->desc.scroll) l->resize(l->pixmap().size());
  }
  else if (d_->desc.kind == Kind::OwnerButton)
    static_cast<OwnerButtonWidget*>(w)->forgetPictures();
  else if (auto* b = qobject_cast<QAbstractButton*>(w))
    b->setIcon(QIcon(loadPicture(picture)));
  w->update();
}

void Control::setFocus() {
  if (QWidget* f = d_->innerFocus()) f->setFocus(Qt::OtherFocusReason);
}

std::pair<int, int> Control::cursorPos() const {
  if (!d_->widget) return {0, 0};
  // For a scrolling image the position is taken relative to the picture label, so it follows the
  // scroll.
  QWidget* origin = d_->desc.kind == Kind::Image && d_->desc.scroll && !d_->pages.empty() && d_->pages[0]
                        ? d_->pages[0].data()
                        : d_->widget.data();
  QPoint p = origin->mapFromGlobal(QCursor::pos());
  return {p.x(), p.y()};
}

void Control::setCursor(Cursor c) {
  if (d_->widget) d_->widget->setCursor(QCursor(qcursor(c)));
}

void Control::setContextMenu(std::vector<MenuItem> menu) {
  if (d_->contextMenuWidget) {
    // The old menu's actions are removed from the action map by item name before the new menu adds
    // its own, and the old menu widget is deleted later.
    for (const MenuItem& it : d_->contextMenu) d_->actions.erase(it.name);
    d_->contextMenuWidget->deleteLater();
  }
  d_->contextMenu = std::move(menu);
  // An empty menu, or a control without a widget, leaves no context menu.
  d_->contextMenuWidget = d_->contextMenu.empty() || !d_->widget
                              ? nullptr
                              : buildMenu(d_->contextMenu, d_->widget, d_->actions);
}

void Control::setMenuItemEnabled(const std::string& item, bool on) {
  // Unknown items, and items with a null action, are ignored.
  if (auto it = d_->actions.find(item); it != d_->actions.end() && it->second) it->second->setEnabled(on);
}

}  // namespace velmora::gui
