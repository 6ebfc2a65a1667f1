// What another user does to the names of a folder they may write into, as a
// test plays it: a child process that keeps changing what one name is while
// the program works on it, and the state of a file to see afterwards that
// nothing the name led to was changed.
#pragma once
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <ostream>
#include <string>

#include "station_user.h"

namespace velmora::testutil {

// A file's state as `lstat` and its bytes show it.
struct EntryState {
  bool exists = false;
  mode_t type = 0;  // S_IFMT bits
  mode_t mode = 0;  // permission bits
  uid_t owner = 0;
  std::string bytes;
  friend bool operator==(const EntryState&, const EntryState&) = default;
};

inline EntryState entryState(const std::string& path) {
  EntryState s;
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return s;
  s.exists = true;
  s.type = st.st_mode & S_IFMT;
  s.mode = st.st_mode & 07777;
  s.owner = st.st_uid;
  if (S_ISREG(st.st_mode)) {
    if (FILE* f = std::fopen(path.c_str(), "rbe")) {
      char buf[4096];
      for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) s.bytes.append(buf, n);
      std::fclose(f);
    }
  }
  return s;
}

inline std::string describe(const EntryState& s) {
  if (!s.exists) return "nothing";
  char mode[16];
  std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(s.mode));
  return std::string(S_ISLNK(s.type) ? "a link" : S_ISREG(s.type) ? "a file" : "an entry") + " of mode " + mode +
         " owned by " + std::to_string(s.owner) + " holding \"" + s.bytes + "\"";
}

// What a test failure shows of a state.
inline void PrintTo(const EntryState& s, std::ostream* os) { *os << describe(s); }

// How the name is changed.
enum class Swap {
  Exchange,           // exchanged with a link to the target by renameat2(RENAME_EXCHANGE)
  ExchangeWhenThere,  // the same, but only while the program has put a file at the name
  FlipLink,           // a link to the target and a regular file renamed over it in turn
};

// A child process (as `user`, else as the test) that keeps changing what
// `folder`/`name` is until stopped: now a regular file (its own, or the
// program's), now a symbolic link to `target`. Where the program replaced or
// removed the name meanwhile, it plants its entries again (but the file at
// the name for ExchangeWhenThere, which waits for the program's).
class NameSwapper {
 public:
  NameSwapper(const std::string& folder, const std::string& name, const std::string& target, Swap how,
              std::optional<StationUser> user = std::nullopt) {
    // Everything the child needs is made before the fork.
    const std::string link = "." + name + ".link", file = "." + name + ".file", swap = "." + name + ".swap";
    pid_ = ::fork();
    if (pid_ != 0) return;
    if (user && !becomeUser(*user)) ::_exit(3);
    const int dir = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) ::_exit(4);
    const auto plantLink = [&](const std::string& at) {
      ::unlinkat(dir, link.c_str(), 0);
      return ::symlinkat(target.c_str(), dir, link.c_str()) == 0 && ::renameat(dir, link.c_str(), dir, at.c_str()) == 0;
    };
    const auto plantFile = [&](const std::string& at) {
      ::unlinkat(dir, file.c_str(), 0);
      const int fd = ::openat(dir, file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
      if (fd < 0) return false;
      (void)!::write(fd, "planted", 7);
      ::close(fd);
      return ::renameat(dir, file.c_str(), dir, at.c_str()) == 0;
    };
    for (;;) {
      if (how == Swap::FlipLink) {
        plantLink(name);
        plantFile(name);
        continue;
      }
      // The link waits beside the name, so that each exchange puts it where
      // the program's file was (and the program's file beside it).
      struct stat st {};
      if (::fstatat(dir, swap.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(st.st_mode)) plantLink(swap);
      if (::renameat2(dir, name.c_str(), dir, swap.c_str(), RENAME_EXCHANGE) != 0 && errno == ENOENT &&
          how == Swap::Exchange && ::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        plantFile(name);
    }
  }
  ~NameSwapper() { (void)stop(); }
  NameSwapper(const NameSwapper&) = delete;
  NameSwapper& operator=(const NameSwapper&) = delete;

  // Stops the swapping: whether it was still at it (rather than ended by a failure).
  bool stop() {
    if (pid_ <= 0) return false;
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  }

 private:
  pid_t pid_ = -1;
};

}  // namespace velmora::testutil
