#include "platform/gui/keyboard_layout.h"

#include <QGuiApplication>
#include <memory>

// After Qt: the X headers define macros (None, Bool, Status) Qt's names clash with.
#include <X11/XKBlib.h>

namespace velmora::gui {

namespace {

struct CloseDisplay {
  void operator()(Display* d) const { XCloseDisplay(d); }
};
using DisplayPtr = std::unique_ptr<Display, CloseDisplay>;

// A connection of our own to the X display the program shows on; none when
// the application runs on another platform or there is no display.
DisplayPtr openDisplay() {
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) &&
      QGuiApplication::platformName() != QLatin1String("xcb"))
    return nullptr;
  int major = XkbMajorVersion, minor = XkbMinorVersion, reason = 0, event = 0, error = 0;
  Display* d = XkbOpenDisplay(nullptr, &event, &error, &major, &minor, &reason);
  return DisplayPtr(d);
}

}  // namespace

std::optional<int> keyboardLayout() {
  DisplayPtr d = openDisplay();
  if (!d) return std::nullopt;
  XkbStateRec state{};
  if (XkbGetState(d.get(), XkbUseCoreKbd, &state) != Success) return std::nullopt;
  return int(state.locked_group);
}

bool activateKeyboardLayout(int group) {
  if (group < 0 || group > 3) return false;
  DisplayPtr d = openDisplay();
  if (!d) return false;
  if (!XkbLockGroup(d.get(), XkbUseCoreKbd, unsigned(group))) return false;
  XSync(d.get(), False);
  return true;
}

}  // namespace velmora::gui
