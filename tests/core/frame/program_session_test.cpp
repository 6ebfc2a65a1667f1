// What a program takes before its first window, as two users of one station
// meet it: user B puts things at the names user A's programs will use in the
// temporary folder they share (A's working folders of both editions and A's
// lock folder), and A's programs still start, each with a working folder of
// A's own, and still keep A to one running copy of each program file. Runs
// as root (to become the two users); skipped otherwise.
#include "core/frame/program_session.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/sys/work_folder.h"
#include "platform/text/literal.h"
#include "station_user.h"

namespace fs = std::filesystem;
using namespace velmora;
using namespace velmora::text::literals;
using frame::ProgramSession;
using testutil::StationUser;

namespace {

constexpr gid_t kStations = 4350;
const StationUser kA{4351, kStations}, kB{4353, kStations};

// A folder for the two users: the temporary folder they share (root's,
// sticky, as /tmp is) and a home of each.
class TwoUsers : public ::testing::Test {
 protected:
  fs::path top;
  std::string tmp, programs[2];

  void SetUp() override {
    if (!testutil::runningAsRoot()) GTEST_SKIP() << "needs root to become two users";
    std::string t = (fs::temp_directory_path() / "program-session-XXXXXX").string();
    ASSERT_TRUE(::mkdtemp(t.data()));
    top = t;
    ::chmod(t.c_str(), 0755);
    tmp = (top / "tmp").string();
    ::mkdir(tmp.c_str(), 01777);
    ::chmod(tmp.c_str(), 01777);
    for (const StationUser& u : {kA, kB}) {
      const fs::path home = homeOf(u);
      ::mkdir(home.c_str(), 0700);
      ASSERT_EQ(::chown(home.c_str(), u.uid, u.uid), 0);
    }
    programs[0] = "/opt/velmora-" + std::to_string(::getpid()) + "/Velmora";
    programs[1] = "/opt/velmora-" + std::to_string(::getpid()) + "/Velmora5";
  }
  void TearDown() override {
    std::error_code ec;
    if (!top.empty()) fs::remove_all(top, ec);
  }

  fs::path homeOf(const StationUser& u) const { return top / ("home" + std::to_string(u.uid)); }

  // The names A's programs use in the shared temporary folder.
  std::vector<std::string> namesOfA() const {
    const std::string uid = std::to_string(kA.uid);
    return {tmp + "/VR6-" + sys::programKey(programs[0]).substr(0, 8) + "-" + uid,
            tmp + "/VR5-" + sys::programKey(programs[1]).substr(0, 8) + "-" + uid, tmp + "/velmora-" + uid};
  }

  // Runs `work` as `u` in the session a login by su gives: no runtime
  // folder, the shared temporary folder, the user's home (or `home`).
  std::string as(const StationUser& u, const std::function<std::string()>& work, std::string home = "") const {
    if (home.empty()) home = homeOf(u).string();
    return testutil::runAsUser(u, [&] {
      ::unsetenv("XDG_RUNTIME_DIR");
      ::setenv("TMPDIR", tmp.c_str(), 1);
      ::setenv("HOME", home.c_str(), 1);
      return work();
    });
  }
};

// What is wrong with the working folder `folder` of A's run: "" when it is
// A's own private folder, not a link, and not one of the names B took.
std::string checkOwnFolder(const std::string& folder, const std::vector<std::string>& taken) {
  std::string p = folder;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  for (const std::string& t : taken)
    if (p == t) return "the working folder is the one B put there: " + p;
  struct stat st {};
  if (::lstat(p.c_str(), &st) != 0) return "no working folder at " + p;
  if (!S_ISDIR(st.st_mode)) return "the working folder is no folder: " + p;
  if (st.st_uid != ::geteuid() || (st.st_mode & 07777) != 0700) return "the working folder is not private: " + p;
  const std::string probe = p + "/sh.html";
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
  if (fd < 0) return "nothing can be written in " + p;
  ::close(fd);
  return "";
}

// A's two programs start where B took both working folders' names: both run
// with working folders of A's own and a guard held, and a second start of
// each is refused as running. Once the runs end, the folders made for them
// are gone.
std::string startBothAndAgain(const std::string (&programs)[2], const std::vector<std::string>& taken) {
  std::vector<std::string> made;
  {
    const ProgramSession six("VR6", programs[0]), five("VR5", programs[1]);
    for (const ProgramSession* s : {&six, &five}) {
      if (s->start() != ProgramSession::Start::Run) return "a start did not run: " + s->message();
      if (!s->message().empty()) return "a start said: " + s->message();
      if (std::string wrong = checkOwnFolder(s->workFolder(), taken); !wrong.empty()) return wrong;
      for (const std::string& t : taken)
        if (s->guard().lockFile().rfind(t, 0) == 0) return "the lock is in B's " + t;
      made.push_back(s->workFolder());
    }
    for (const std::string& program : programs) {
      const ProgramSession again(program == programs[0] ? "VR6" : "VR5", program);
      if (again.start() != ProgramSession::Start::AlreadyRunning) return "a second start of " + program + " ran";
      if (again.message() != "Программа уже запущена"_s) return "a second start said " + again.message();
    }
  }
  // Both names were taken, so both folders were made for these runs alone.
  for (const std::string& m : made)
    if (fs::exists(m)) return "the folder made for the run is left: " + m;
  return "";
}

struct Plant {
  const char* what;
  // Puts B's thing at `name` (run as B).
  std::function<bool(const std::string& name, const std::string& tmp)> put;
};

const Plant kPlants[] = {
    {"a folder open to all",
     [](const std::string& n, const std::string&) {
       return ::mkdir(n.c_str(), 0777) == 0 && ::chmod(n.c_str(), 0777) == 0;
     }},
    {"a private folder of B's", [](const std::string& n, const std::string&) { return ::mkdir(n.c_str(), 0700) == 0; }},
    {"a link to a folder of B's open to all",
     [](const std::string& n, const std::string& tmp) {
       const std::string target = tmp + "/b-open";
       ::mkdir(target.c_str(), 0777);
       ::chmod(target.c_str(), 0777);
       return ::symlink(target.c_str(), n.c_str()) == 0;
     }},
    {"a dangling link",
     [](const std::string& n, const std::string&) { return ::symlink((n + "-nothing").c_str(), n.c_str()) == 0; }},
    {"a file of B's",
     [](const std::string& n, const std::string&) {
       const int fd = ::open(n.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
       return fd >= 0 && ::close(fd) == 0;
     }},
};

}  // namespace

TEST_F(TwoUsers, WhatAnotherUserPutsAtTheNamesNeitherStopsNorUnguardsAStart) {
  const std::vector<std::string> taken = namesOfA();
  for (const Plant& plant : kPlants) {
    ASSERT_EQ(as(kB,
                 [&] {
                   for (const std::string& name : taken)
                     if (!plant.put(name, tmp)) return "cannot put " + name;
                   return std::string();
                 }),
              "")
        << plant.what;
    // In B's folder open to all, B holds the lock file A's guard would
    // have used there, for as long as A starts.
    int ready[2], done[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(done), 0);
    std::thread holder([&] {
      (void)as(kB, [&] {
        const std::string lock = taken[2] + "/" + sys::instanceLockName(programs[0]);
        const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT, 0666);
        if (fd >= 0) ::flock(fd, LOCK_EX);
        (void)!::write(ready[1], "x", 1);
        char c;
        (void)!::read(done[0], &c, 1);
        return std::string();
      });
    });
    char c;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);

    EXPECT_EQ(as(kA, [&] { return startBothAndAgain(programs, taken); }), "") << plant.what;

    (void)!::write(done[1], "x", 1);
    holder.join();
    for (int fd : {ready[0], ready[1], done[0], done[1]}) ::close(fd);
    // B's things are left as B put them.
    for (const std::string& name : taken) {
      struct stat st {};
      EXPECT_EQ(::lstat(name.c_str(), &st), 0) << plant.what << ": " << name;
      EXPECT_EQ(st.st_uid, kB.uid) << plant.what << ": " << name;
    }
    for (const fs::directory_entry& e : fs::directory_iterator(tmp)) fs::remove_all(e.path());
  }
}

// B takes the thing away while A's first copy runs with its lock in A's
// home: A's next start still finds that copy running; once it ends, A
// starts again with the lock in the temporary folder.
TEST_F(TwoUsers, WhatAnotherUserTakesAwayAgainDoesNotLetASecondCopyRun) {
  const std::string lockFolder = namesOfA()[2];
  ASSERT_EQ(as(kB, [&] { return ::symlink("/nowhere", lockFolder.c_str()) == 0 ? "" : std::string("no link"); }), "");
  int ready[2], done[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(done), 0);
  std::string first;
  std::thread running([&] {
    first = as(kA, [&] {
      const ProgramSession session("VR6", programs[0]);
      const bool home = session.guard().lockFile().rfind(homeOf(kA).string(), 0) == 0;
      (void)!::write(ready[1], home ? "h" : "-", 1);
      char c;
      (void)!::read(done[0], &c, 1);
      return session.start() == ProgramSession::Start::Run ? "" : "the first copy did not run";
    });
  });
  char where = 0;
  ASSERT_EQ(::read(ready[0], &where, 1), 1);
  EXPECT_EQ(where, 'h') << "the first copy locks in A's home";
  EXPECT_EQ(as(kB, [&] { return ::unlink(lockFolder.c_str()) == 0 ? "" : std::string("not taken away"); }), "");
  EXPECT_EQ(as(kA,
               [&] {
                 const ProgramSession second("VR6", programs[0]);
                 return second.start() == ProgramSession::Start::AlreadyRunning ? "" : std::string("a second copy ran");
               }),
            "");
  (void)!::write(done[1], "x", 1);
  running.join();
  EXPECT_EQ(first, "");
  for (int fd : {ready[0], ready[1], done[0], done[1]}) ::close(fd);
  EXPECT_EQ(as(kA,
               [&] {
                 const ProgramSession again("VR6", programs[0]);
                 if (again.start() != ProgramSession::Start::Run) return std::string("no start after the first ended");
                 const std::string& lock = again.guard().lockFile();
                 return lock.rfind(lockFolder + "/", 0) == 0 ? "" : "locked at " + lock;
               }),
            "");
}

// A user without a home of his own, whose lock folder name B took, is the
// one left unguarded: the program runs and says so, naming that folder.
TEST_F(TwoUsers, WithoutAHomeTheStartRunsAndSaysItIsUnguarded) {
  if (::getpwuid(kA.uid)) GTEST_SKIP() << "the password file gives the user a home";
  const std::string lockFolder = namesOfA()[2];
  ASSERT_EQ(as(kB, [&] { return ::mkdir(lockFolder.c_str(), 0700) == 0 ? "" : std::string("no folder"); }), "");
  EXPECT_EQ(as(
                kA,
                [&] {
                  const ProgramSession session("VR6", programs[0]);
                  if (session.start() != ProgramSession::Start::Run) return std::string("the start did not run");
                  const std::string said = "Защита от повторного запуска недоступна: "_s + lockFolder;
                  return session.message() == said ? "" : "it said " + session.message();
                },
                (top / "no-home").string()),
            "");
}
