#include <gtest/gtest.h>

#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include "platform/sys/work_folder.h"
#include "temp_folder.h"

using namespace velmora::sys;
using velmora::testutil::TempFolder;

TEST(WorkFolder, CreatedPrivateAndReused) {
  TempFolder d;
  auto p = privateFolder(d.path(), "VR6");
  ASSERT_TRUE(p);
  EXPECT_EQ(*p, d / "VR6/");
  struct stat st{};
  ASSERT_EQ(stat(p->c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(privateFolder(d.path(), "VR6"), p);
}

TEST(WorkFolder, RefusesWhatOthersCouldReach) {
  TempFolder d;
  mkdir((d / "elsewhere").c_str(), 0700);
  symlink((d / "elsewhere").c_str(), (d / "link").c_str());
  mkdir((d / "open").c_str(), 0700);
  chmod((d / "open").c_str(), 0755);
  close(creat((d / "file").c_str(), 0600));
  struct Case { const char* leaf; FolderCheck why; } cases[] = {
      {"link", FolderCheck::Link},
      {"open", FolderCheck::OpenToOthers},
      {"file", FolderCheck::NotFolder},
  };
  for (const Case& c : cases) {
    FolderCheck why = FolderCheck::Ok;
    EXPECT_FALSE(privateFolder(d.path(), c.leaf, &why)) << c.leaf;
    EXPECT_EQ(why, c.why) << c.leaf;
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
  FolderCheck why = FolderCheck::Ok;
  EXPECT_FALSE(privateFolder(d.path(), "VR6", &why));
  EXPECT_EQ(why, FolderCheck::ForeignOwner);
}

TEST(WorkFolder, UnderTheRuntimeFolder) {
  TempFolder d;
  std::string old = getenv("XDG_RUNTIME_DIR") ? getenv("XDG_RUNTIME_DIR") : "";
  setenv("XDG_RUNTIME_DIR", (d.path() + "/").c_str(), 1);
  auto p = workFolder("VR5");
  if (old.empty()) unsetenv("XDG_RUNTIME_DIR"); else setenv("XDG_RUNTIME_DIR", old.c_str(), 1);
  ASSERT_TRUE(p);
  EXPECT_EQ(*p, d / "VR5/");
}
