// Windows under a real window manager on a private X server: a close asked
// by the desktop follows the window's closing rule, and a modal window
// opened from a modal one shows above it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QThread>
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

bool waitFor(const std::function<bool()>& done) { return velmora::testing::waitOnDesktop(done); }

std::string output(const DesktopSession& desktop, const std::string& command) {
  std::string r;
  if (FILE* p = popen(("DISPLAY=" + desktop.display() + " " + command).c_str(), "r")) {
    char buf[512];
    while (fgets(buf, sizeof buf, p)) r += buf;
    pclose(p);
  }
  return r;
}

// The windows the manager manages, bottom to top.
std::vector<unsigned long> stacking(const DesktopSession& desktop) {
  std::string s = output(desktop, "xprop -root -notype _NET_CLIENT_LIST_STACKING");
  std::vector<unsigned long> ids;
  for (size_t at = s.find("0x"); at != std::string::npos; at = s.find("0x", at + 2))
    ids.push_back(std::stoul(s.substr(at), nullptr, 16));
  return ids;
}

unsigned long xid(const std::string& window) { return findWindow(window)->widget()->winId(); }

bool managedByDesktop(const DesktopSession& desktop, const std::string& window) {
  const unsigned long id = xid(window);
  for (unsigned long s : stacking(desktop))
    if (s == id) return true;
  return false;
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
  ASSERT_TRUE(waitFor([&] {
    return managedByDesktop(desktop, "Refusing") && managedByDesktop(desktop, "Deaf") &&
           managedByDesktop(desktop, "Plain");
  }));

  askDesktopClose(desktop, "Refusing");
  ASSERT_TRUE(waitFor([&] { return asked == 1; })) << "the own closing never ran";
  EXPECT_TRUE(isWindowDefined("Refusing"));
  EXPECT_TRUE(findWindow("Refusing")->widget()->isVisible());

  // The close messages arrive in order: once the plain window is gone the
  // one asked of the deaf window before it has been handled.
  askDesktopClose(desktop, "Deaf");
  askDesktopClose(desktop, "Plain");
  ASSERT_TRUE(waitFor([] { return !isWindowDefined("Plain"); }));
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
  bool planShown = false;
  // As the question editor opens the plan: shown first, its loop run after.
  QTimer::singleShot(0, [&] {
    Window& plan = defineWindow({.name = "Plan", .kind = WindowKind::Modal, .width = 200, .height = 150,
                                 .caption = false});
    plan.center();
    plan.show();
    planShown = waitFor([&] { return managedByDesktop(desktop, "Plan") && managedByDesktop(desktop, "Editor"); });
    // What the manager does after mapping settles: the order holds still.
    std::vector<unsigned long> last;
    waitFor([&] {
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
