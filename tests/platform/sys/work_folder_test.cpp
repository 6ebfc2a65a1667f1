#include <gtest/gtest.h>

#include <cerrno>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "platform/sys/single_instance.h"
#include "platform/sys/work_folder.h"
#include "scoped_env.h"
#include "temp_folder.h"

using namespace velmora::sys;
using velmora::testutil::ScopedEnv;
using velmora::testutil::TempFolder;

TEST(WorkFolder, CreatedPrivateAndReused) {
  TempFolder d;
  std::string p;
  ASSERT_TRUE(privateFolder(d.path(), "VR6", p));
  EXPECT_EQ(p, d / "VR6/");
  struct stat st{};
  ASSERT_EQ(stat(p.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  std::string again;
  EXPECT_TRUE(privateFolder(d.path(), "VR6", again));
  EXPECT_EQ(again, p);
}

TEST(WorkFolder, RefusesWhatOthersCouldReach) {
  TempFolder d;
  mkdir((d / "elsewhere").c_str(), 0700);
  symlink((d / "elsewhere").c_str(), (d / "link").c_str());
  mkdir((d / "open").c_str(), 0700);
  chmod((d / "open").c_str(), 0755);
  close(creat((d / "file").c_str(), 0600));
  mkdir((d / "unwritable").c_str(), 0500);
  // What stands in the way, with its cause: refused for what others could
  // reach, the errno of the creation for a folder that cannot be made.
  const int refused = static_cast<int>(SysCode::Refused), failed = static_cast<int>(SysCode::Failed);
  struct Case {
    const char* leaf;
    int code;
    int error;
    const char* text;
  } cases[] = {
      {"link", refused, ELOOP, "the folder is a link"},
      {"open", refused, 0, "the folder is open to other users"},
      {"file", refused, ENOTDIR, "no folder"},
      {"unwritable", refused, 0, "the folder cannot be written by its owner"},
      {"none/VR6", failed, ENOENT, "the folder cannot be made"},
      {"file/VR6", failed, ENOTDIR, "the folder cannot be made"},
  };
  for (const Case& c : cases) {
    std::string folder = "before";
    const Status status = privateFolder(d.path(), c.leaf, folder);
    EXPECT_EQ(status.code, c.code) << c.leaf;
    EXPECT_EQ(status.error, c.error) << c.leaf;
    EXPECT_EQ(status.text, c.text) << c.leaf;
    EXPECT_EQ(folder, "") << c.leaf;
  }
  struct stat st{};
  ASSERT_EQ(stat((d / "open").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0755u) << "a refused folder is left as it was";
}

TEST(WorkFolder, RefusesAForeignOwner) {
  TempFolder d;
  mkdir((d / "VR6").c_str(), 0700);
  if (chown((d / "VR6").c_str(), 65534, 65534) != 0)
    GTEST_SKIP() << "cannot give a folder to another user without privileges";
  std::string folder;
  const Status status = privateFolder(d.path(), "VR6", folder);
  EXPECT_TRUE(status.is(SysCode::Refused));
  EXPECT_EQ(status.text, "the folder belongs to another user");
}

TEST(WorkFolder, UnderTheRuntimeFolder) {
  TempFolder d;
  ScopedEnv env;
  env.set("XDG_RUNTIME_DIR", d.path() + "/");
  const WorkFolder work("VR5");
  ASSERT_TRUE(work) << work.status().text;
  EXPECT_EQ(work.path(), d / "VR5/");
  EXPECT_FALSE(work.fresh());
}

// A folder may hold the user's private folders when it and every folder
// above it are root's or the user's and none lets others rename what it
// holds (a sticky folder does not).
TEST(WorkFolder, TrustedFolders) {
  TempFolder d;
  mkdir((d / "own").c_str(), 0700);
  d.folder("sticky", 01777);
  d.folder("open", 0777);
  mkdir((d / "open/inner").c_str(), 0700);
  d.folder("group", 0770);
  symlink((d / "own").c_str(), (d / "link").c_str());
  close(creat((d / "file").c_str(), 0600));
  const int refused = static_cast<int>(SysCode::Refused), failed = static_cast<int>(SysCode::Failed);
  const struct Case {
    const char* name;
    int code;
    const char* resolved;
  } cases[] = {
      {"own", 0, "own"},
      {"sticky", 0, "sticky"},
      {"link", 0, "own"},
      {"open", refused, ""},
      {"open/inner", refused, ""},
      {"group", refused, ""},
      {"file", refused, ""},
      {"missing", failed, ""},
  };
  for (const Case& c : cases) {
    std::string resolved = "before";
    EXPECT_EQ(checkTrustedFolder(d / c.name, resolved).code, c.code) << c.name;
    EXPECT_EQ(resolved, *c.resolved ? d / c.resolved : "") << c.name;
  }
  if (geteuid() == 0) {
    // Another user's folder, however closed.
    mkdir((d / "theirs").c_str(), 0700);
    ASSERT_EQ(chown((d / "theirs").c_str(), 4311, 4311), 0);
    std::string resolved;
    EXPECT_EQ(checkTrustedFolder(d / "theirs", resolved).code, refused);
  }
}

// A runtime or temporary folder the user cannot trust is passed over for
// the next one.
TEST(WorkFolder, AnUntrustedRuntimeFolderIsPassedOver) {
  TempFolder d;
  d.folder("open", 0777);
  mkdir((d / "tmp").c_str(), 0700);
  ScopedEnv env;
  env.set("XDG_RUNTIME_DIR", d / "open").set("TMPDIR", d / "tmp");
  const std::vector<std::string> bases = privateBases();
  EXPECT_EQ(bases, std::vector<std::string>{d / "tmp"});
  const WorkFolder work("VR6");
  ASSERT_TRUE(work);
  EXPECT_EQ(work.path(), d / "tmp/VR6/");
  EXPECT_FALSE(std::filesystem::exists(d / "open/VR6"));
}

// Where something else has the working folder's name, the program works in
// a fresh private folder beside it, removed when the program ends; the thing
// in the way is left as it was.
TEST(WorkFolder, ANameTakenByAnythingElseGivesAFreshPrivateFolder) {
  TempFolder d;
  mkdir((d / "elsewhere").c_str(), 0700);
  ScopedEnv env;
  env.set("XDG_RUNTIME_DIR", d.path());
  const struct Case {
    const char* what;
    std::function<void(const std::string&)> plant;
  } cases[] = {
      {"a folder open to all", [](const std::string& p) {
         mkdir(p.c_str(), 0777);
         chmod(p.c_str(), 0777);
       }},
      {"a folder of the user's open to others", [](const std::string& p) { mkdir(p.c_str(), 0755); }},
      {"a link to a folder", [&d](const std::string& p) { symlink((d / "elsewhere").c_str(), p.c_str()); }},
      {"a dangling link", [&d](const std::string& p) { symlink((d / "nothing").c_str(), p.c_str()); }},
      {"a file", [](const std::string& p) { close(creat(p.c_str(), 0600)); }},
  };
  for (const Case& c : cases) {
    const std::string planted = d / "VR6";
    c.plant(planted);
    struct stat before{};
    ASSERT_EQ(lstat(planted.c_str(), &before), 0) << c.what;
    std::string fresh;
    {
      const WorkFolder work("VR6");
      ASSERT_TRUE(work) << c.what << ": " << work.status().text;
      EXPECT_TRUE(work.fresh()) << c.what;
      fresh = work.path();
      EXPECT_EQ(fresh.rfind(d / "VR6-", 0), 0u) << c.what << ": " << fresh;
      EXPECT_EQ(fresh.size(), (d / "VR6-XXXXXX/").size()) << c.what;
      struct stat st{};
      ASSERT_EQ(lstat(fresh.c_str(), &st), 0) << c.what;
      EXPECT_TRUE(S_ISDIR(st.st_mode)) << c.what;
      EXPECT_EQ(st.st_mode & 07777, 0700u) << c.what;
      EXPECT_EQ(st.st_uid, geteuid()) << c.what;
      close(creat((fresh + "copy.vrd").c_str(), 0600));
      EXPECT_NE(WorkFolder("VR6").path(), fresh) << c.what << ": each run has its own";
    }
    EXPECT_FALSE(std::filesystem::exists(fresh)) << c.what << ": removed with what it held";
    struct stat after{};
    ASSERT_EQ(lstat(planted.c_str(), &after), 0) << c.what;
    EXPECT_EQ(after.st_ino, before.st_ino) << c.what;
    EXPECT_EQ(after.st_mode, before.st_mode) << c.what;
    std::error_code ec;
    std::filesystem::remove_all(planted, ec);
    ASSERT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(planted))) << c.what;
  }
  EXPECT_TRUE(std::filesystem::exists(d / "elsewhere"));
}

// A fresh folder left by a run that was killed is removed by the next run;
// one a running copy holds, and anything else of a like name, stay.
TEST(WorkFolder, FreshFoldersLeftByKilledRunsAreRemovedByTheNext) {
  TempFolder d;
  ScopedEnv env;
  env.set("XDG_RUNTIME_DIR", d.path());
  close(creat((d / "VR6").c_str(), 0600));  // the name is taken
  const WorkFolder running("VR6");
  ASSERT_TRUE(running.fresh());
  mkdir((d / "VR6-killed").c_str(), 0700);
  close(creat((d / "VR6-killed/copy.vrd").c_str(), 0600));
  mkdir((d / "VR6-shared").c_str(), 0755);  // not private: not the program's
  mkdir((d / "VR6-longer1").c_str(), 0700);
  mkdir((d / "VR5-killed").c_str(), 0700);
  symlink((d / "VR6-killed").c_str(), (d / "VR6-linked").c_str());
  {
    const WorkFolder next("VR6");
    ASSERT_TRUE(next.fresh());
  }
  EXPECT_FALSE(std::filesystem::exists(d / "VR6-killed"));
  for (const char* kept : {"VR6-shared", "VR6-longer1", "VR5-killed"})
    EXPECT_TRUE(std::filesystem::exists(d / kept)) << kept;
  EXPECT_TRUE(std::filesystem::is_symlink(d / "VR6-linked"));
  EXPECT_TRUE(std::filesystem::exists(running.path())) << "the running copy keeps its folder";
}

// Two users of one station start the same program file in sessions that set
// neither XDG_RUNTIME_DIR nor TMPDIR (a login by su): both run, each with a
// working folder and a lock of its own in the shared /tmp.
TEST(WorkFolder, TwoUsersWithoutARuntimeFolderEachStartTheProgram) {
  if (geteuid() != 0) GTEST_SKIP() << "two other users can be played only by root";
  const std::string program = "/opt/velmora-two-users-" + std::to_string(getpid()) + "/Velmora";
  const uid_t users[] = {4311, 4312};
  int ready[2], done[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(done), 0);
  std::vector<pid_t> starts;
  std::vector<std::string> made;
  for (uid_t uid : users) {
    for (const char* leaf : {"VR6", "VR5"})
      made.push_back("/tmp/" + std::string(leaf) + "-" + programKey(program).substr(0, 8) + "-" + std::to_string(uid));
    made.push_back("/tmp/velmora-" + std::to_string(uid));
    const pid_t pid = fork();
    if (pid == 0) {
      unsetenv("XDG_RUNTIME_DIR");
      unsetenv("TMPDIR");
      if (setgroups(0, nullptr) != 0 || setresgid(uid, uid, uid) != 0 || setresuid(uid, uid, uid) != 0) _exit(3);
      // Each edition's working folder, and the lock each program file takes.
      std::string said;
      for (const char* edition : {"VR6", "VR5"}) {
        const WorkFolder work(workFolderLeaf(edition, program));
        said += work ? work.path().rfind("/tmp/", 0) == 0 && !work.fresh() ? "w" : "W" : "-";
      }
      SingleInstance six(program), five(program + "5");
      for (const SingleInstance* s : {&six, &five}) said += s->guarded() && !s->alreadyRunning() ? "l" : "-";
      (void)!write(ready[1], said.c_str(), said.size());
      char c;
      (void)!read(done[0], &c, 1);  // both users' programs run at once
      _exit(0);
    }
    starts.push_back(pid);
    char said[5] = {};
    ASSERT_EQ(read(ready[0], said, 4), 4);
    EXPECT_STREQ(said, "wwll") << "user " << uid << ": w a working folder, l a lock";
  }
  for (std::size_t i = 0; i < starts.size(); ++i) (void)!write(done[1], "x", 1);
  for (pid_t pid : starts) waitpid(pid, nullptr, 0);
  for (const std::string& m : made) {
    std::error_code ec;
    std::filesystem::remove_all(m, ec);
  }
}
