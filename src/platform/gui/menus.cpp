/*
 * Sets the menu colours of the whole application through its style sheet, and builds a window's
 * menu bar and pop-up menus from MenuItem trees. buildMenu turns a tree into QMenus recursively
 * and records each named item's QAction in a name map. The menu bar, the pop-ups and the enable
 * and check setters share the window's map, so items are reached by name later. Entries are
 * QPointers, so an action deleted along with its menu reads as null and is skipped.
 */
#include "platform/gui/menus.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>

#include "platform/gui/impl.h"
#include "platform/gui/qtext.h"

namespace velmora::gui {

// Each call builds the whole block of menu rules from c again, so only the last call's colours
// stay in the application sheet.
void setMenuColors(const MenuColors& c) {
  ensureApplication();
  auto rgb = [](Color x) { return cssColor(x); };
  auto grad = [&](Color from, Color to) {
    return QStringLiteral("qlineargradient(x1:0,y1:0,x2:0,y2:1,stop:0 %1,stop:1 %2)").arg(rgb(from), rgb(to));
  };
  QString css;
  css += QStringLiteral("QMenuBar{background:%1;color:%2;}").arg(grad(c.barFrom, c.barTo), rgb(c.barText));
  css += QStringLiteral("QMenuBar::item{background:transparent;color:%1;}").arg(rgb(c.barText));
  css += QStringLiteral("QMenuBar::item:selected{background:%1;color:%2;}")
             .arg(grad(c.barSelectedFrom, c.barSelectedTo), rgb(c.barTextSelected));
  css += QStringLiteral("QMenuBar::item:disabled{color:%1;}").arg(rgb(c.barTextGreyed));
  css += QStringLiteral("QMenu{background:%1;color:%2;}").arg(grad(c.itemFrom, c.itemTo), rgb(c.itemText));
  css += QStringLiteral("QMenu::item:selected{background:%1;color:%2;border:1px solid %3;}")
             .arg(grad(c.itemSelectedFrom, c.itemSelectedTo), rgb(c.itemTextSelected), rgb(c.selectedBorder));
  css += QStringLiteral("QMenu::item:disabled{background:%1;color:%2;}")
             .arg(grad(c.greyedFrom, c.greyedTo), rgb(c.itemTextGreyed));
  // The picture column's gradient runs left to right, unlike the other gradients, which run top to
  // bottom.
  css += QStringLiteral("QMenu::icon{background:%1;}")
             .arg(QStringLiteral("qlineargradient(x1:0,y1:0,x2:1,y2:0,stop:0 %1,stop:1 %2)")
                      .arg(rgb(c.pictureFrom), rgb(c.pictureTo)));
  css += QStringLiteral("QMenu::separator{height:2px;border-top:1px solid %1;border-bottom:1px solid %2;}")
             .arg(rgb(c.separator1), rgb(c.separator2));
  // Only the menu rules are ours; other rules of the application stay.
  QString sheet = qApp->styleSheet();
  static const QString begin = QStringLiteral("/*menus*/"), end = QStringLiteral("/*end menus*/");
  int b = sheet.indexOf(begin), e = sheet.indexOf(end);
  // Cuts the earlier block with both markers, from the start of begin to the end of end, so
  // repeated calls leave one block.
  if (b >= 0 && e > b) sheet.remove(b, e + end.size() - b);
  qApp->setStyleSheet(sheet + begin + css + end);
}

QMenu* buildMenu(const std::vector<MenuItem>& items, QWidget* parent,
                 std::map<std::string, QPointer<QAction>>& actions) {
  auto* m = new QMenu(parent);
  for (const MenuItem& it : items) {
    // An item with neither a caption nor children is a separator, and its other fields are not
    // read.
    if (it.caption.empty() && it.children.empty()) {
      m->addSeparator();
      continue;
    }
    QAction* a = nullptr;
    if (!it.children.empty()) {
      // Submenus are parented to this menu and fill the same name map, so a name anywhere in the
      // tree lands in one map; a repeated name keeps the action built last.
      QMenu* sub = buildMenu(it.children, m, actions);
      sub->setTitle(qs(it.caption));
      a = m->addMenu(sub);
    } else {
      a = m->addAction(qs(it.caption));
      Handler h = it.action;
      // The handler is copied into the slot, and an empty one makes the item do nothing when
      // chosen.
      QObject::connect(a, &QAction::triggered, [h] { if (h) h(); });
    }
    if (!it.picture.empty()) a->setIcon(QIcon(loadPicture(it.picture)));
    // Only checked items are made checkable here; an unchecked one becomes checkable once
    // setMenuItemChecked reaches it.
    if (it.checked) {
      a->setCheckable(true);
      a->setChecked(true);
    }
    a->setEnabled(it.enabled);
    if (!it.name.empty()) actions[it.name] = a;
  }
  return m;
}

void Window::setMenuBar(std::vector<MenuItem> menu) {
  if (!d_->widget) return;
  if (!d_->menuBar) d_->menuBar = new QMenuBar(d_->widget);
  // Names from the earlier bar stay in the map until a new item of the same name replaces them.
  d_->menuBar->clear();
  for (const MenuItem& top : menu) {
    if (top.children.empty()) {
      QAction* a = d_->menuBar->addAction(qs(top.caption));
      Handler h = top.action;
      QObject::connect(a, &QAction::triggered, [h] { if (h) h(); });
      if (!top.name.empty()) d_->menuActions[top.name] = a;
    } else {
      QMenu* m = buildMenu(top.children, d_->menuBar, d_->menuActions);
      m->setTitle(qs(top.caption));
      QAction* a = d_->menuBar->addMenu(m);
      if (!top.name.empty()) d_->menuActions[top.name] = a;
    }
  }
  d_->menuBar->show();
  resize(width(), height());
}

void Window::setMenuItemEnabled(const std::string& item, bool on) {
  // Every action of that name changes, whether it is the window's own or one in any control's map.
  if (auto it = d_->menuActions.find(item); it != d_->menuActions.end() && it->second) it->second->setEnabled(on);
  for (auto& c : d_->controls)
    if (auto it = c->actions.find(item); it != c->actions.end() && it->second) it->second->setEnabled(on);
}

void Window::setMenuItemChecked(const std::string& item, bool on) {
  if (auto it = d_->menuActions.find(item); it != d_->menuActions.end() && it->second) {
    it->second->setCheckable(true);
    it->second->setChecked(on);
  }
}

void Window::setMenuBarColor(Color c, bool menusToo) {
  if (!d_->widget) return;
  if (!d_->menuBar) d_->menuBar = new QMenuBar(d_->widget);
  const QString rgb = cssColor(c);
  QString css = QStringLiteral("QMenuBar{background:%1;}").arg(rgb);
  if (menusToo) css += QStringLiteral("QMenu{background:%1;}").arg(rgb);
  d_->menuBar->setStyleSheet(css);
}

void Window::popupMenu(std::vector<MenuItem> menu, int x, int y) {
  if (!d_->widget) return;
  QMenu* m = buildMenu(menu, d_->widget, d_->menuActions);
  // The menu deletes itself when closed, and its named items then read as null in the window's
  // map.
  m->setAttribute(Qt::WA_DeleteOnClose);
  // x and y are in the client area's coordinates and are mapped to the screen.
  m->popup(d_->client->mapToGlobal(QPoint(x, y)));
}

}  // namespace velmora::gui
