// Starting a built program as a process of its own, with extra environment
// and its standard output in a file, and waiting a bounded time for its end.
#pragma once
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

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
  for (int i = 0; i < seconds * 50; ++i) {
    int st = 0;
    if (waitpid(pid, &st, WNOHANG) == pid) return WIFEXITED(st) ? WEXITSTATUS(st) : -WTERMSIG(st);
    usleep(20000);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return -1000;
}

}  // namespace velmora::testutil
