// Named windows and controls on the toolkit underneath. Windows are defined
// from a WindowDesc, controls added from ControlDesc, and both are found
// again by name; handlers are closures. Qt stays behind this header.
//
// The windows by name, the released records waiting to be deleted and the
// running timers are one set per process: a process has one desktop. Every
// nested event loop re-enters the program: Window::run, every message box
// and form built on it, the file dialog, processEvents and the page view's
// waits. Inside one, any handler or timer may define, release or replace
// windows and controls, so a caller holds names across such a call, never a
// Window& or Control& it found before, and looks the record up again after.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/gui/application.h"
#include "platform/gui/types.h"

class QWidget;

namespace velmora::gui {

class Window;
struct ControlImpl;
struct WindowImpl;

class Control {
 public:
  const std::string& name() const;
  Kind kind() const;
  Window& window() const;

  std::string value() const;
  void setValue(const std::string& v);  // fires the change event like a user's change
  int number() const;                   // value as a whole number (item, row, page, check)
  void setNumber(int n);
  void setCaption(const std::string& c);
  // The caption as given (a check box's own text).
  std::string caption() const;
  // The text shown: a combo box's current or typed text, a list box's
  // current item; the value for other kinds.
  std::string text() const;
  void setEnabled(bool on);
  void setVisible(bool on);
  // Off: the control (with its parts) is not repainted, whatever changes,
  // until it is turned on again, when it is painted as it then is.
  void setRepaints(bool on);
  bool enabled() const;
  bool visible() const;
  void move(int x, int y);
  void resize(int width, int height);
  // Where the control was placed in its window and its size, as given (a
  // label fitted to its text: as fitted).
  int x() const;
  int y() const;
  int width() const;
  int height() const;
  void setFont(const Font& f);
  // The point size the control's text is drawn in.
  double fontSize() const;
  // A text box's cursor position (from 0).
  void setCaret(int position);
  void setColors(std::optional<Color> fore, std::optional<Color> back);
  void setItems(const std::vector<std::string>& items);
  std::vector<std::string> items() const;
  void addItem(const std::string& item);
  void setPicture(const std::string& picture);
  void setFocus();
  void setCursor(Cursor c);
  // Where the mouse pointer is, from the control's top left corner (for a
  // scrolling image, from the picture's top left corner).
  std::pair<int, int> cursorPos() const;
  void setContextMenu(std::vector<MenuItem> menu);
  void setMenuItemEnabled(const std::string& item, bool on);  // tool drop-downs too
  Events& events();

  // Grid rows.
  void setRows(const std::vector<std::vector<std::string>>& rows);
  void addRow(const std::vector<std::string>& row);
  std::string cell(int row, int column) const;
  void setCell(int row, int column, const std::string& text);
  void setRowColor(int row, Color fore);
  // A picture in a grid cell (beside its text; "" removes it).
  void setCellPicture(int row, int column, const std::string& picture);
  int rowCount() const;
  // Browse: asks the source again.
  void refresh();
  // Status bar part (from 1).
  void setStatusText(int part, const std::string& text);
  // Timer.
  void start();
  void stop();

  // Host: the slot's widget, and placing a widget of another layer in it (the
  // slot takes ownership and fills itself with it).
  QWidget* hostWidget() const;
  void placeInHost(QWidget* w);
  // The toolkit widget behind the control (other platform layers only).
  QWidget* widget() const;

  ControlImpl* impl() const { return d_; }
  explicit Control(ControlImpl* d) : d_(d) {}

 private:
  ControlImpl* d_;
};

class Window {
 public:
  const std::string& name() const;
  WindowKind kind() const;

  Control& add(const ControlDesc& desc);
  // Removes a control (its timer stops, its widget goes); false when there
  // is no control of that name. Handles to it must not be used afterwards.
  bool remove(const std::string& name);
  Control* control(const std::string& name) const;
  std::vector<std::string> controlNames() const;

  void show();
  void hide();
  void activate();           // show and bring to the front with the keyboard
  bool isActive() const;
  void center();
  void move(int x, int y);
  void resize(int width, int height);
  int x() const;
  int y() const;
  int width() const;
  int height() const;
  void setTitle(const std::string& t);
  std::string title() const;
  void setBackColor(Color c);
  void setFocus(const std::string& control);
  std::string focusedControl() const;
  void setCursor(Cursor c);
  // Lets the user drag the window with the mouse, as from its caption bar,
  // until the button is released (called while the button is down).
  void startSystemMove();

  // Shows the window and runs a nested loop until close(); returns the
  // result given to close() (closeResult when closed otherwise). A Modal
  // window blocks the others meanwhile. The window is released afterwards.
  int run();
  // Ends run() with the result, or releases a window that is not running.
  void close(int result = 0);
  // Releases at once (no result).
  void release();

  // A hot key is in force only while this window is active; the key it
  // takes never reaches the window's controls.
  void setHotKey(int key, int modifiers, Handler action);
  void removeHotKey(int key, int modifiers);

  void setMenuBar(std::vector<MenuItem> menu);
  void setMenuItemEnabled(const std::string& item, bool on);
  void setMenuItemChecked(const std::string& item, bool on);
  void popupMenu(std::vector<MenuItem> menu, int x, int y);  // window coordinates
  // A solid background for this window's menu bar and, when `menusToo`, for
  // the menus that drop down from it.
  void setMenuBarColor(Color c, bool menusToo);

  // Opacity 0..1; showing the window growing from its centre; ending run()
  // with a result at once while the window fades out over `ms` and goes.
  // With animations off (animations.h) both happen at once.
  void setOpacity(double o);
  double opacity() const;
  void animateShow(int ms);
  void closeFading(int result, int ms);

  QWidget* widget() const;
  WindowImpl* impl() const { return d_; }
  explicit Window(WindowImpl* d) : d_(d) {}

 private:
  WindowImpl* d_;
};

// Defines a window; a window of the same name still open is released first.
Window& defineWindow(const WindowDesc& desc);
Window* findWindow(const std::string& name);
Control* findControl(const std::string& window, const std::string& control);
bool isWindowDefined(const std::string& name);
std::vector<std::string> openWindows();  // in the order defined

// Timers fire only when advanced by hand (true), or by the clock.
void setManualTimers(bool manual);
bool manualTimers();

}  // namespace velmora::gui
