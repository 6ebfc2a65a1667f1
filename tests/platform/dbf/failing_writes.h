// A disk that refuses one size of write: in a child process, every pwrite
// of exactly `bytes` bytes fails with EIO from then on (a seccomp filter,
// which can't be taken back, so never in the test process itself). A table
// gathers the fields of an appended record and writes the whole record at
// once, so a size equal to the record length fails that write alone.
// The same filter can instead kill the child at that write: a station that
// dies at one exact step of its work.
#pragma once
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace velmora::testing_support {

inline bool failWritesOfSize(uint32_t bytes, uint32_t action = SECCOMP_RET_ERRNO | EIO) {
#if defined(__x86_64__)
  constexpr uint32_t kArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
  constexpr uint32_t kArch = AUDIT_ARCH_AARCH64;
#endif
  sock_filter code[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kArch, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_pwrite64, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      // the count's low word (little-endian); table writes are far below 4 GiB
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[2])),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, bytes, 0, 1),
      BPF_STMT(BPF_RET | BPF_K, action),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  sock_fprog prog{static_cast<unsigned short>(sizeof code / sizeof code[0]), code};
  return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
         ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &prog) == 0;
}

// Runs `body` in a child process whose writes of `bytes` bytes fail; the
// child's exit code (body's result), 99 when the filter can't be set, -1
// when the child did not exit.
inline int withFailingWrites(uint32_t bytes, const std::function<int()>& body) {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(failWritesOfSize(bytes) ? body() : 99);
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// Runs `body` in a child process killed at its first write of `bytes`
// bytes. True when the child was killed there; false when body ended
// (its result in `code`) without such a write, or the filter failed (code 99).
inline bool killedAtWrite(uint32_t bytes, const std::function<int()>& body, int& code) {
  code = -1;
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(failWritesOfSize(bytes, SECCOMP_RET_KILL_PROCESS) ? body() : 99);
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return false;
  if (WIFEXITED(status)) code = WEXITSTATUS(status);
  return WIFSIGNALED(status);
}

}  // namespace velmora::testing_support
