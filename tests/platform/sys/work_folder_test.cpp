#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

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
