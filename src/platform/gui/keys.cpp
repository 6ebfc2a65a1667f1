#include <QApplication>
#include <QKeyEvent>
#include <algorithm>
#include <string>
#include <utility>

#include "platform/gui/impl.h"

namespace velmora::gui {
namespace {

int keyModifiers(const QKeyEvent* e) {
  return static_cast<int>(e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
}

// The Latin letter printed on the key that was pressed, from its place on
// the keyboard (the X and Wayland key code: the evdev code + 8), for a key
// whose layout gives another letter; 0 for other keys.
int latinLetterAt(quint32 scanCode) {
  static const char rows[][11] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
  static const quint32 firstCodes[] = {16 + 8, 30 + 8, 44 + 8};
  for (int r = 0; r < 3; ++r) {
    const quint32 n = static_cast<quint32>(std::char_traits<char>::length(rows[r]));
    if (scanCode >= firstCodes[r] && scanCode < firstCodes[r] + n) return rows[r][scanCode - firstCodes[r]];
  }
  return 0;
}

// The key as hot keys know it: a letter key under another layout (Cyrillic
// while a name was typed) is the Latin letter of its place, so Alt+X works
// whatever the layout.
int hotKeyOf(const QKeyEvent* e) {
  const int k = e->key();
  if ((k >= Qt::Key_A && k <= Qt::Key_Z) || k >= Qt::Key_Escape || k < Qt::Key_Space) return k;
  if (QChar(k).isLetter() && k > 0x7F)
    if (int latin = latinLetterAt(e->nativeScanCode())) return latin;
  return k;
}

// Window hot keys: looked at before any control sees a key.
class HotKeyFilter : public QObject {
 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::KeyPress && e->type() != QEvent::ShortcutOverride) return false;
    auto* w = qobject_cast<QWidget*>(o);
    if (!w || !w->isWidgetType()) return false;
    WindowImpl* win = windowOf(w);
    if (!win || win->released || !win->widget || !win->widget->isActiveWindow()) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    for (const HotKey& h : win->hotKeys) {
      if (h.key != hotKeyOf(k) || h.modifiers != keyModifiers(k)) continue;
      if (e->type() == QEvent::ShortcutOverride) {
        e->accept();  // no shortcut elsewhere takes it; the key press follows
        return true;
      }
      Handler action = h.action;  // the handler may remove the hot key
      if (action) action();
      return true;
    }
    return false;
  }
};

}  // namespace

void installHotKeyFilter() {
  static HotKeyFilter* filter = nullptr;
  if (!filter) {
    filter = new HotKeyFilter;
    qApp->installEventFilter(filter);
  }
}

void Window::setHotKey(int key, int modifiers, Handler action) {
  removeHotKey(key, modifiers);
  d_->hotKeys.push_back({key, modifiers, std::move(action)});
}

void Window::removeHotKey(int key, int modifiers) {
  auto& v = d_->hotKeys;
  v.erase(std::remove_if(v.begin(), v.end(), [&](const HotKey& h) { return h.key == key && h.modifiers == modifiers; }),
          v.end());
}

}  // namespace velmora::gui
