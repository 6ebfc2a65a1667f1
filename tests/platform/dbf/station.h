// Another station in a child process: it runs `body`, tells the parent when
// it is ready (holding whatever it took), and waits for the parent's word
// before it exits.
#pragma once
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace velmora::testing_support {

class Station {
 public:
  // body returns the child's exit code; it calls ready() once it holds what
  // the test needs and then waits in ready() until release().
  explicit Station(const std::function<int(const std::function<void()>& ready)>& body) {
    // a child that ended before ready() must not take the parent down
    ::signal(SIGPIPE, SIG_IGN);
    if (::pipe(up_) != 0 || ::pipe(down_) != 0) std::abort();
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(up_[0]);
      ::close(down_[1]);
      auto ready = [this] {
        char c = 1;
        if (::write(up_[1], &c, 1) != 1) ::_exit(90);
        (void)!::read(down_[0], &c, 1);
      };
      ::_exit(body(ready));
    }
    ::close(up_[1]);
    ::close(down_[0]);
  }
  ~Station() {
    if (pid_ > 0 && !joined_) {
      ::kill(pid_, SIGKILL);
      join();
    }
    ::close(up_[0]);
    ::close(down_[1]);
  }
  // True when the child reached ready() (false when it ended first).
  bool waitReady() {
    char c;
    return ::read(up_[0], &c, 1) == 1;
  }
  void release() {
    char c = 1;
    (void)!::write(down_[1], &c, 1);
  }
  // The child's exit code (-signal when killed).
  int join() {
    release();
    int st = 0;
    ::waitpid(pid_, &st, 0);
    joined_ = true;
    return WIFEXITED(st) ? WEXITSTATUS(st) : -WTERMSIG(st);
  }
  pid_t pid() const { return pid_; }

 private:
  int up_[2]{-1, -1}, down_[2]{-1, -1};
  pid_t pid_ = -1;
  bool joined_ = false;
};

// A fresh folder removed at the end of the test.
struct TempFolder {
  std::filesystem::path path;
  TempFolder() {
    std::string t = (std::filesystem::temp_directory_path() / "velmora-dbf-XXXXXX").string();
    path = ::mkdtemp(t.data());
  }
  ~TempFolder() { std::filesystem::remove_all(path); }
  std::string file(const std::string& name) const { return (path / name).string(); }
};

}  // namespace velmora::testing_support
