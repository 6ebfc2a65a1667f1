#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QCloseEvent>
#include <QResizeEvent>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QLabel>
#include <QPropertyAnimation>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <string>
#include <utility>

#include "platform/fonts/symbol_fonts.h"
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
// same holds for the observer slot below, the running timers (timers.cpp)
// and the button painter (owner_button.cpp).
std::vector<std::unique_ptr<WindowImpl>>& registry() {
  static std::vector<std::unique_ptr<WindowImpl>> r;
  return r;
}

// Released records wait here until the event loop is back, because the
// handler that released a window may still be running inside its record.
std::vector<std::unique_ptr<WindowImpl>>& graveyard() {
  static std::vector<std::unique_ptr<WindowImpl>> g;
  return g;
}

// The one observer standing in for the person at the screen, if any. Set
// only by a test's driver, from outside any event loop.
ModalObserver*& observerSlot() {
  static ModalObserver* o = nullptr;
  return o;
}

void buryLater() {
  static bool pending = false;
  if (pending) return;
  pending = true;
  QTimer::singleShot(0, qApp, [] {
    pending = false;
    auto& g = graveyard();
    // A record whose run() is still unwinding stays until it has returned.
    auto keep = std::stable_partition(g.begin(), g.end(), [](auto& r) { return r->running; });
    g.erase(keep, g.end());
  });
}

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

void releaseRecord(WindowImpl* d, bool deleteWidget) {
  if (d->released) return;
  d->released = true;
  if (d->widget) d->widget->rec = nullptr;
  for (auto& c : d->controls)
    if (c->desc.kind == Kind::Timer) timerStop(*c);
  if (d->loop) d->loop->exit(0);
  if (d->desc.onRelease) d->desc.onRelease();
  if (d->widget) {
    if (deleteWidget) {
      d->widget->hide();
      d->widget->deleteLater();
    }
  }
  auto& reg = registry();
  auto it = std::find_if(reg.begin(), reg.end(), [&](auto& p) { return p.get() == d; });
  if (it != reg.end()) {
    graveyard().push_back(std::move(*it));
    reg.erase(it);
    if (QCoreApplication::instance()) buryLater();
  }
}

}  // namespace

// ---- WindowWidget ----

WindowWidget::WindowWidget(WindowImpl* w) : rec(w) {}

// A window drawn inside another goes with it: its record is released then,
// so a loop running it ends.
WindowWidget::~WindowWidget() {
  if (rec && !rec->released) releaseRecord(rec, false);
}

void WindowWidget::moveEvent(QMoveEvent* e) {
  QWidget::moveEvent(e);
  if (rec && !rec->released && rec->desc.onMove) rec->desc.onMove();
}

void WindowWidget::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  if (e->type() == QEvent::ActivationChange && !isActiveWindow() && rec && !rec->released &&
      rec->desc.onDeactivate)
    runHandler(rec->desc.onDeactivate);
}

bool WindowImpl::embedded() const { return !desc.inside.empty() && widget && widget->parentWidget(); }

namespace {

// Dragging a window drawn inside another: by its body after startSystemMove,
// and by its edges when it is resizable.
class EmbeddedFrame : public QObject {
 public:
  explicit EmbeddedFrame(WindowWidget* w) : QObject(w), w_(w) {}
  void startMove() {
    mode_ = Move;
    grab_ = QCursor::pos() - w_->mapToGlobal(QPoint(0, 0));
    w_->grabMouse();
  }

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    constexpr int kEdge = 4;
    switch (e->type()) {
      case QEvent::MouseButtonPress: {
        auto* m = static_cast<QMouseEvent*>(e);
        if (m->button() != Qt::LeftButton || !w_->rec || !w_->rec->desc.resizable) return false;
        QPoint p = m->position().toPoint();
        edges_ = {p.x() < kEdge, p.y() < kEdge, p.x() >= w_->width() - kEdge, p.y() >= w_->height() - kEdge};
        if (!(edges_.left || edges_.top || edges_.right || edges_.bottom)) return false;
        mode_ = Size;
        start_ = w_->geometry();
        grab_ = m->globalPosition().toPoint();
        w_->grabMouse();
        return true;
      }
      case QEvent::MouseMove: {
        if (mode_ == None) return false;
        QPoint g = static_cast<QMouseEvent*>(e)->globalPosition().toPoint();
        if (mode_ == Move) {
          w_->move(w_->parentWidget()->mapFromGlobal(g - grab_));
        } else {
          QRect r = start_;
          QPoint d = g - grab_;
          if (edges_.left) r.setLeft(std::min(r.left() + d.x(), r.right()));
          if (edges_.top) r.setTop(std::min(r.top() + d.y(), r.bottom()));
          if (edges_.right) r.setRight(std::max(r.right() + d.x(), r.left()));
          if (edges_.bottom) r.setBottom(std::max(r.bottom() + d.y(), r.top()));
          w_->setGeometry(r);
        }
        return true;
      }
      case QEvent::MouseButtonRelease:
        if (mode_ == None) return false;
        mode_ = None;
        w_->releaseMouse();
        return true;
      default:
        return false;
    }
  }

 private:
  enum Mode { None, Move, Size } mode_ = None;
  struct {
    bool left, top, right, bottom;
  } edges_{};
  WindowWidget* w_;
  QPoint grab_;
  QRect start_;
};

EmbeddedFrame* frameOf(QWidget* w) { return w ? w->findChild<EmbeddedFrame*>(QString(), Qt::FindDirectChildrenOnly) : nullptr; }

}  // namespace

// A close asked by the desktop follows the window's closing rule; the
// window goes only by the record's release, never by the toolkit alone.
void WindowWidget::closeEvent(QCloseEvent* e) {
  if (!rec || rec->released) {
    e->accept();
    return;
  }
  switch (rec->desc.closeRule) {
    case CloseRule::Close:
      rec->result = rec->desc.closeResult;
      releaseRecord(rec, true);
      e->accept();
      return;
    case CloseRule::Ignore:
      e->ignore();
      return;
    case CloseRule::OwnRoad:
      e->ignore();
      runHandler(rec->desc.onCloseAsked);  // may release the window and with it this widget's record
      return;
  }
}

void WindowWidget::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  if (rec && !rec->initDone) {
    rec->initDone = true;
    if (rec->desc.onInit) rec->desc.onInit();
  }
}

void WindowWidget::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  if (!rec || rec->released) return;
  // A size the user gave by the frame reaches the controls' client area too.
  int top = rec->menuBar ? rec->menuBar->sizeHint().height() : 0;
  if (rec->client) rec->client->setGeometry(0, top, width(), height() - top);
  if (rec->desc.onSize) rec->desc.onSize();
}

WindowImpl* windowOf(QWidget* w) {
  // The nearest of our windows: a window drawn inside another is its own.
  for (QWidget* p = w; p; p = p->isWindow() ? nullptr : p->parentWidget())
    if (auto* ww = dynamic_cast<WindowWidget*>(p)) return ww->rec;
  return nullptr;
}

ControlImpl* WindowImpl::find(const std::string& name) const {
  for (auto& c : controls)
    if (c->desc.name == name) return c.get();
  return nullptr;
}

QWidget* WindowImpl::parentFor(const ControlDesc& d) const {
  if (!d.parentControl.empty()) {
    if (ControlImpl* tabs = find(d.parentControl); tabs && tabs->desc.kind == Kind::Tabs) {
      if (d.page >= 1 && d.page <= int(tabs->pages.size()) && tabs->pages[d.page - 1])
        return tabs->pages[d.page - 1];
    }
    // A scrolling image holds its picture on one page.
    if (ControlImpl* image = find(d.parentControl);
        image && image->desc.kind == Kind::Image && !image->pages.empty() && image->pages[0])
      return image->pages[0];
  }
  return client;
}

// ---- application-wide ----

void ensureApplication() {
  if (QApplication::instance()) return;
  static int argc = 1;
  static char name[] = "velmora";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
}

static void installHotKeyFilter() {
  static HotKeyFilter* filter = nullptr;
  if (!filter) {
    filter = new HotKeyFilter;
    qApp->installEventFilter(filter);
  }
}

Window& defineWindow(const WindowDesc& desc) {
  ensureApplication();
  installHotKeyFilter();
  fonts::installSymbolFaces();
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
    w->installEventFilter(new EmbeddedFrame(w));
    w->setMouseTracking(true);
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

void processEvents() {
  if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void processEventsWithoutInput() {
  if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

int screenWidth() {
  ensureApplication();
  return QGuiApplication::primaryScreen()->geometry().width();
}

int screenHeight() {
  ensureApplication();
  return QGuiApplication::primaryScreen()->geometry().height();
}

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
  css += QStringLiteral("QMenu::icon{background:%1;}")
             .arg(QStringLiteral("qlineargradient(x1:0,y1:0,x2:1,y2:0,stop:0 %1,stop:1 %2)")
                      .arg(rgb(c.pictureFrom), rgb(c.pictureTo)));
  css += QStringLiteral("QMenu::separator{height:2px;border-top:1px solid %1;border-bottom:1px solid %2;}")
             .arg(rgb(c.separator1), rgb(c.separator2));
  // Only the menu rules are ours; other rules of the application stay.
  QString sheet = qApp->styleSheet();
  static const QString begin = QStringLiteral("/*menus*/"), end = QStringLiteral("/*end menus*/");
  int b = sheet.indexOf(begin), e = sheet.indexOf(end);
  if (b >= 0 && e > b) sheet.remove(b, e + end.size() - b);
  qApp->setStyleSheet(sheet + begin + css + end);
}

ModalObserver* setModalObserver(ModalObserver* observer) {
  return std::exchange(observerSlot(), observer);
}

ModalObserver* modalObserver() { return observerSlot(); }

std::string clipboardText() {
  ensureApplication();
  return cp(QGuiApplication::clipboard()->text());
}

void setClipboardText(const std::string& t) {
  ensureApplication();
  QGuiApplication::clipboard()->setText(qs(t));
}

bool clearClipboard() {
  ensureApplication();
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard) return false;
  clipboard->clear();
  // Another program may own the clipboard again at once, or the system may
  // not have let it go: only an empty clipboard counts as cleared.
  const QMimeData* data = clipboard->mimeData();
  return !data || data->formats().isEmpty();
}

std::optional<std::string> chooseOpenFile(const std::string& title, const std::string& folder,
                                          const std::string& filter) {
  ensureApplication();
  if (ModalObserver* o = modalObserver()) {
    std::optional<ModalAnswer> a = o->windowRuns("FileOpen");
    if (!a || a->result == 0 || !a->file) return std::nullopt;
    return a->file;
  }
  QString f = QFileDialog::getOpenFileName(QApplication::activeWindow(), qs(title), qs(folder), qs(filter));
  if (f.isEmpty()) return std::nullopt;
  return cp(f);
}

// ---- Window ----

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

bool Window::remove(const std::string& name) {
  for (auto it = d_->controls.begin(); it != d_->controls.end(); ++it) {
    if ((*it)->desc.name != name) continue;
    ControlImpl& c = **it;
    if (c.desc.kind == Kind::Timer) timerStop(c);
    if (c.widget) {
      c.widget->hide();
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
  move(s.x() + (s.width() - width()) / 2, s.y() + (s.height() - height()) / 2);
}

void Window::move(int x, int y) {
  if (!d_->widget) return;
  if (d_->embedded()) d_->widget->move(d_->widget->parentWidget()->mapFromGlobal(QPoint(x, y)));
  else d_->widget->move(x, y);
}

void Window::resize(int w, int h) {
  if (!d_->widget) return;
  if (d_->desc.resizable) d_->widget->resize(w, h);
  else d_->widget->setFixedSize(w, h);
  w = d_->widget->width();  // within the window's bounds
  h = d_->widget->height();
  int top = d_->menuBar ? d_->menuBar->sizeHint().height() : 0;
  if (d_->menuBar) d_->menuBar->setGeometry(0, 0, w, top);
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
  if (!d_->widget || modalObserver()) return;
  if (EmbeddedFrame* f = d_->embedded() ? frameOf(d_->widget) : nullptr) {
    f->startMove();
    return;
  }
  if (QWindow* h = d_->widget->windowHandle()) h->startSystemMove();
}

int Window::run() {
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
    QTimer::singleShot(0, d->widget, [d, guard, a] {
      if (!guard || d->released) return;
      if (a && a->action) a->action(*d->handle);
      if (guard && !d->released) d->handle->close(a ? a->result : d->desc.closeResult);
    });
  }
  if (!d->released) loop.exec();
  d->loop = nullptr;
  d->running = false;
  int result = d->result;
  if (!d->released) releaseRecord(d, true);
  buryLater();
  return result;
}

void Window::close(int result) {
  d_->result = result;
  releaseRecord(d_, true);
}

void Window::release() { releaseRecord(d_, true); }

void Window::setHotKey(int key, int modifiers, Handler action) {
  removeHotKey(key, modifiers);
  d_->hotKeys.push_back({key, modifiers, std::move(action)});
}

void Window::removeHotKey(int key, int modifiers) {
  auto& v = d_->hotKeys;
  v.erase(std::remove_if(v.begin(), v.end(), [&](const HotKey& h) { return h.key == key && h.modifiers == modifiers; }),
          v.end());
}

void Window::setMenuBar(std::vector<MenuItem> menu) {
  if (!d_->widget) return;
  if (!d_->menuBar) d_->menuBar = new QMenuBar(d_->widget);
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
  m->setAttribute(Qt::WA_DeleteOnClose);
  if (modalObserver()) return;  // the observer chooses its items by name
  m->popup(d_->client->mapToGlobal(QPoint(x, y)));
}

void Window::setOpacity(double o) {
  if (!d_->widget) return;
  if (d_->embedded()) {
    // Drawn as part of the window under it: the background is painted see-through.
    d_->opacity = std::clamp(o, 0.0, 1.0);
    setBackColor(d_->back);
  } else {
    d_->widget->setWindowOpacity(o);
  }
}

double Window::opacity() const {
  if (!d_->widget) return 1.0;
  return d_->embedded() ? d_->opacity : d_->widget->windowOpacity();
}

void Window::animateShow(int ms) {
  if (!d_->widget) return;
  if (modalObserver() || ms <= 0) {
    activate();
    return;
  }
  QWidget* w = d_->widget;
  QRect full = w->geometry();
  // A window of fixed size may shrink while it grows; its size is fixed again after.
  const QSize minSize = w->minimumSize(), maxSize = w->maximumSize();
  w->setMinimumSize(1, 1);
  w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  auto* anim = new QPropertyAnimation(w, "geometry", w);
  anim->setDuration(ms);
  anim->setStartValue(QRect(full.center(), QSize(1, 1)));
  anim->setEndValue(full);
  QObject::connect(anim, &QPropertyAnimation::finished, w, [w, minSize, maxSize, full] {
    w->setMinimumSize(minSize);
    w->setMaximumSize(maxSize);
    w->setGeometry(full);
  });
  w->setGeometry(QRect(full.center(), QSize(1, 1)));
  activate();
  anim->start(QAbstractAnimation::DeleteWhenStopped);
}

void Window::closeFading(int result, int ms) {
  QPointer<WindowWidget> w = d_->widget;
  d_->result = result;
  if (modalObserver() || ms <= 0 || !w || !w->isVisible()) {
    releaseRecord(d_, true);
    return;
  }
  // The window and its controls go at once; what fades is a picture of it,
  // so nothing painted during the fade reaches a released control.
  auto* ghost = new QLabel(nullptr, Qt::FramelessWindowHint | Qt::Tool | Qt::WindowStaysOnTopHint);
  ghost->setAttribute(Qt::WA_DeleteOnClose);
  ghost->setAttribute(Qt::WA_TransparentForMouseEvents);
  ghost->setPixmap(w->grab());
  ghost->setGeometry(w->geometry());
  ghost->setWindowOpacity(w->windowOpacity());
  ghost->show();
  releaseRecord(d_, true);
  auto* anim = new QPropertyAnimation(ghost, "windowOpacity", ghost);
  anim->setDuration(ms);
  anim->setStartValue(ghost->windowOpacity());
  anim->setEndValue(0.0);
  QObject::connect(anim, &QPropertyAnimation::finished, ghost, [ghost] { ghost->close(); });
  anim->start(QAbstractAnimation::DeleteWhenStopped);
}

QWidget* Window::widget() const { return d_->widget; }

}  // namespace velmora::gui
