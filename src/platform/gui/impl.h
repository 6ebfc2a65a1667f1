// Inside of the gui layer: the records behind Window and Control handles.
#pragma once
#include <QAbstractTableModel>
#include <QColor>
#include <QEventLoop>
#include <QPixmap>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gui/modal_observer.h"
#include "platform/gui/types.h"
#include "platform/gui/window.h"

class QAction;
class QMenu;
class QMenuBar;

namespace velmora::gui {

// Runs a handler from a copy, so the handler may release the window (and
// with it the record holding the original) while it runs.
inline void runHandler(const Handler& h) {
  if (Handler copy = h) copy();
}

struct ControlImpl {
  ControlDesc desc;
  // Context of every connection and the event filter of the control: it
  // goes with the record, so a widget outliving its record calls nothing.
  std::unique_ptr<QObject> guard;
  WindowImpl* win = nullptr;
  QPointer<QWidget> widget;          // the control itself (none for a timer)
  std::unique_ptr<Control> handle;
  // Timer state.
  bool timerOn = false;
  int elapsed = 0;                   // manual mode: ms since the last firing
  QPointer<QTimer> qtimer;
  // Menus attached to the control (context menu, tool drop-downs).
  std::vector<MenuItem> contextMenu;
  QPointer<QMenu> contextMenuWidget;  // built when set, so its items can be chosen by name
  std::map<std::string, QPointer<QAction>> actions;
  QPointer<QAbstractTableModel> browseModel;  // a browse's model, owned by its view
  std::vector<QPointer<QWidget>> pages;  // tab pages; the picture of a scrolling image
  bool indexChangeReported = false;  // combo box: the change of position was just reported
  bool listClosePending = false;     // combo box: its list closed, the report is yet to run
  double fitFontSize = 0;            // shrinkToFit: the point size each fit of a caption starts from
  QWidget* innerFocus() const;       // the widget that takes keys and focus
};

// The toolkit's alignment of a text, centred vertically.
Qt::Alignment qalign(Align a);

struct HotKey {
  int key, modifiers;
  Handler action;
};

class WindowWidget;

struct WindowImpl {
  WindowDesc desc;
  QPointer<WindowWidget> widget;
  QPointer<QWidget> client;          // holds the controls, below a menu bar
  std::unique_ptr<Window> handle;
  std::vector<std::unique_ptr<ControlImpl>> controls;  // in the order added
  std::vector<std::unique_ptr<ControlImpl>> removed;   // kept until the window goes: events may still name them
  std::vector<HotKey> hotKeys;
  std::map<std::string, QPointer<QAction>> menuActions;
  QMenuBar* menuBar = nullptr;
  QEventLoop* loop = nullptr;        // while run() is in progress
  int result = 0;
  bool initDone = false;
  bool released = false;
  bool running = false;              // inside run()
  double opacity = 1.0;              // a window drawn inside another: its background's opacity
  Color back{240, 240, 240};
  bool embedded() const;

  ControlImpl* find(const std::string& name) const;
  QWidget* parentFor(const ControlDesc& d) const;
};

// The window widget: paints its background, routes closing to the record.
class WindowWidget : public QWidget {
 public:
  explicit WindowWidget(WindowImpl* w);
  ~WindowWidget() override;
  WindowImpl* rec;

 protected:
  void closeEvent(QCloseEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void moveEvent(QMoveEvent* e) override;
  void changeEvent(QEvent* e) override;
};

// Makes a modal window modal over the window it is opened from, before it
// first shows.
void prepareModal(WindowImpl* d);
// Takes a window out of the registry (its loop ends, its timers stop) into
// the graveyard, deleting its widget later when `deleteWidget`.
void releaseRecord(WindowImpl* d, bool deleteWidget);
// Deletes the graveyard's records once the event loop is back and their
// widgets are gone.
void buryLater();
// Window hot keys: the application's key filter, installed once.
void installHotKeyFilter();
// A window drawn inside another: dragged by its body after
// startMoveInside (false when it is not such a window) and by its edges
// when it is resizable.
void makeDraggableInside(WindowWidget* w);
bool startMoveInside(QWidget* w);

// Window record for a widget anywhere inside one of our windows.
WindowImpl* windowOf(QWidget* w);

QColor qcolor(Color c);
// The colour as a style sheet writes it: "rgb(r,g,b)".
QString cssColor(Color c);
Color fromQColor(const QColor& c);
QFont qfont(const Font& f, const QFont& base);
// wrapToWidth (text_wrap.h) in a font of the toolkit.
std::string wrapToWidth(std::string_view text, const QFont& font, int width);
QPixmap loadPicture(const std::string& name);
Qt::CursorShape qcursor(Cursor c);

// Builds the widget of a control; defined in control_factory.cpp.
void buildControl(ControlImpl& c);
// Runs a combo box's list-closed handler now when its closing is not yet
// reported (the report waiting in the event loop then does nothing).
void fireListClosed(ControlImpl* c);
// Menus: builds a QMenu from items, registering named actions in `actions`;
// defined in menus.cpp.
QMenu* buildMenu(const std::vector<MenuItem>& items, QWidget* parent,
                 std::map<std::string, QPointer<QAction>>& actions);
// Timers: defined in timers.cpp.
void timerStart(ControlImpl& c);
void timerStop(ControlImpl& c);
void advanceAllTimers(int ms);

}  // namespace velmora::gui
