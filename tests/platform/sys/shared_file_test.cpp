// Whole files a station's user may write but not replace: written in place
// under the whole-file lock that their readers take too.
#include "platform/sys/shared_file.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "file_bytes.h"
#include "platform/sys/files.h"
#include "station_user.h"
#include "temp_folder.h"

using velmora::sys::readSharedFile;
using velmora::sys::writeSharedFile;
using velmora::testutil::fileBytes;
using velmora::testutil::TempFolder;

namespace {

const velmora::testutil::StationUser kUser{4241, 4242};

struct FileState {
  ino_t inode = 0;
  mode_t mode = 0;
  uid_t owner = 0;
};

FileState stateOf(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return {};
  return {st.st_ino, st.st_mode & 07777, st.st_uid};
}

void put(const std::string& path, const std::string& bytes, mode_t mode) {
  ASSERT_TRUE(velmora::sys::disk::writeWholeFile(path, bytes));
  ASSERT_EQ(::chmod(path.c_str(), mode), 0);
}

// A folder whose files the worker may write but beside which it may make
// nothing: root's (mode `mode`) when the test runs as root and the worker is
// another user, else the worker's own without its write right.
struct Folder {
  TempFolder root;
  std::string top = root / "top";
  explicit Folder(mode_t mode = 0755) {
    ::chmod(root.path().c_str(), 0755);
    ::mkdir(top.c_str(), 0755);
    modeAfter = velmora::testutil::runningAsRoot() ? mode : 0555;
  }
  // Takes the write right away once the files are in.
  void close() { ::chmod(top.c_str(), modeAfter); }
  ~Folder() { ::chmod(top.c_str(), 0755); }
  // Runs `work` as the worker: "" when it went as it expected.
  std::string asWorker(const std::function<std::string()>& work) const {
    return velmora::testutil::runningAsRoot() ? velmora::testutil::runAsUser(kUser, work) : work();
  }
  mode_t modeAfter;
};

std::string expectStatus(const velmora::sys::Status& s, int error) {
  if (error == 0) return s.ok() ? "" : "failed: " + s.text + " errno " + std::to_string(s.error);
  if (s.ok()) return "written, though refused was expected";
  return s.error == error ? "" : "errno " + std::to_string(s.error) + " instead of " + std::to_string(error);
}

}  // namespace

TEST(SharedFile, ReplacedWholeWhereTheFolderAllowsItAndTheModeKept) {
  TempFolder d;
  const std::string f = d / "Velmora.ini";
  put(f, "the old line, longer", 0640);
  const FileState before = stateOf(f);
  ASSERT_TRUE(writeSharedFile(f, "new line"));
  EXPECT_EQ(fileBytes(f), "new line");
  EXPECT_NE(stateOf(f).inode, before.inode) << "not replaced whole";
  EXPECT_EQ(stateOf(f).mode, 0640u);
}

// The folder is the administrator's, or sticky (where a user may make files
// but not replace another user's): the file is written in place, shorter or
// longer than before, and keeps its inode, mode and owner.
TEST(SharedFile, WrittenInPlaceWhereTheFolderRefusesTheReplace) {
  for (const mode_t folderMode : {0755, 01777}) {
    SCOPED_TRACE(folderMode == 0755 ? "the administrator's folder" : "a sticky folder");
    if (folderMode == 01777 && !velmora::testutil::runningAsRoot()) continue;  // needs a second user
    Folder d(folderMode);
    const std::string f = d.top + "/projectlog.txt";
    put(f, "an earlier build's log, longer than this one", 0666);
    d.close();
    const FileState before = stateOf(f);
    for (const std::string& bytes : {std::string("this build's log"), std::string(100000, 'x'), std::string()}) {
      EXPECT_EQ(d.asWorker([&] { return expectStatus(writeSharedFile(f, bytes, false), 0); }), "");
      EXPECT_EQ(fileBytes(f), bytes);
      const FileState after = stateOf(f);
      EXPECT_EQ(after.inode, before.inode);
      EXPECT_EQ(after.mode, 0666u);
      EXPECT_EQ(after.owner, before.owner);
    }
  }
}

TEST(SharedFile, NoFileToWriteInPlaceOrNoRightToWriteItIsRefused) {
  Folder d;
  const std::string kept = d.top + "/kept";
  put(kept, "kept", 0444);
  d.close();
  EXPECT_EQ(d.asWorker([&] { return expectStatus(writeSharedFile(d.top + "/missing", "x"), EACCES); }), "");
  EXPECT_EQ(d.asWorker([&] { return expectStatus(writeSharedFile(kept, "x"), EACCES); }), "");
  EXPECT_EQ(fileBytes(kept), "kept");
  EXPECT_FALSE(velmora::sys::disk::plainFileExists(d.top + "/missing"));
}

// A reader waits while a writer holds the file, and a writer while a reader
// does, so neither meets half a file.
TEST(SharedFile, ReadersAndInPlaceWritersTakeTurnsThroughTheLock) {
  Folder d;
  const std::string f = d.top + "/Velmora.ini";
  put(f, "old", 0666);
  d.close();
  for (const short held : {F_WRLCK, F_RDLCK}) {
    SCOPED_TRACE(held == F_WRLCK ? "a writer holds it" : "a reader holds it");
    // Another process holds the lock for a moment: none of this process's
    // descriptors, which a worker forked meanwhile would keep, holds it.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    if (holder == 0) {
      const int fd = ::open(f.c_str(), held == F_WRLCK ? O_RDWR : O_RDONLY);
      struct flock fl {};
      fl.l_type = held;
      fl.l_whence = SEEK_SET;
      const char taken = fd >= 0 && ::fcntl(fd, F_OFD_SETLK, &fl) == 0 ? '1' : '0';
      (void)!::write(ready[1], &taken, 1);
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      ::_exit(0);
    }
    ::close(ready[1]);
    char taken = 0;
    ASSERT_EQ(::read(ready[0], &taken, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(taken, '1');
    const auto start = std::chrono::steady_clock::now();
    if (held == F_WRLCK) {
      std::string read;
      EXPECT_TRUE(readSharedFile(f, 100, read));
      EXPECT_EQ(read, "old");
    } else {
      EXPECT_EQ(d.asWorker([&] { return expectStatus(writeSharedFile(f, "new"), 0); }), "");
      EXPECT_EQ(fileBytes(f), "new");
    }
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200)) << "did not wait";
    ::waitpid(holder, nullptr, 0);
  }
}
