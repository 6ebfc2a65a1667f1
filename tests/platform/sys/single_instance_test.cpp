#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/sys/single_instance.h"
#include "temp_folder.h"

using namespace velmora::sys;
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
