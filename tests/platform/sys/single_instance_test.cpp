#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "platform/sys/single_instance.h"
#include "platform/sys/work_folder.h"
#include "scoped_env.h"
#include "station_user.h"
#include "temp_folder.h"

using namespace velmora::sys;
using velmora::testutil::ScopedEnv;
using velmora::testutil::TempFolder;

// A second process learns that the first holds the guard; another program
// path is not affected; after the first ends, a new start is the first again.
TEST(SingleInstance, SecondProcessLearnsItIsRunning) {
  TempFolder d;
  int toParent[2], toChild[2];
  ASSERT_EQ(pipe(toParent), 0);
  ASSERT_EQ(pipe(toChild), 0);
  pid_t pid = fork();
  if (pid == 0) {
    SingleInstance g("/opt/app/Velmora", d.path());
    char c = g.guarded() && !g.alreadyRunning() ? 'y' : 'n';
    write(toParent[1], &c, 1);
    read(toChild[0], &c, 1);  // hold the guard until told
    _exit(0);
  }
  char c = 0;
  ASSERT_EQ(read(toParent[0], &c, 1), 1);
  EXPECT_EQ(c, 'y');
  {
    SingleInstance second("/opt/app/Velmora", d.path());
    EXPECT_TRUE(second.alreadyRunning());
    SingleInstance other("/opt/other/Velmora", d.path());
    EXPECT_FALSE(other.alreadyRunning());
    EXPECT_TRUE(other.guarded());
  }
  write(toChild[1], "x", 1);
  int status = 0;
  waitpid(pid, &status, 0);
  SingleInstance again("/opt/app/Velmora", d.path());
  EXPECT_FALSE(again.alreadyRunning());
  EXPECT_TRUE(again.guarded());
}

TEST(SingleInstance, LockNameDependsOnThePath) {
  EXPECT_NE(instanceLockName("/a/Velmora"), instanceLockName("/b/Velmora"));
  EXPECT_EQ(instanceLockName("/a/Velmora"), instanceLockName("/a/Velmora"));
  EXPECT_EQ(instanceLockName("/a/Velmora").size(), std::string("velmora-0123456789abcdef.lock").size());
}

// The lock's folder: the runtime folder when it is the user's own private
// one; else "velmora-<uid>" in the temporary folder.
TEST(SingleInstance, TheRuntimeFolderOnlyWhenItIsPrivate) {
  TempFolder d;
  d.folder("tmp", 01777);
  const std::string shared = d / ("tmp/velmora-" + std::to_string(geteuid()));
  const struct Case {
    const char* runtime;
    mode_t mode;
    std::string folder;
  } cases[] = {
      {"private", 0700, d / "private"},
      {"readable", 0755, shared},
      {"open", 0777, shared},
  };
  for (const Case& c : cases) {
    ScopedEnv env;
    env.set("XDG_RUNTIME_DIR", d.folder(c.runtime, c.mode)).set("TMPDIR", d / "tmp").set("HOME", d.path());
    const SingleInstance guard("/opt/app/Velmora");
    EXPECT_TRUE(guard.guarded()) << c.runtime;
    EXPECT_EQ(guard.lockFile(), c.folder + "/" + instanceLockName("/opt/app/Velmora")) << c.runtime;
    EXPECT_EQ(guard.expectedFolder(), c.folder) << c.runtime;
  }
}

// Where something else has the temporary folder's lock folder, the lock goes
// to the user's home; when that thing is taken away again, a further start
// still meets the lock there, so a second copy never runs beside the first.
TEST(SingleInstance, APlantAtTheLockFolderMovesTheLockHomeAndNeverSplitsIt) {
  TempFolder d;
  d.folder("tmp", 01777);
  mkdir((d / "home").c_str(), 0700);
  mkdir((d / "elsewhere").c_str(), 0700);
  ScopedEnv env;
  env.set("XDG_RUNTIME_DIR", std::nullopt).set("TMPDIR", d / "tmp").set("HOME", d / "home");
  const std::string shared = d / ("tmp/velmora-" + std::to_string(geteuid()));
  ASSERT_EQ(symlink((d / "elsewhere").c_str(), shared.c_str()), 0);
  {
    const SingleInstance first("/opt/app/Velmora");
    ASSERT_TRUE(first.guarded());
    EXPECT_EQ(first.lockFile().rfind(d / "home/.cache/velmora/velmora-", 0), 0u) << first.lockFile();
    struct stat st {};
    ASSERT_EQ(stat((d / "home/.cache/velmora").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    EXPECT_TRUE(SingleInstance("/opt/app/Velmora").alreadyRunning());
    ASSERT_EQ(unlink(shared.c_str()), 0);  // the plant is taken away
    EXPECT_TRUE(SingleInstance("/opt/app/Velmora").alreadyRunning());
    EXPECT_FALSE(SingleInstance("/opt/other/Velmora").alreadyRunning());
  }
  EXPECT_TRUE(std::filesystem::is_empty(d / "elsewhere")) << "nothing is made where the link led";
  const SingleInstance again("/opt/app/Velmora");
  EXPECT_TRUE(again.guarded());
  EXPECT_FALSE(again.alreadyRunning());
  EXPECT_EQ(again.lockFile(), shared + "/" + instanceLockName("/opt/app/Velmora"));
}

// With no lock folder of the user's own anywhere (a plant in the temporary
// folder and no home), the guard says it holds nothing, never that another
// copy runs. Played by a user the password file does not know (as root),
// or by this user when it does not know him either.
TEST(SingleInstance, WithNoFolderOfTheUsersOwnTheGuardIsNotHeld) {
  const velmora::testutil::StationUser homeless{4317, 4317};
  const bool root = velmora::testutil::runningAsRoot();
  if (getpwuid(root ? homeless.uid : geteuid())) GTEST_SKIP() << "the user has a home in the password file";
  TempFolder d;
  chmod(d.path().c_str(), 0755);
  d.folder("tmp", 01777);
  const auto start = [&d] {
    ScopedEnv env;
    env.set("XDG_RUNTIME_DIR", std::nullopt).set("TMPDIR", d / "tmp").set("HOME", d / "no-home");
    const std::string shared = d / ("tmp/velmora-" + std::to_string(geteuid()));
    close(creat(shared.c_str(), 0600));
    const SingleInstance guard("/opt/app/Velmora");
    if (guard.guarded() || guard.alreadyRunning()) return std::string("a lock was taken, or found held");
    return guard.expectedFolder() == shared ? std::string() : "expected " + guard.expectedFolder();
  };
  EXPECT_EQ(root ? velmora::testutil::runAsUser(homeless, start) : start(), "");
}
