// What the program makes in a folder the stations' group shares is the
// group's to write too, whatever the user's mask; elsewhere the mask rules.
#include "platform/sys/shared_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <string>

#include "platform/sys/atomic_writer.h"
#include "platform/sys/file_lock.h"
#include "platform/sys/files.h"
#include "platform/sys/held_folder.h"
#include "temp_folder.h"

using namespace velmora::sys;
using velmora::testutil::TempFolder;

namespace {

mode_t modeOf(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

struct Maker {
  const char* what;
  std::function<void(const std::string& folder)> make;  // makes folder + "/new"
  mode_t shared, plain;                                  // the mode it gets in either folder
};

}  // namespace

TEST(SharedFolder, WhatTheProgramMakesThereIsTheGroupsToWrite) {
  const mode_t mask = ::umask(022);
  TempFolder d;
  ASSERT_TRUE(writeWholeFile(d / "source", "bytes"));
  ASSERT_EQ(::chmod((d / "source").c_str(), 0600), 0);
  const Maker makers[] = {
      {"a whole file", [](const std::string& f) { (void)writeWholeFile(f + "/new", "x"); }, 0664, 0644},
      {"a claimed name", [](const std::string& f) { (void)disk::claimNewFile(f + "/new"); }, 0664, 0644},
      {"a lock file", [](const std::string& f) { FileLock lock(f + "/new"); }, 0664, 0644},
      {"a copy", [&d](const std::string& f) { (void)copyFile(d / "source", f + "/new"); }, 0660, 0600},
      {"a folder", [](const std::string& f) { (void)makeFolder(f + "/new"); }, 02775, 0755},
      {"a media folder", [](const std::string& f) { (void)HeldFolder::open(f, "new", nullptr, nullptr, true); },
       02775, 0755},
  };
  for (const Maker& m : makers) {
    SCOPED_TRACE(m.what);
    for (const bool shared : {true, false}) {
      const std::string folder = d / (std::string(m.what) + (shared ? " shared" : " plain"));
      ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
      if (shared) {
        ASSERT_EQ(::chmod(folder.c_str(), 02775), 0);
      }
      EXPECT_EQ(HeldFolder::of(folder, nullptr).isShared(), shared);
      m.make(folder);
      // A folder made in a shared one carries the set-group-ID bit on by itself.
      EXPECT_EQ(modeOf(folder + "/new"), shared ? m.shared : m.plain) << (shared ? "shared" : "plain");
    }
  }
  // A file that is there keeps its mode when it is written again.
  const std::string kept = d / "a whole file shared/new";
  ASSERT_EQ(::chmod(kept.c_str(), 0640), 0);
  ASSERT_TRUE(writeWholeFile(kept, "y"));
  EXPECT_EQ(modeOf(kept), 0640u);
  ::umask(mask);
}
