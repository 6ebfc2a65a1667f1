// Starting a built program as a process of its own, with extra environment
// and its standard output in a file, and waiting a bounded time (by the
// clock) for its end.
#pragma once
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "clock_wait.h"

namespace velmora::testutil {

// `outFd` >= 0 becomes the program's standard output.
inline pid_t startProgram(const std::string& program, const std::vector<std::string>& env, int outFd = -1) {
  pid_t pid = fork();
  if (pid == 0) {
    for (const std::string& e : env) putenv(strdup(e.c_str()));
    if (outFd >= 0) dup2(outFd, 1);
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

// The exit code, minus the signal that ended it, or -1000 when it had not
// ended within `seconds` (it is killed then).
inline int waitExit(pid_t pid, int seconds) {
  int st = 0;
  if (pollUntil([&] { return waitpid(pid, &st, WNOHANG) == pid; }, std::chrono::seconds(seconds)))
    return WIFEXITED(st) ? WEXITSTATUS(st) : -WTERMSIG(st);
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return -1000;
}

// Waits up to `seconds` until `path` exists; true when it does.
inline bool waitForPath(const std::string& path, int seconds) {
  return pollUntil([&] { return access(path.c_str(), F_OK) == 0; }, std::chrono::seconds(seconds));
}

// How many of `copies` still run after half a second; the rest are left as
// they are.
inline int stillRunning(const std::vector<pid_t>& copies) {
  usleep(500000);
  int running = 0, st = 0;
  for (pid_t p : copies) running += waitpid(p, &st, WNOHANG) == 0;
  return running;
}

// Ends each of `copies` and waits for it.
inline void endAll(const std::vector<pid_t>& copies) {
  for (pid_t p : copies) {
    kill(p, SIGTERM);
    waitExit(p, 30);
  }
}

// How many entries of `folder` have names starting with `prefix`.
inline int entriesStartingWith(const std::string& folder, const std::string& prefix) {
  int n = 0;
  for (const std::filesystem::directory_entry& e : std::filesystem::directory_iterator(folder))
    n += e.path().filename().string().rfind(prefix, 0) == 0;
  return n;
}

// The entries of `folder` whose names start with `prefix`, once there are
// `count` of them (waiting up to `seconds`); what there is then otherwise.
inline std::vector<std::string> waitForEntries(const std::string& folder, const std::string& prefix, int count,
                                               int seconds) {
  std::vector<std::string> found;
  pollUntil(
      [&] {
        found.clear();
        for (const std::filesystem::directory_entry& e : std::filesystem::directory_iterator(folder))
          if (e.path().filename().string().rfind(prefix, 0) == 0) found.push_back(e.path().string());
        return static_cast<int>(found.size()) == count;
      },
      std::chrono::seconds(seconds));
  return found;
}

}  // namespace velmora::testutil
