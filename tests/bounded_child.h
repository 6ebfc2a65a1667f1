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

// AddressSanitizer reserves terabytes of address space for its shadow
// memory up front, so under it no address-space limit can be set: the
// child keeps only its time limit there.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSpaceLimited = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSpaceLimited = false;
#else
inline constexpr bool kAddressSpaceLimited = true;
#endif
#else
inline constexpr bool kAddressSpaceLimited = true;
#endif

// `body` returns the child's exit code. The child is killed after `seconds`
// and may take at most `memoryBytes` of address space (see above).
inline ChildEnd runBounded(const std::function<int()>& body, unsigned seconds = 10,
                           rlim_t memoryBytes = rlim_t{2} << 30) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (kAddressSpaceLimited) {
      rlimit mem{memoryBytes, memoryBytes};
      ::setrlimit(RLIMIT_AS, &mem);
    }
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
