// A seam for a caller outside the window layer that stands in for the person
// at the screen. While an observer is set, every window run with a loop (and
// the file dialog, named "FileOpen") asks it for its answer instead of
// waiting for input. Nothing else changes: menus pop up and windows move as
// they do for a person. The program itself never sets one; a test's driver
// does.
#pragma once
#include <functional>
#include <optional>
#include <string>

namespace velmora::gui {

class Window;

struct ModalAnswer {
  int result = 0;                        // the window is closed with it unless the action closed it
  std::function<void(Window&)> action;   // runs once the window is open
  std::optional<std::string> file;       // the file dialog's choice
};

class ModalObserver {
 public:
  virtual ~ModalObserver() = default;
  // A window named `window` starts its loop. Its answer, or none: the window
  // is then closed at once with its close result.
  virtual std::optional<ModalAnswer> windowRuns(const std::string& window) = 0;
};

// Sets the observer (nullptr: windows wait for a person) and returns the one
// set before. The observer must outlive its time as the set one.
ModalObserver* setModalObserver(ModalObserver* observer);
ModalObserver* modalObserver();

}  // namespace velmora::gui
