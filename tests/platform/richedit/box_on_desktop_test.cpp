// The box on a private X desktop, where the toolkit does what it does for an
// author: a selection dragged out with the mouse, through the toolkit's own
// drag, onto another window that takes it as a move; and the deleting keys
// only X desktops bind. The rows and cells keep their shape.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <string>

#include "desktop_session.h"
#include "platform/richedit/app.h"
#include "platform/richedit/box.h"
#include "platform/richedit/box_checks.h"
#include "platform/richedit/operations.h"
#include "platform/richedit/toolkit_keys.h"

using namespace velmora;
using namespace box_checks;
using richedit::RichEditBox;
using velmora::testing::DesktopSession;

namespace {

// Starts the toolkit on the desktop; false when there is none to start.
bool openDesktop(DesktopSession& desktop) {
  if (!desktop.serverUp()) return false;
  desktop.useForToolkit();
  ensureApp();
  EXPECT_EQ(QGuiApplication::platformName(), QLatin1String("xcb"));
  return QGuiApplication::platformName() == QLatin1String("xcb");
}

using velmora::testing::waitOnDesktop;

// Another window, as another program's would be, that takes what is
// dropped on it as a move.
class MoveTarget : public QWidget {
 public:
  MoveTarget() { setAcceptDrops(true); }
  QString dropped;

 protected:
  void dragEnterEvent(QDragEnterEvent* e) override { take(e); }
  void dragMoveEvent(QDragMoveEvent* e) override { take(e); }
  void dropEvent(QDropEvent* e) override {
    dropped = e->mimeData()->text();
    take(e);
  }

 private:
  static void take(QDropEvent* e) {
    e->setDropAction(Qt::MoveAction);
    e->accept();
  }
};

const std::string kRow = HEAD R2 "Alpha\\cell Beta\\cell\\row\\pard after\\par}";

TEST(BoxOnDesktop, ASelectionDraggedOutGoesAsTheBoxsCutTakesIt) {
  DesktopSession desktop;
  if (!desktop.serverUp()) GTEST_SKIP() << "no X server to start";
  ASSERT_TRUE(openDesktop(desktop));
  RichEditBox box;
  box.setGeometry(20, 20, 400, 300);
  box.loadRtf(kRow);
  MoveTarget target;
  target.setGeometry(500, 20, 300, 300);
  box.show();
  target.show();
  ASSERT_TRUE(waitOnDesktop([&] { return box.windowHandle()->isExposed() && target.windowHandle()->isExposed(); },
                            [&] {
                              return std::string("the box ") + (box.windowHandle()->isExposed() ? "" : "not ") +
                                     "shown, the target " + (target.windowHandle()->isExposed() ? "" : "not ") +
                                     "shown";
                            }));
  // "pha|Be": across the first cell's end.
  richedit::setSelRange(box, 2, 8);
  QTextCursor middle(box.document());
  middle.setPosition(4);
  const QPoint from = box.viewport()->mapToGlobal(box.cursorRect(middle).center() + QPoint(2, 0));
  const QPoint to = target.mapToGlobal(target.rect().center());
  const auto xy = [](QPoint p) { return std::to_string(p.x()) + " " + std::to_string(p.y()); };
  ASSERT_TRUE(waitOnDesktop([&] {
    return QGuiApplication::topLevelAt(from) == box.windowHandle() &&
           QGuiApplication::topLevelAt(to) == target.windowHandle();
  })) << "the windows do not show where they were put";
  // The mouse, as an author moves it, while the toolkit runs.
  ASSERT_EQ(desktop.run("xdotool mousemove " + xy(from) + " sleep 0.3 mousedown 1 sleep 0.3 mousemove " +
                        xy(from + QPoint(40, 10)) + " sleep 0.3 mousemove " + xy(to) + " sleep 0.3 mousemove " +
                        xy(to + QPoint(5, 5)) + " sleep 0.5 mouseup 1 &"),
            0);
  ASSERT_TRUE(waitOnDesktop([&] { return !target.dropped.isEmpty(); })) << "nothing was dropped";
  EXPECT_EQ(target.dropped.toStdString(), "pha\tBe");
  EXPECT_EQ(describe(tablesIn(*box.document())), describe(Cells{{"Al", "ta"}}));
  checkSaved(box, "dragged out");
  // One undo gives the selection back.
  richedit::undoRtf(box);
  EXPECT_EQ(describe(tablesIn(*box.document())), describe(Cells{{"Alpha", "Beta"}}));
}

// What a key takes, worked out before the toolkit's control gets it, is what
// the control takes, with the bindings of an X desktop.
TEST(BoxOnDesktop, AKeyTakesWhatTheToolkitTakesWithTheDesktopsBindings) {
  DesktopSession desktop;
  if (!desktop.serverUp()) GTEST_SKIP() << "no X server to start";
  ASSERT_TRUE(openDesktop(desktop));
  toolkit_keys::checkKeysTakeWhatTheToolkitTakes();
}

// The deleting keys an X desktop binds besides those of every desktop: a
// key at a caret takes nothing from another cell.
TEST(BoxOnDesktop, TheDeletingKeysOfAnXDesktopKeepTheRowsAndCells) {
  DesktopSession desktop;
  if (!desktop.serverUp()) GTEST_SKIP() << "no X server to start";
  ASSERT_TRUE(openDesktop(desktop));
  struct Case {
    const char* name;
    int at;  // the caret
    int key;
    Cells cells;
  };
  for (const Case& c : {Case{"ctrl+k in a cell (to the line's end)", 2, Qt::Key_K, {{"Al", "Beta"}}},
                        Case{"ctrl+k at a cell's end", 5, Qt::Key_K, {{"Alpha", "Beta"}}},
                        Case{"ctrl+k before a row's last character", 9, Qt::Key_K, {{"Alpha", "Bet"}}},
                        Case{"ctrl+d (delete) at a cell's end", 5, Qt::Key_D, {{"Alpha", "Beta"}}},
                        Case{"ctrl+u (the whole line) in a cell", 2, Qt::Key_U, {{"Alpha", "Beta"}}}}) {
    RichEditBox box;
    box.loadRtf(kRow);
    richedit::setSelRange(box, c.at, c.at);
    for (int i = 0; i < 3; ++i) press(box, c.key, QString(), Qt::ControlModifier);
    EXPECT_EQ(describe(tablesIn(*box.document())), describe(c.cells)) << c.name;
    checkSaved(box, c.name);
  }
}

}  // namespace
