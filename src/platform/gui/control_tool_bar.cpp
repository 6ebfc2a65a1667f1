// Tool bars: a row of tool buttons, each a control of its own window.
#include <memory>

#include <QAbstractItemView>
#include <QIcon>
#include <QToolBar>
#include <QToolButton>

#include "platform/gui/control_makers.h"
#include "platform/gui/control_widgets.h"
#include "platform/gui/qtext.h"

namespace velmora::gui {

QWidget* makeToolBar(ControlImpl& c, QWidget* parent) {
  auto* bar = new QToolBar(parent);
  bar->setIconSize(QSize(24, 24));
  WindowImpl* win = c.win;
  for (const ToolButton& t : c.desc.tools) {
    // A tool without a name is a separator and gets no control.
    if (t.name.empty()) {
      bar->addSeparator();
      continue;
    }
    auto* b = new QToolButton(bar);
    b->setObjectName(qs(t.name));
    b->setIcon(QIcon(loadPicture(t.picture)));
    b->setToolTip(qs(t.tooltip));
    if (!t.caption.empty()) {
      b->setText(qs(t.caption));
      b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
    b->setCheckable(t.checkable);
    b->setAutoRaise(true);
    // A fixed size applies only to buttons with a picture and no caption, with the icon 4 smaller:
    // a size of 28 gives a 24 by 24 icon.
    if (c.desc.toolSize > 0 && t.caption.empty()) {
      b->setFixedSize(c.desc.toolSize, c.desc.toolSize);
      b->setIconSize(QSize(c.desc.toolSize - 4, c.desc.toolSize - 4));
    }
    // Each button gets its own control record of kind Button, named after the tool, so it can be
    // found by name like any other control; the window keeps the record.
    auto rec = std::make_unique<ControlImpl>();
    rec->guard = std::make_unique<QObject>();
    rec->desc.name = t.name;
    rec->desc.kind = Kind::Button;
    rec->desc.picture = t.picture;
    rec->desc.caption = t.caption;
    rec->desc.tooltip = t.tooltip;
    rec->desc.on.click = t.click;
    rec->win = win;
    rec->widget = b;
    rec->handle = std::make_unique<Control>(rec.get());
    ControlImpl* raw = rec.get();
    if (!t.dropDown.empty()) {
      b->setMenu(buildMenu(t.dropDown, b, raw->actions));
      // With a click handler, the button's body clicks and its arrow opens the menu; without one,
      // any press opens the menu.
      b->setPopupMode(t.click ? QToolButton::MenuButtonPopup : QToolButton::InstantPopup);
    }
    // The handler is read from the record at click time, and the guard ends the connection when
    // the record goes.
    QObject::connect(b, &QToolButton::clicked, raw->guard.get(), [raw] { runHandler(raw->desc.on.click); });
    bar->addWidget(b);
    win->controls.push_back(std::move(rec));
  }
  return bar;
}

}  // namespace velmora::gui
