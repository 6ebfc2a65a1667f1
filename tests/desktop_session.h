// A private desktop for tests of what a window manager does to windows: an X
// server on a display number it picks itself (-displayfd) and the window
// manager scripts/setup.sh installs, running on it. Only a missing X server
// lets a test skip: a missing window manager or close tool is a failure,
// since setup installs them. Every wait on the desktop is bounded by the
// clock, far above what a loaded two-core machine needs.
#pragma once
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "toolkit_wait.h"

namespace velmora::testing {

class DesktopSession {
 public:
  DesktopSession() {
    if (std::system("command -v Xvfb >/dev/null") != 0) return;
    int fds[2];
    if (pipe(fds) != 0) return;
    server_ = fork();
    if (server_ == 0) {
      close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0", "1024x768x24",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) return;
    display_ = ":" + number;
    manager_ = fork();
    if (manager_ == 0) {
      setenv("DISPLAY", display_.c_str(), 1);
      execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
      _exit(127);
    }
    // The manager is ready once it answers as the desktop's window manager
    // (unless it ended, as one that cannot start does).
    bool ended = false;
    const auto settled = [&] {
      ended = waitpid(manager_, nullptr, WNOHANG) == manager_;
      return ended || run("wmctrl -m >/dev/null 2>&1") == 0;
    };
    managed_ = testutil::pollUntil(settled, testutil::kWaitBound, std::chrono::milliseconds(25)) && !ended;
    if (ended) manager_ = -1;
  }
  ~DesktopSession() {
    for (pid_t p : {manager_, server_})
      if (p > 0) {
        kill(p, SIGTERM);
        waitpid(p, nullptr, 0);
      }
  }
  DesktopSession(const DesktopSession&) = delete;
  DesktopSession& operator=(const DesktopSession&) = delete;

  bool serverUp() const { return !display_.empty(); }
  bool managed() const { return managed_; }
  const std::string& display() const { return display_; }
  // A shell command run against this desktop; its exit status.
  int run(const std::string& command) const {
    return std::system(("DISPLAY=" + display_ + " " + command).c_str());
  }
  // What a shell command run against this desktop prints.
  std::string output(const std::string& command) const {
    std::string r;
    if (FILE* p = popen(("DISPLAY=" + display_ + " " + command).c_str(), "r")) {
      char buf[512];
      while (fgets(buf, sizeof buf, p)) r += buf;
      pclose(p);
    }
    return r;
  }
  // Makes this desktop the one the toolkit opens (before any application object).
  void useForToolkit() const {
    setenv("DISPLAY", display_.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
  }

 private:
  std::string display_;
  pid_t server_ = -1, manager_ = -1;
  bool managed_ = false;
};

// Lets the toolkit and the window manager work until `done` holds or the
// clock's bound has passed; whether it came to hold. A failure says how
// long it waited and, when `seen` is given, what the condition last saw.
// A condition that asks the desktop should ask it once (one xprop): each
// turn's processes compete for the core with the desktop waited for.
inline ::testing::AssertionResult waitOnDesktop(const std::function<bool()>& done,
                                                const std::function<std::string()>& seen = {}) {
  const testutil::WaitClock::time_point start = testutil::WaitClock::now();
  if (testutil::toolkitUntil(done, testutil::kWaitBound, std::chrono::milliseconds(20)))
    return ::testing::AssertionSuccess();
  char waited[32];
  std::snprintf(waited, sizeof waited, "%.1f",
                std::chrono::duration<double>(testutil::WaitClock::now() - start).count());
  return ::testing::AssertionFailure() << "waited " << waited << " s on the desktop; "
                                       << (seen ? "last saw: " + seen() : std::string("the condition never held"));
}

}  // namespace velmora::testing
