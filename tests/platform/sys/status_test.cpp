// The file services report how they failed: the cause and the errno of the
// system call that said no, so callers can tell a missing folder from an
// existing target or a link.
#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "platform/sys/atomic_writer.h"
#include "platform/sys/attributes.h"
#include "platform/sys/file_lock.h"
#include "platform/sys/files.h"
#include "platform/sys/launch.h"
#include "platform/sys/paths.h"
#include "platform/sys/held_folder.h"
#include "file_bytes.h"
#include "temp_folder.h"

using namespace velmora::sys;
using velmora::testutil::fileBytes;
using velmora::testutil::TempFolder;

namespace {

// A folder with a file "f" (content "x"), a folder "sub" and a link
// "link" to "f".
struct Scene {
  // Each case builds a Scene of its own, so files one case makes, such as "g" or "new", never
  // reach the next.
  TempFolder d;
  Scene() {
    EXPECT_TRUE(writeWholeFile(d / "f", "x"));
    std::filesystem::create_directory(d / "sub");
    // The link holds the absolute path of "f", so a read through it meets the one byte "x".
    std::filesystem::create_symlink(d / "f", d / "link");
  }
};

Status copyIntoHeldFolder(const Scene& s, const char* name, bool replace) {
  // The held folder is the scene's folder itself, so the name "f" meets the existing file and "g"
  // a free name.
  HeldFolder folder = HeldFolder::open(s.d.path(), "");
  const int source = ::open((s.d / "f").c_str(), O_RDONLY | O_CLOEXEC);
  Status status = folder.copyIn(source, name, replace);
  ::close(source);
  // The source descriptor stays with the caller and is closed here once copyIn has returned.
  return status;
}

// Reads a file of the scene; the bytes handed back must be empty on failure.
Status readBack(const Scene& s, const char* name, std::uint64_t most) {
  // Seeded with "before" so a failed read that leaves the buffer untouched is caught, not only one
  // that leaves partial bytes.
  std::string bytes = "before";
  Status status = readWholeFile(s.d / name, most, bytes);
  // Code -1 matches no case's code, so leftover bytes show as a wrong code while the errno is kept
  // for the message.
  if (!status && !bytes.empty()) return Status::failure(-1, "bytes left behind", status.error);
  if (status && bytes != "x") return Status::failure(-1, "read the wrong bytes");
  return status;
}

}  // namespace

TEST(FileStatus, EachOperationNamesItsCauseAndErrno) {
  struct Case {
    const char* what;
    std::function<Status(Scene&)> call;
    int code;   // 0 for success
    int error;  // the errno kept, 0 for none
  };
  // SysCode values are compared as int against status.code; success is 0.
  const int ok = 0, failed = static_cast<int>(SysCode::Failed), refused = static_cast<int>(SysCode::Refused);
  const int tooLarge = static_cast<int>(SysCode::TooLarge);
  // A limit of 0 refuses the one-byte "f" as TooLarge with no errno, while a limit of 1 admits it
  // through the link, so the limit is inclusive. makeFolder on an existing folder succeeds but on
  // a file reports EEXIST; setReadOnly and setHidden refuse a link with ELOOP rather than follow
  // it; an ftp address is refused with no errno, as no system call said no.
  const Case cases[] = {
      {"read a missing file", [](Scene& s) { return readBack(s, "none", 100); }, failed, ENOENT},
      {"read below a file", [](Scene& s) { return readBack(s, "f/a", 100); }, failed, ENOTDIR},
      {"read a folder", [](Scene& s) { return readBack(s, "sub", 100); }, refused, EISDIR},
      {"read a file over the limit", [](Scene& s) { return readBack(s, "f", 0); }, tooLarge, 0},
      {"read through a link", [](Scene& s) { return readBack(s, "link", 1); }, ok, 0},
      {"write into a folder that does not exist", [](Scene& s) { return writeWholeFile(s.d / "none/a", "x"); },
       failed, ENOENT},
      {"write below a file", [](Scene& s) { return writeWholeFile(s.d / "f/a", "x"); }, failed, ENOTDIR},
      {"write a new file", [](Scene& s) { return writeWholeFile(s.d / "new", "x"); }, ok, 0},
      {"copy onto a kept target", [](Scene& s) { return copyFile(s.d / "f", s.d / "sub", false); }, failed,
       EEXIST},
      {"copy from a missing file", [](Scene& s) { return copyFile(s.d / "none", s.d / "g"); }, failed,
       ENOENT},
      {"copy into a missing folder", [](Scene& s) { return copyFile(s.d / "f", s.d / "none/g"); }, failed,
       ENOENT},
      {"copy a file", [](Scene& s) { return copyFile(s.d / "f", s.d / "g"); }, ok, 0},
      {"copy into a held folder onto a kept file", [](Scene& s) { return copyIntoHeldFolder(s, "f", false); },
       failed, EEXIST},
      {"copy into a held folder", [](Scene& s) { return copyIntoHeldFolder(s, "g", false); }, ok, 0},
      {"folder below a missing folder", [](Scene& s) { return makeFolder(s.d / "none/sub"); }, failed,
       ENOENT},
      {"folder where a file is", [](Scene& s) { return makeFolder(s.d / "f"); }, failed, EEXIST},
      {"folder that exists", [](Scene& s) { return makeFolder(s.d / "sub"); }, ok, 0},
      {"read-only on a missing file", [](Scene& s) { return setReadOnly(s.d / "none", true); }, failed,
       ENOENT},
      {"read-only on a link", [](Scene& s) { return setReadOnly(s.d / "link", true); }, refused, ELOOP},
      {"hidden on a link", [](Scene& s) { return setHidden(s.d / "link", true); }, refused, ELOOP},
      {"hidden of a missing file", [](Scene& s) {
         // The flag is only the out parameter; the case checks the status alone.
         bool hidden = false;
         return getHidden(s.d / "none", hidden);
       },
       failed, ENOENT},
      {"open a missing document", [](Scene& s) { return openDocument(s.d / "none.chm"); }, failed, ENOENT},
      {"open an address of another scheme", [](Scene&) { return openDocument("ftp://host/x"); }, refused, 0},
      {"start a missing program", [](Scene&) { return spawnDetached({"/nonexistent/program"}); }, failed,
       ENOENT},
      {"lock file in a missing folder", [](Scene& s) { return FileLock(s.d / "none/.lock", 1, 1).openStatus(); },
       failed, ENOENT},
      {"lock file below a file", [](Scene& s) { return FileLock(s.d / "f/.lock", 1, 1).openStatus(); }, failed,
       ENOTDIR},
      {"lock file", [](Scene& s) { return FileLock(s.d / ".lock", 1, 1).openStatus(); }, ok, 0},
  };
  for (const Case& c : cases) {
    Scene scene;
    const Status status = c.call(scene);
    EXPECT_EQ(status.code, c.code) << c.what << ": " << status.text;
    EXPECT_EQ(status.error, c.error) << c.what << ": " << status.text;
    // Text is present exactly when the call failed: empty on success, non-empty for any failure
    // code.
    EXPECT_EQ(status.text.empty(), c.code == ok) << c.what;
  }
}

// A writer that failed keeps the errno of the first call that failed, and a
// target kept by a writer that may not replace it reports EEXIST.
TEST(FileStatus, AtomicWriterKeepsTheFirstErrno) {
  TempFolder d;
  ASSERT_TRUE(writeWholeFile(d / "kept", "old"));
  AtomicWriter keep(diskName(d / "kept"));
  ASSERT_TRUE(keep.write("new"));
  // The new bytes are written, but the commit may not replace "kept": it fails with EEXIST and the
  // target still holds "old".
  EXPECT_FALSE(keep.commit(false, false));
  EXPECT_TRUE(keep.status().is(SysCode::Failed));
  EXPECT_EQ(keep.status().error, EEXIST);
  EXPECT_EQ(fileBytes(d / "kept"), "old");

  AtomicWriter nowhere(diskName(d / "none/file"));
  // With no folder "none" the writer fails already at write, before any commit, and keeps ENOENT
  // from that first failed call.
  EXPECT_FALSE(nowhere.write("x"));
  EXPECT_EQ(nowhere.status().error, ENOENT);
}
