#include <gtest/gtest.h>

#include <cerrno>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

#include "platform/sys/single_instance.h"
#include "platform/sys/work_folder.h"
#include "temp_folder.h"

using namespace velmora::sys;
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
  std::string old = getenv("XDG_RUNTIME_DIR") ? getenv("XDG_RUNTIME_DIR") : "";
  setenv("XDG_RUNTIME_DIR", (d.path() + "/").c_str(), 1);
  std::string p;
  const Status made = workFolder("VR5", p);
  if (old.empty()) unsetenv("XDG_RUNTIME_DIR"); else setenv("XDG_RUNTIME_DIR", old.c_str(), 1);
  ASSERT_TRUE(made);
  EXPECT_EQ(p, d / "VR5/");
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
        std::string work;
        const Status status = workFolder(workFolderLeaf(edition, program), work);
        said += status ? work.rfind("/tmp/", 0) == 0 ? "w" : "W" : "-";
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
