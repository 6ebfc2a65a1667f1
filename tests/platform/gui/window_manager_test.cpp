// Windows under a real window manager on a private X server: a close asked
// by the desktop follows the window's closing rule, and a modal window
// opened from a modal one shows above it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "desktop_session.h"
#include "platform/gui/window.h"

namespace velmora::gui {
namespace {

using velmora::testing::DesktopSession;

// Starts the desktop and the toolkit on it; false (with the test skipped or
// failed) when there is none.
bool openDesktop(DesktopSession& desktop) {
  if (QCoreApplication::instance()) {
    ADD_FAILURE() << "an application object exists already";
    return false;
  }
  if (!desktop.serverUp()) return false;
  EXPECT_TRUE(desktop.managed()) << "no window manager on " << desktop.display();
  if (!desktop.managed()) return false;
  desktop.useForToolkit();
  ensureApplication();
  EXPECT_EQ(QGuiApplication::platformName(), QLatin1String("xcb"));
  return QGuiApplication::platformName() == QLatin1String("xcb");
}

using velmora::testing::waitOnDesktop;

// The windows the manager manages, bottom to top.
std::vector<unsigned long> stacking(const DesktopSession& desktop) {
  std::string s = desktop.output("xprop -root -notype _NET_CLIENT_LIST_STACKING");
  std::vector<unsigned long> ids;
  for (size_t at = s.find("0x"); at != std::string::npos; at = s.find("0x", at + 2))
    ids.push_back(std::stoul(s.substr(at), nullptr, 16));
  return ids;
}

unsigned long xid(const std::string& window) { return findWindow(window)->widget()->winId(); }

std::string hex(unsigned long id) {
  std::ostringstream s;
  s << "0x" << std::hex << id;
  return s.str();
}

bool managedByDesktop(const DesktopSession& desktop, const std::string& window) {
  const std::vector<unsigned long> ids = stacking(desktop);
  return std::find(ids.begin(), ids.end(), xid(window)) != ids.end();
}

// Waits until the manager manages all of `windows`, reading its list once a
// turn; a failure names the windows it managed last.
::testing::AssertionResult waitManaged(const DesktopSession& desktop, const std::vector<std::string>& windows) {
  std::vector<unsigned long> seen;
  return waitOnDesktop(
      [&] {
        seen = stacking(desktop);
        return std::all_of(windows.begin(), windows.end(), [&](const std::string& w) {
          return std::find(seen.begin(), seen.end(), xid(w)) != seen.end();
        });
      },
      [&] {
        std::string s = "the manager's windows, bottom to top:";
        for (unsigned long id : seen) s += " " + hex(id);
        s += "; wanted";
        for (const std::string& w : windows) s += " " + w + " " + hex(xid(w));
        return s;
      });
}

// The close the desktop asks for: the manager's close message to the window.
void askDesktopClose(const DesktopSession& desktop, const std::string& window) {
  std::ostringstream cmd;
  cmd << "wmctrl -i -c 0x" << std::hex << xid(window);
  ASSERT_EQ(desktop.run(cmd.str()), 0);
}

TEST(WindowManager, ADesktopCloseFollowsTheWindowsClosingRule) {
  DesktopSession desktop;
  if (!desktop.serverUp()) GTEST_SKIP() << "no X server to start";
  if (!openDesktop(desktop)) return;
  int asked = 0;
  defineWindow({.name = "Refusing", .x = 20, .y = 20, .title = "Refusing", .closeRule = CloseRule::OwnRoad,
                .onCloseAsked = [&asked] { ++asked; }});
  defineWindow({.name = "Deaf", .x = 440, .y = 20, .title = "Deaf", .caption = false,
                .closeRule = CloseRule::Ignore});
  defineWindow({.name = "Plain", .x = 20, .y = 360, .title = "Plain"});
  for (const char* name : {"Refusing", "Deaf", "Plain"}) findWindow(name)->show();
  ASSERT_TRUE(waitManaged(desktop, {"Refusing", "Deaf", "Plain"}));

  askDesktopClose(desktop, "Refusing");
  ASSERT_TRUE(waitOnDesktop([&] { return asked == 1; },
                            [&] { return "the own closing ran " + std::to_string(asked) + " times"; }));
  EXPECT_TRUE(isWindowDefined("Refusing"));
  EXPECT_TRUE(findWindow("Refusing")->widget()->isVisible());

  // The close messages arrive in order: once the plain window is gone the
  // one asked of the deaf window before it has been handled.
  askDesktopClose(desktop, "Deaf");
  askDesktopClose(desktop, "Plain");
  ASSERT_TRUE(waitOnDesktop([] { return !isWindowDefined("Plain"); }, [] { return std::string("Plain still open"); }));
  ASSERT_TRUE(isWindowDefined("Deaf"));
  EXPECT_TRUE(findWindow("Deaf")->widget()->isVisible());
  EXPECT_TRUE(managedByDesktop(desktop, "Deaf"));
  for (const std::string& name : openWindows()) findWindow(name)->release();
}

TEST(WindowManager, AModalWindowOpenedFromAModalOneShowsAboveIt) {
  DesktopSession desktop;
  if (!desktop.serverUp()) GTEST_SKIP() << "no X server to start";
  if (!openDesktop(desktop)) return;
  defineWindow({.name = "Editor", .kind = WindowKind::Modal, .x = 50, .y = 0, .width = 700, .height = 500,
                .title = "Editor"});
  std::vector<unsigned long> order;
  unsigned long planId = 0;
  ::testing::AssertionResult planShown = ::testing::AssertionFailure() << "the plan window was never opened";
  // As the question editor opens the plan: shown first, its loop run after.
  QTimer::singleShot(0, [&] {
    Window& plan = defineWindow({.name = "Plan", .kind = WindowKind::Modal, .width = 200, .height = 150,
                                 .caption = false});
    plan.center();
    plan.show();
    planShown = waitManaged(desktop, {"Plan", "Editor"});
    // What the manager does after mapping settles: the order holds still.
    std::vector<unsigned long> last;
    waitOnDesktop([&] {
      std::vector<unsigned long> now = stacking(desktop);
      bool still = now == last;
      last = now;
      return still;
    });
    order = last;
    planId = xid("Plan");
    findWindow("Plan")->release();
    findWindow("Editor")->close();
  });
  const unsigned long editorId = xid("Editor");
  findWindow("Editor")->run();
  ASSERT_TRUE(planShown);
  ASSERT_FALSE(order.empty());
  EXPECT_NE(std::find(order.begin(), order.end(), editorId), order.end());
  EXPECT_EQ(order.back(), planId) << "the plan window is not the top window (the editor is "
                                  << (order.back() == editorId ? "on top)" : "not on top either)");
}

}  // namespace
}  // namespace velmora::gui
