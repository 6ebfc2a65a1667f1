// Drives windows without a person: presses, types and chooses by window and
// control name, answers windows run with a loop (modal boxes, forms, the file
// dialog) from a queue, and moves timers on by hand. While a driver exists,
// timers fire only through advance(), animations are off (a test may turn
// them on again with setAnimationsOff(false)), and a window run without a
// queued answer is closed at once and recorded as a fault, so a test never
// hangs waiting for a person. A pop-up menu pops up as for a person; an item
// chosen in it by name closes it, as a click does. The driver stands in for the
// person through the window layer's modal observer; it is built into the
// test-only library velmora_gui_testing, never into a program. An answer's
// action runs inside the loop of the window it answers, nested in the
// handler that opened that window, as a person's clicks would.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/gui/modal_observer.h"
#include "platform/gui/window.h"

namespace velmora::gui {

class TestDriver {
 public:
  TestDriver();
  ~TestDriver();  // closes pop-up menus, releases every window still open, ends the driver mode
  TestDriver(const TestDriver&) = delete;
  TestDriver& operator=(const TestDriver&) = delete;

  // Each returns false when the window or control is missing, hidden or
  // disabled (a person could not do it either). Acting on a control makes
  // its window active and moves the focus there, as a person's click does.
  bool press(const std::string& window, const std::string& control);     // click; focus moves there
  bool dblclick(const std::string& window, const std::string& control);
  bool type(const std::string& window, const std::string& control, const std::string& text);
  bool choose(const std::string& window, const std::string& control, int item);  // item/row/page from 1
  bool choose(const std::string& window, const std::string& control, const std::string& itemText);
  bool chooseMenu(const std::string& window, const std::string& item);  // menu bar, popup, context, drop-down
  // A combo box's list drops down and is closed with Escape, nothing chosen.
  bool openAndCloseList(const std::string& window, const std::string& control);
  bool focus(const std::string& window, const std::string& control);
  // A key press to the window's focused control, or to `control` (which is
  // then focused). Without a control the window is not activated, so the
  // key can be sent to a window that is not the active one.
  bool key(const std::string& window, int key, int modifiers = 0, const std::string& control = "");
  // A close asked by the desktop (the close box, the window manager's Alt+F4).
  bool closeByUser(const std::string& window);

  std::string read(const std::string& window, const std::string& control,
                   const std::string& property = "value") const;

  // Answers for the next windows run with a loop, in order: each names the
  // window it expects. The action runs while the window is open (it may
  // type and press, which may close the window with its own result); a
  // window still open afterwards is closed with `result`.
  void answer(const std::string& window, int result);
  void answer(const std::string& window, std::function<void(Window&)> action, int result = 0);
  // The next file dialog: a chosen file, or cancelled when none.
  void answerFile(std::optional<std::string> path);
  size_t pendingAnswers() const;

  // Timers: fire every running timer whose interval has passed, in time order.
  void advance(int ms);

  std::vector<std::string> windows() const { return openWindows(); }
  // Windows run without a matching answer (and answers found out of order).
  const std::vector<std::string>& faults() const;

 private:
  class Observer;
  std::unique_ptr<Observer> observer_;
  ModalObserver* previous_ = nullptr;
  bool animationsWereOff_ = false;
};

}  // namespace velmora::gui
