// A private desktop for tests of what a window manager does to windows: an X
// server on a display number it picks itself (-displayfd) and the window
// manager scripts/setup.sh installs, running on it. Only a missing X server
// lets a test skip: a missing window manager or close tool is a failure,
// since setup installs them.
#pragma once
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QThread>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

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
    // The manager is ready once it answers as the desktop's window manager.
    for (int i = 0; i < 200 && !managed_; ++i) {
      managed_ = run("wmctrl -m >/dev/null 2>&1") == 0;
      if (!managed_) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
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

// Lets the toolkit and the window manager work until `done` holds, at most
// a bound far above what they need; whether it came to hold.
inline bool waitOnDesktop(const std::function<bool()>& done) {
  for (int i = 0; i < 500; ++i) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (done()) return true;
    QThread::msleep(10);
  }
  return false;
}

}  // namespace velmora::testing
