/*
 * Implements the Window handle over its record `d_`, which holds the description, the widget, the
 * controls and the state of a run. Once the widget is gone, most calls do nothing and reading
 * calls return 0 or an empty string. A window drawn inside another (embedded) still takes and
 * reports screen coordinates, mapped through its parent widget. run() nests an event loop that
 * ends through releaseRecord, and hands the window to a modal observer when one is set.
 */
#include <QApplication>
#include <QMenuBar>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <string>
#include <utility>

#include "platform/gui/control_makers.h"
#include "platform/gui/impl.h"
#include "platform/gui/modal_observer.h"
#include "platform/gui/qtext.h"

namespace velmora::gui {

const std::string& Window::name() const { return d_->desc.name; }
WindowKind Window::kind() const { return d_->desc.kind; }

Control* Window::control(const std::string& name) const {
  ControlImpl* c = d_->find(name);
  return c ? c->handle.get() : nullptr;
}

std::vector<std::string> Window::controlNames() const {
  std::vector<std::string> r;
  for (auto& c : d_->controls) r.push_back(c->desc.name);
  return r;
}

// The record is in the window's list before buildControl makes its widget; the returned reference
// lives as long as that record.
Control& Window::add(const ControlDesc& desc) {
  auto c = std::make_unique<ControlImpl>();
  c->desc = desc;
  c->win = d_;
  c->handle = std::make_unique<Control>(c.get());
  ControlImpl* raw = c.get();
  d_->controls.push_back(std::move(c));
  buildControl(*raw);
  return *raw->handle;
}

// Only the first control with this name is removed. Its events are cleared so no handler fires
// afterwards, and its record is moved to `removed`, not destroyed, so pointers to it stay valid.
bool Window::remove(const std::string& name) {
  for (auto it = d_->controls.begin(); it != d_->controls.end(); ++it) {
    if ((*it)->desc.name != name) continue;
    ControlImpl& c = **it;
    // Takes the timer out of the running list that advanceAllTimers walks.
    if (c.desc.kind == Kind::Timer) timerStop(c);
    detachBrowse(c);
    if (c.widget) {
      c.widget->hide();
      // Deletion waits for the event loop, so a handler still running on this widget keeps it.
      c.widget->deleteLater();
      c.widget = nullptr;
    }
    c.desc.on = Events{};
    d_->removed.push_back(std::move(*it));
    d_->controls.erase(it);
    return true;
  }
  return false;
}

void Window::show() {
  if (!d_->widget) return;
  prepareModal(d_);
  d_->widget->show();
}

void Window::hide() {
  if (d_->widget) d_->widget->hide();
}

void Window::activate() {
  if (!d_->widget) return;
  prepareModal(d_);
  d_->widget->show();
  d_->widget->raise();
  // An embedded window is part of its parent's area, so it takes the focus instead of becoming the
  // active window.
  if (d_->embedded()) {
    d_->widget->setFocus(Qt::OtherFocusReason);
    return;
  }
  d_->widget->activateWindow();
  QApplication::setActiveWindow(d_->widget);
}

bool Window::isActive() const { return d_->widget && d_->widget->isActiveWindow(); }

void Window::center() {
  if (!d_->widget) return;
  QRect s = QGuiApplication::primaryScreen()->geometry();
  // Example: a 1920x1080 screen at 0,0 and a 400x300 window give move(760, 390).
  move(s.x() + (s.width() - width()) / 2, s.y() + (s.height() - height()) / 2);
}

void Window::move(int x, int y) {
  if (!d_->widget) return;
  if (d_->embedded()) d_->widget->move(d_->widget->parentWidget()->mapFromGlobal(QPoint(x, y)));
  else d_->widget->move(x, y);
}

void Window::resize(int w, int h) {
  if (!d_->widget) return;
  // A window that is not resizable gets a fixed size, so it cannot be dragged to another.
  if (d_->desc.resizable) d_->widget->resize(w, h);
  else d_->widget->setFixedSize(w, h);
  w = d_->widget->width();  // within the window's bounds
  h = d_->widget->height();
  int top = d_->menuBar ? d_->menuBar->sizeHint().height() : 0;
  if (d_->menuBar) d_->menuBar->setGeometry(0, 0, w, top);
  // Example: a height of 300 with a 22-pixel menu bar puts the client area at y 22, 278 pixels
  // high.
  d_->client->setGeometry(0, top, w, h - top);
}

int Window::x() const {
  if (!d_->widget) return 0;
  return d_->embedded() ? d_->widget->mapToGlobal(QPoint(0, 0)).x() : d_->widget->x();
}
int Window::y() const {
  if (!d_->widget) return 0;
  return d_->embedded() ? d_->widget->mapToGlobal(QPoint(0, 0)).y() : d_->widget->y();
}
int Window::width() const { return d_->widget ? d_->widget->width() : 0; }
int Window::height() const { return d_->widget ? d_->widget->height() : 0; }
void Window::setTitle(const std::string& t) {
  if (d_->widget) d_->widget->setWindowTitle(qs(t));
}
std::string Window::title() const { return d_->widget ? cp(d_->widget->windowTitle()) : ""; }

void Window::setBackColor(Color c) {
  if (!d_->widget) return;
  d_->back = c;
  QPalette p = d_->widget->palette();
  QColor q = qcolor(c);
  if (d_->embedded()) q.setAlphaF(float(d_->opacity));
  p.setColor(QPalette::Window, q);
  d_->widget->setPalette(p);
  d_->widget->setAutoFillBackground(true);
}

void Window::setFocus(const std::string& control) {
  if (ControlImpl* c = d_->find(control); c && c->innerFocus()) c->innerFocus()->setFocus(Qt::OtherFocusReason);
}

std::string Window::focusedControl() const {
  // Walks up from the focused widget, so focus on an inner part of a control still names that
  // control; an empty string means the focus is outside every control.
  QWidget* f = QApplication::focusWidget();
  for (auto& c : d_->controls)
    for (QWidget* w = f; w; w = w->parentWidget())
      if (w == c->widget) return c->desc.name;
  return "";
}

void Window::setCursor(Cursor c) {
  if (d_->widget) d_->widget->setCursor(QCursor(qcursor(c)));
}

void Window::startSystemMove() {
  if (!d_->widget) return;
  if (d_->embedded() && startMoveInside(d_->widget)) return;
  if (QWindow* h = d_->widget->windowHandle()) h->startSystemMove();
}

int Window::run() {
  // A released window, or one without a widget, returns its closeResult at once.
  if (d_->released || !d_->widget) return d_->desc.closeResult;
  prepareModal(d_);
  if (d_->desc.kind == WindowKind::Modal && !d_->embedded()) d_->widget->setWindowModality(Qt::ApplicationModal);
  WindowImpl* d = d_;
  d->result = d->desc.closeResult;
  QEventLoop loop;
  d->loop = &loop;
  d->running = true;
  activate();
  if (ModalObserver* o = modalObserver()) {
    std::optional<ModalAnswer> a = o->windowRuns(d->desc.name);
    QPointer<WindowWidget> guard = d->widget;
    // Runs once the loop has started. The guard catches a widget deleted meanwhile, and a window
    // still open after the action is closed with the answer's result, or with closeResult when
    // there is no answer.
    QTimer::singleShot(0, d->widget, [d, guard, a] {
      if (!guard || d->released) return;
      if (a && a->action) a->action(*d->handle);
      if (guard && !d->released) d->handle->close(a ? a->result : d->desc.closeResult);
    });
  }
  // Handlers that run during activation may already have released the window; the loop is then
  // skipped.
  if (!d->released) loop.exec();
  d->loop = nullptr;
  d->running = false;
  int result = d->result;
  if (!d->released) releaseRecord(d, true);
  buryLater();
  return result;
}

void Window::close(int result) {
  // The result is stored before the release ends the loop, so run() returns it.
  d_->result = result;
  releaseRecord(d_, true);
}

void Window::release() { releaseRecord(d_, true); }

QWidget* Window::widget() const { return d_->widget; }

}  // namespace velmora::gui
