#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <QGuiApplication>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <string>

#include "clock_wait.h"
#include "edition51/kit/system_helpers.h"
#include "platform/gui/clipboard.h"
#include "platform/gui/keyboard_layout.h"
#include "platform/gui/window.h"

using namespace velmora;
using namespace velmora::edition51::kit;

TEST(Clipboard, ClearedAndReported) {
  gui::ensureApplication();
  gui::setClipboardText("question 7");
  ASSERT_EQ(gui::clipboardText(), "question 7");
  EXPECT_TRUE(CLEARCLIPBOARD());
  EXPECT_EQ(gui::clipboardText(), "");
  EXPECT_TRUE(CLEARCLIPBOARD());  // an empty clipboard clears too
}

TEST(PictureService, AlwaysStarts) { EXPECT_TRUE(GPLUSINIT()); }

TEST(KeyboardLayout, OffscreenRecordsNoneAndLeavesItAlone) {
  gui::ensureApplication();
  ASSERT_NE(QGuiApplication::platformName(), QLatin1String("xcb"));
  EXPECT_EQ(GETKEYBLAYOUT(), -1);
  KEYBLAYOUTPREV(-1);  // nothing to bring back, nothing happens
  KEYBLAYOUTPREV(1);
  EXPECT_FALSE(gui::activateKeyboardLayout(1));
}

namespace {

// A private X server with two layouts; skipped where there is none to start.
class XServer {
 public:
  XServer() {
    if (std::system("command -v Xvfb >/dev/null && command -v setxkbmap >/dev/null") != 0) return;
    // A display number no server uses: this test must never change the
    // keymap of someone else's display. The server runs with -noreset, or it
    // would start afresh with its first keymap whenever its last client goes.
    int n = 400 + getpid() % 500;
    while (access(("/tmp/.X" + std::to_string(n) + "-lock").c_str(), F_OK) == 0 ||
           access(("/tmp/.X11-unix/X" + std::to_string(n)).c_str(), F_OK) == 0)
      ++n;
    display_ = ":" + std::to_string(n);
    pid_ = fork();
    if (pid_ == 0) {
      execlp("Xvfb", "Xvfb", display_.c_str(), "-noreset", "-nolisten", "tcp", "-screen", "0", "320x200x24",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    testutil::pollUntil(
        [&] {
          if (waitpid(pid_, nullptr, WNOHANG) != 0) {  // our server did not start
            pid_ = -1;
            return true;
          }
          up_ = std::system(("setxkbmap -display " + display_ + " -layout us,ru 2>/dev/null").c_str()) == 0;
          return up_;
        },
        testutil::kWaitBound, std::chrono::milliseconds(50));
  }
  ~XServer() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  bool up() const { return up_; }
  const std::string& display() const { return display_; }

 private:
  std::string display_;
  pid_t pid_ = -1;
  bool up_ = false;
};

}  // namespace

// Run before any application object exists: the layer then reads the
// display named by DISPLAY, as the program on X does.
TEST(KeyboardLayoutOnX, TheLayoutOfTheStartComesBackAfterTheUserSwitched) {
  if (QCoreApplication::instance()) GTEST_SKIP() << "an application object exists already";
  XServer x;
  if (!x.up()) GTEST_SKIP() << "no X server to start";
  setenv("DISPLAY", x.display().c_str(), 1);
  const int atStart = GETKEYBLAYOUT();
  EXPECT_EQ(atStart, 0);
  ASSERT_TRUE(gui::activateKeyboardLayout(1));  // the user switches to the second layout
  const std::optional<int> switched = gui::keyboardLayout();
  ASSERT_TRUE(switched.has_value());
  KEYBLAYOUTPREV(atStart);
  EXPECT_EQ(GETKEYBLAYOUT(), atStart);
  unsetenv("DISPLAY");
  // Some servers keep the keymap they started with (one layout): there the
  // second layout cannot be chosen, and the test shows only that nothing
  // breaks.
  if (*switched == atStart) GTEST_SKIP() << "the server kept a keymap of one layout";
  EXPECT_EQ(*switched, 1);
}
