// Runs a piece of a test in a child process with bounded time and memory, so
// a read that blocks forever or swallows memory fails the test instead of
// hanging it or the machine.
#pragma once
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace velmora::testutil {

// How the child ended.
struct ChildEnd {
  bool exited = false;  // by _exit, not by a signal (the time limit included)
  int code = -1;        // its exit code when it exited
  int signal = 0;       // the signal that ended it otherwise
};

// `body` returns the child's exit code. The child is killed after `seconds`
// and may take at most `memoryBytes` of address space.
inline ChildEnd runBounded(const std::function<int()>& body, unsigned seconds = 10,
                           rlim_t memoryBytes = rlim_t{2} << 30) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    rlimit mem{memoryBytes, memoryBytes};
    ::setrlimit(RLIMIT_AS, &mem);
    ::alarm(seconds);
    int code = 255;
    try {
      code = body();
    } catch (...) {
      // Never back into the test program: the child ends here whatever happens.
    }
    ::_exit(code);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ChildEnd end;
  end.exited = WIFEXITED(status);
  if (end.exited) end.code = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) end.signal = WTERMSIG(status);
  return end;
}

}  // namespace velmora::testutil
