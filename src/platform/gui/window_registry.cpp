#include <QApplication>
#include <QIcon>
#include <QWindow>
#include <algorithm>
#include <string>
#include <utility>

#include "platform/gui/control_makers.h"
#include "platform/gui/impl.h"
#include "platform/gui/qtext.h"

namespace velmora::gui {
namespace {

// Every open window, found by name from anywhere in the program (one per
// process: the program has one desktop). It changes under a caller's feet
// wherever a handler runs: Window::run() and every message box or form
// shown from a handler run a nested event loop, inside which any window may
// be defined, released or replaced by one of the same name. So a caller
// holds names, not records, across such a call, and looks the window up
// again after it (records released meanwhile wait in the graveyard). The
// same holds for the observer slot (modal_observer.cpp), the running timers
// (timers.cpp) and the button painter (owner_button.cpp).
std::vector<std::unique_ptr<WindowImpl>>& registry() {
  static std::vector<std::unique_ptr<WindowImpl>> r;
  return r;
}

// Released records wait here until the event loop is back, because the
// handler that released a window may still be running inside its record,
// and until the window's widget has been deleted, because its widgets keep
// pointers to their controls' records and may still take queued events (a
// view's pending layout, a font change) until then.
std::vector<std::unique_ptr<WindowImpl>>& graveyard() {
  static std::vector<std::unique_ptr<WindowImpl>> g;
  return g;
}

}  // namespace

void buryLater() {
  static bool pending = false;
  if (pending) return;
  pending = true;
  QTimer::singleShot(0, qApp, [] {
    pending = false;
    auto& g = graveyard();
    // A record whose run() is still unwinding stays until it has returned.
    auto keep = std::stable_partition(g.begin(), g.end(), [](auto& r) { return r->running || r->widget; });
    g.erase(keep, g.end());
  });
}

void releaseRecord(WindowImpl* d, bool deleteWidget) {
  if (d->released) return;
  d->released = true;
  if (d->widget) d->widget->rec = nullptr;
  for (auto& c : d->controls) {
    if (c->desc.kind == Kind::Timer) timerStop(*c);
    detachBrowse(*c);
  }
  if (d->loop) d->loop->exit(0);
  if (d->desc.onRelease) d->desc.onRelease();
  if (d->widget) {
    if (deleteWidget) {
      d->widget->hide();
      d->widget->deleteLater();
    }
  }
  // The widgets wait for the event loop to delete them, and the record
  // with them: until then they call none of the program's handlers.
  for (auto& c : d->controls) c->desc.on = Events{};
  auto& reg = registry();
  auto it = std::find_if(reg.begin(), reg.end(), [&](auto& p) { return p.get() == d; });
  if (it != reg.end()) {
    graveyard().push_back(std::move(*it));
    reg.erase(it);
    if (QCoreApplication::instance()) buryLater();
  }
}

Window& defineWindow(const WindowDesc& desc) {
  ensureApplication();
  installHotKeyFilter();
  if (Window* old = findWindow(desc.name)) old->release();
  auto d = std::make_unique<WindowImpl>();
  d->desc = desc;
  d->handle = std::make_unique<Window>(d.get());
  auto* w = new WindowWidget(d.get());
  d->widget = w;
  w->setObjectName(qs(desc.name));
  w->setAttribute(Qt::WA_DeleteOnClose, false);
  Qt::WindowFlags f = Qt::Window;
  if (!desc.caption) {
    f |= Qt::FramelessWindowHint;
  } else if (!desc.sysMenu) {
    f |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  }
  if (desc.topmost) f |= Qt::WindowStaysOnTopHint;
  Window* host = desc.inside.empty() ? nullptr : findWindow(desc.inside);
  if (host && host->widget()) {
    w->setParent(host->widget(), Qt::Widget);
    makeDraggableInside(w);
  } else {
    w->setWindowFlags(f);
  }
  w->setWindowTitle(qs(desc.title));
  if (!desc.icon.empty()) w->setWindowIcon(QIcon(loadPicture(desc.icon)));
  d->client = new QWidget(w);
  d->client->setObjectName(QStringLiteral("client"));
  if (desc.resizable) {
    if (desc.minWidth > 0) w->setMinimumWidth(desc.minWidth);
    if (desc.minHeight > 0) w->setMinimumHeight(desc.minHeight);
    if (desc.maxWidth > 0) w->setMaximumWidth(desc.maxWidth);
    if (desc.maxHeight > 0) w->setMaximumHeight(desc.maxHeight);
  }
  Window& h = *d->handle;
  h.move(desc.x, desc.y);
  registry().push_back(std::move(d));
  h.resize(desc.width, desc.height);
  if (desc.back) h.setBackColor(*desc.back);
  if (desc.toolTipBack || desc.toolTipText) {
    // A rule on the window reaches the tips of every control in it (the tip
    // takes the style sheets of the control it is shown for) and no other
    // window's.
    QString rule;
    if (desc.toolTipBack) rule += QStringLiteral("background-color:%1;").arg(cssColor(*desc.toolTipBack));
    if (desc.toolTipText) rule += QStringLiteral("color:%1;").arg(cssColor(*desc.toolTipText));
    w->setStyleSheet(QStringLiteral("QToolTip{%1border:1px solid black;}").arg(rule));
  }
  return h;
}

Window* findWindow(const std::string& name) {
  for (auto& w : registry())
    if (w->desc.name == name) return w->handle.get();
  return nullptr;
}

Control* findControl(const std::string& window, const std::string& control) {
  Window* w = findWindow(window);
  return w ? w->control(control) : nullptr;
}

bool isWindowDefined(const std::string& name) { return findWindow(name) != nullptr; }

std::vector<std::string> openWindows() {
  std::vector<std::string> r;
  for (auto& w : registry()) r.push_back(w->desc.name);
  return r;
}

namespace {

// The window a modal one is opened from: the active one, else the last
// shown of ours.
QWidget* ownerFor(const WindowImpl* d) {
  QWidget* active = QApplication::activeWindow();
  if (active && active != d->widget.data()) return active->window();
  QWidget* owner = nullptr;
  for (auto& r : registry())
    if (r.get() != d && !r->released && r->widget && r->widget->isVisible() && !r->embedded()) owner = r->widget;
  return owner;
}

}  // namespace

// A modal window is made modal before it first shows and names the window
// it was opened from as its owner, so a window manager stacks it above
// that window (and above every other modal one) instead of under it.
void prepareModal(WindowImpl* d) {
  QWidget* w = d->widget;
  if (!w || d->desc.kind != WindowKind::Modal || d->embedded() || w->isVisible()) return;
  w->setWindowModality(Qt::ApplicationModal);
  QWidget* owner = ownerFor(d);
  if (!owner) return;
  owner->winId();
  w->winId();
  if (QWindow* h = w->windowHandle()) h->setTransientParent(owner->windowHandle());
}

}  // namespace velmora::gui
