// The testing window under a real window manager: a close the desktop asks
// for during a run (the manager's close message, as its close button and its
// Alt+F4 send) shows the refusal and leaves the run and its rows as they
// were. The program makes its own desktop; it skips only without an X server.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <functional>
#include <sstream>

#include "desktop_engine_main.h"
#include "platform/gui/control_properties.h"
#include "platform/gui/test_driver.h"
#include "platform/text/literal.h"
#include "edition61/testing/ui/fixture.h"

using namespace velmora;
using namespace velmora::text::literals;

namespace {

using velmora::testing::desktop;

using velmora::testing::waitOnDesktop;

std::string S(std::string_view s) { return std::string(s); }

TEST(DesktopClose, ARunningTestRefusesItAndGoesOn) {
  if (!desktop->serverUp()) GTEST_SKIP() << "no X server to start";
  ASSERT_TRUE(desktop->managed()) << "no window manager on " << desktop->display();
  ASSERT_EQ(QGuiApplication::platformName(), QLatin1String("xcb"));
  ProgramFolder f;
  gui::TestDriver d;
  f.writeTest("T.vrd", sampleTest("Desk", {{1, 1, 1, "1", 'S', "A", "", ""}}));
  edition61::TestingWindow& w = openTester(f);
  w.win->activate();
  choose(d, "Smith", 1);
  ASSERT_TRUE(d.press(kWinTest, "Start"));
  ASSERT_TRUE(w.s.running);
  const unsigned long id = w.win->widget()->winId();
  std::ostringstream hexId;
  hexId << "0x" << std::hex << id;
  std::string clients;
  ASSERT_TRUE(waitOnDesktop(
      [&] {
        clients = desktop->output("xprop -root _NET_CLIENT_LIST");
        return clients.find(hexId.str() + ",") != std::string::npos ||
               clients.find(hexId.str() + "\n") != std::string::npos;
      },
      [&] { return "the manager's windows " + clients; }))
      << "the manager never took the testing window " << hexId.str();
  const auto rowsBefore = f.rows("test1");

  std::vector<std::string> said;
  d.answer("WinMsg", [&said](gui::Window& b) { said.push_back(gui::property(*b.control("lblMess"), "caption")); }, 2);
  std::ostringstream close;
  close << "wmctrl -i -c 0x" << std::hex << id;
  ASSERT_EQ(desktop->run(close.str()), 0);
  ASSERT_TRUE(waitOnDesktop([&] { return !said.empty(); })) << "the close never reached the window";
  EXPECT_EQ(said, std::vector<std::string>{S("Вы не закончили работу с тестом !"_w)});
  ASSERT_TRUE(gui::findWindow(kWinTest));
  EXPECT_TRUE(gui::findWindow(kWinTest)->widget()->isVisible());
  EXPECT_TRUE(w.s.running);
  EXPECT_EQ(f.rows("test1"), rowsBefore) << "the run's row changed";
  EXPECT_TRUE(d.faults().empty()) << d.faults().front();
}

}  // namespace
