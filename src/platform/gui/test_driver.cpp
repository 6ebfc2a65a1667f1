/*
 * Drives windows for tests as a person would. The constructor installs an Observer as the modal
 * observer, turns animations off and switches timers to manual; the destructor closes pop-ups,
 * releases open windows and restores all three. Windows that run a loop take the queued answers in
 * order, and each mismatch is recorded as a fault. Each action first finds a usable control
 * (enabled and visible in its window), focuses it, and then sends key events, clicks buttons or
 * calls the control's handlers directly. Each action returns false when its window, control or
 * item cannot be used.
 */
#include "platform/gui/test_driver.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <deque>

#include "platform/gui/animations.h"
#include "platform/gui/control_properties.h"
#include "platform/gui/impl.h"
#include "platform/gui/qtext.h"

namespace velmora::gui {
namespace {

// Null when the control is missing, has no widget, is disabled, or would not show within its
// window.
ControlImpl* usable(const std::string& window, const std::string& control) {
  Control* c = findControl(window, control);
  if (!c || !c->widget()) return nullptr;
  ControlImpl* d = c->impl();
  if (!d->widget->isEnabled() || !d->widget->isVisibleTo(d->win->widget)) return nullptr;
  return d;
}

// Press and release are delivered at once through sendEvent, without the event loop.
void sendKey(QWidget* target, int k, int mods, const QString& text) {
  auto m = Qt::KeyboardModifiers(mods);
  QKeyEvent press(QEvent::KeyPress, k, m, text);
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, k, m, text);
  QApplication::sendEvent(target, &release);
}

// In an editable combo box the keys go to its line edit, not to the box itself.
QWidget* keyTarget(ControlImpl* c) {
  QWidget* w = c->innerFocus();
  if (auto* cb = qobject_cast<QComboBox*>(w); cb && cb->lineEdit()) return cb->lineEdit();
  return w;
}

// Closes every pop-up menu open, the innermost first.
void closePopups() {
  // Stops after 16 closes, so a popup that stays active cannot keep the loop going.
  for (int open = 0; open < 16; ++open) {  // menus inside menus, never a loop without end
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return;
    menu->close();
  }
}

}  // namespace

// The driver's queue of answers, asked by the window layer for each window
// run with a loop.
class TestDriver::Observer : public ModalObserver {
 public:
  struct Queued {
    std::string window;  // the window the answer expects
    ModalAnswer answer;
  };
  std::deque<Queued> queue;
  std::vector<std::string> faults;

  std::optional<ModalAnswer> windowRuns(const std::string& window) override {
    if (queue.empty()) {
      faults.push_back("window " + window + " ran without an answer");
      return std::nullopt;
    }
    // On a mismatch the answer stays queued for its own window, and this window gets none, so it
    // is closed with its close result.
    if (queue.front().window != window) {
      faults.push_back("window " + window + " ran while an answer waits for " + queue.front().window);
      return std::nullopt;
    }
    ModalAnswer a = std::move(queue.front().answer);
    queue.pop_front();
    return a;
  }
};

TestDriver::TestDriver() : observer_(std::make_unique<Observer>()) {
  ensureApplication();
  // The observer set before is kept so the destructor can put it back.
  previous_ = setModalObserver(observer_.get());
  animationsWereOff_ = animationsOff();
  setAnimationsOff(true);
  setManualTimers(true);
}

TestDriver::~TestDriver() {
  closePopups();
  for (const std::string& w : openWindows())
    if (Window* win = findWindow(w)) win->release();
  // Lets the releases and closings be handled before the driver's observer and settings are
  // undone.
  processEvents();
  setModalObserver(previous_);
  setAnimationsOff(animationsWereOff_);
  setManualTimers(false);
}

bool TestDriver::focus(const std::string& window, const std::string& control) {
  ControlImpl* c = usable(window, control);
  if (!c) return false;
  c->win->handle->activate();
  c->handle->setFocus();
  return true;
}

bool TestDriver::press(const std::string& window, const std::string& control) {
  ControlImpl* c = usable(window, control);
  if (!c) return false;
  // Only focusable widgets are focused first.
  if (c->widget->focusPolicy() != Qt::NoFocus) focus(window, control);
  // A real button is clicked so its own signals run; any other control only has its click handler
  // called.
  if (auto* b = qobject_cast<QAbstractButton*>(c->widget.data())) {
    b->click();
  } else if (c->desc.on.click) {
    // The handler is copied first, so the call runs on its own copy even if the handler changes
    // the control's description.
    Handler h = c->desc.on.click;
    h();
  }
  return true;
}

bool TestDriver::dblclick(const std::string& window, const std::string& control) {
  ControlImpl* c = usable(window, control);
  if (!c) return false;
  focus(window, control);
  if (c->desc.on.dblclick) {
    Handler h = c->desc.on.dblclick;
    h();
  }
  return true;
}

bool TestDriver::type(const std::string& window, const std::string& control, const std::string& text) {
  ControlImpl* c = usable(window, control);
  if (!c) return false;
  focus(window, control);
  QWidget* target = keyTarget(c);
  for (QChar ch : qs(text)) {
    // The key code is the upper-case character and the text the character as typed: 'a' gives key
    // 0x41 with text "a", and a newline gives Return.
    int k = ch.toUpper().unicode();
    if (ch == '\n') k = key::Return;
    sendKey(target, k, 0, QString(ch));
  }
  return true;
}

bool TestDriver::choose(const std::string& window, const std::string& control, int item) {
  ControlImpl* c = usable(window, control);
  if (!c) return false;
  focus(window, control);
  // Items are counted from 1; radio groups and tabs count their described items, and other
  // controls count their rows.
  int count = c->desc.kind == Kind::RadioGroup || c->desc.kind == Kind::Tabs ? int(c->desc.items.size())
                                                                            : c->handle->rowCount();
  if (item < 1 || item > count) return false;
  if (auto* cb = qobject_cast<QComboBox*>(c->widget.data())) {
    // As a person chooses: the list drops down, the item is marked and
    // Enter takes it, so the same item chosen again counts as a choice too.
    c->indexChangeReported = false;
    cb->showPopup();
    QAbstractItemView* list = cb->view();
    list->setCurrentIndex(cb->model()->index(item - 1, cb->modelColumn(), cb->rootModelIndex()));
    sendKey(list, key::Return, 0, QStringLiteral("\r"));
    // Hidden here only if the Return left the list open.
    if (cb->view()->isVisible()) cb->hidePopup();
    fireListClosed(c);
    return true;
  }
  // Non-combo controls are set directly; only a radio group then gets its click handler.
  c->handle->setNumber(item);
  if (c->desc.kind == Kind::RadioGroup && c->desc.on.click) {
    Handler h = c->desc.on.click;
    h();
  }
  return true;
}

bool TestDriver::openAndCloseList(const std::string& window, const std::string& control) {
  ControlImpl* c = usable(window, control);
  if (!c) return false;
  auto* cb = qobject_cast<QComboBox*>(c->widget.data());
  if (!cb) return false;
  focus(window, control);
  cb->showPopup();
  sendKey(cb->view(), key::Escape, 0, QString());
  if (cb->view()->isVisible()) cb->hidePopup();
  fireListClosed(c);
  return true;
}

bool TestDriver::choose(const std::string& window, const std::string& control, const std::string& itemText) {
  ControlImpl* c = usable(window, control);
  if (!c) return false;
  std::vector<std::string> items = c->handle->items();
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i] == itemText) return choose(window, control, int(i) + 1);
  return false;
}

bool TestDriver::chooseMenu(const std::string& window, const std::string& item) {
  Window* w = findWindow(window);
  if (!w) return false;
  QPointer<QAction> a;
  // The window's own menus are searched first, then the controls in order; the first control
  // holding the name is used.
  if (auto it = w->impl()->menuActions.find(item); it != w->impl()->menuActions.end()) a = it->second;
  for (auto& c : w->impl()->controls)
    if (auto it = c->actions.find(item); !a && it != c->actions.end()) a = it->second;
  // A missing, deleted or disabled item cannot be chosen.
  if (!a || !a->isEnabled()) return false;
  a->trigger();
  // A click on an item closes the pop-up menu it was chosen in.
  closePopups();
  return true;
}

bool TestDriver::key(const std::string& window, int k, int modifiers, const std::string& control) {
  Window* w = findWindow(window);
  if (!w || !w->widget()) return false;
  QWidget* target = w->widget();
  if (!control.empty()) {
    ControlImpl* c = usable(window, control);
    if (!c) return false;
    focus(window, control);
    target = keyTarget(c);
  } else if (QWidget* f = QApplication::focusWidget(); f && f->window() == w->widget()) {
    target = f;
  }
  QString text;
  if (k >= 0x20 && k < 0x7F && !(modifiers & (key::Ctrl | key::Alt)))
    text = QString(QChar(k)).toLower();
  sendKey(target, k, modifiers, text);
  return true;
}

bool TestDriver::closeByUser(const std::string& window) {
  Window* w = findWindow(window);
  if (!w || !w->widget()) return false;
  // Closes the window through its own close event, as the title bar's button does.
  w->widget()->close();
  return true;
}

std::string TestDriver::read(const std::string& window, const std::string& control,
                             const std::string& property) const {
  Control* c = findControl(window, control);
  // An unknown control reads as an empty string.
  return c ? gui::property(*c, property) : "";
}

void TestDriver::answer(const std::string& window, int result) {
  observer_->queue.push_back({window, {result, nullptr, std::nullopt}});
}

void TestDriver::answer(const std::string& window, std::function<void(Window&)> action, int result) {
  observer_->queue.push_back({window, {result, std::move(action), std::nullopt}});
}

void TestDriver::answerFile(std::optional<std::string> path) {
  // The file dialog's answer is 1 when a path is given and 0 when none is.
  observer_->queue.push_back({"FileOpen", {path ? 1 : 0, nullptr, std::move(path)}});
}

size_t TestDriver::pendingAnswers() const { return observer_->queue.size(); }

// Timers run only when advanced here, since the constructor made them manual.
void TestDriver::advance(int ms) { advanceAllTimers(ms); }

const std::vector<std::string>& TestDriver::faults() const { return observer_->faults; }

}  // namespace velmora::gui
