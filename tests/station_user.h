// A station's user, as a test plays one: an ordinary uid with a primary group
// of its own and the stations' group beside it (and, for an author, the
// authors' group too), and the file mask most users have (022). The test runs as root and does a user's work in a child process
// that has given up root for that user's ids; what is then refused is
// refused as it would be to the user.
#pragma once
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace velmora::testutil {

struct StationUser {
  uid_t uid;
  gid_t stations;    // the stations' group, a supplementary group of the user
  gid_t authors = 0;  // the authors' group beside it, for an author; 0: none
};

inline bool runningAsRoot() { return ::geteuid() == 0; }

// Gives up root for `user`'s ids in a child process: the user's own group,
// the stations' group (and the authors' for an author) beside it. False
// when the ids could not all be taken.
inline bool becomeUser(const StationUser& user) {
  const gid_t own = static_cast<gid_t>(user.uid);
  const gid_t groups[] = {user.stations, user.authors};
  return ::setgroups(user.authors != 0 ? 2 : 1, groups) == 0 && ::setresgid(own, own, own) == 0 &&
         ::setresuid(user.uid, user.uid, user.uid) == 0;
}

// Runs `work` as `user` in a child process and returns what it reported: ""
// when everything went as the work expected, else what did not. A child that
// could not take the user's ids, or ended without a report, says so.
inline std::string runAsUser(const StationUser& user, const std::function<std::string()>& work) {
  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) return "no pipe";
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(pipeFds[0]);
    std::string report;
    if (!becomeUser(user)) {
      report = "cannot become uid " + std::to_string(user.uid);
    } else {
      ::umask(022);
      try {
        report = work();
      } catch (...) {
        report = "the work threw";
      }
    }
    if (report.empty()) report = "ok";
    for (std::size_t done = 0; done < report.size();) {
      const ssize_t n = ::write(pipeFds[1], report.data() + done, report.size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    ::_exit(0);  // never back into the test program
  }
  ::close(pipeFds[1]);
  std::string report;
  char buf[4096];
  for (ssize_t n; (n = ::read(pipeFds[0], buf, sizeof buf)) > 0;) report.append(buf, static_cast<std::size_t>(n));
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (report.empty()) return "the child ended without a report (status " + std::to_string(status) + ")";
  return report == "ok" ? "" : report;
}

}  // namespace velmora::testutil
