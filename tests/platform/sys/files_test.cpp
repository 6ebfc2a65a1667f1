/*
 * Tests for the layer that reads, writes, finds, copies and marks files on disk. writeWholeFile
 * replaces a file's bytes so that a write that fails, even under a file size limit, leaves the old
 * bytes and no extra entry. readWholeFile reads only regular files, or links to them, up to a
 * stated size. Name lookup and pattern listing ignore case. The attribute helpers map read-only to
 * the write bits, and they refuse to change anything through a link. Each test works in a fresh
 * TempFolder, and calls that could hang or be killed by a signal run in a child process.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include <filesystem>

#include "bounded_child.h"
#include "platform/sys/attributes.h"
#include "platform/sys/files.h"
#include "platform/text/literal.h"
#include "file_bytes.h"
#include "temp_folder.h"

using namespace velmora::sys;
using namespace velmora::text::literals;
using velmora::testutil::fileBytes;
using velmora::testutil::TempFolder;

TEST(WholeFile, ReplacesContentAndKeepsPermissionBits) {
  TempFolder d;
  std::string f = d / "a.txt";
  ASSERT_TRUE(writeWholeFile(f, "old"));
  ASSERT_TRUE(setReadOnly(f, true));
  // The length of 9 keeps the embedded NUL byte, so the check at the next line shows that the
  // bytes are written as given. The write succeeds over a file marked read-only, and the mark
  // survives it.
  ASSERT_TRUE(writeWholeFile(f, std::string("new\0bytes", 9)));
  EXPECT_EQ(fileBytes(f), std::string("new\0bytes", 9));
  EXPECT_TRUE(isReadOnly(f));
  EXPECT_EQ(listFiles(d.path(), "*"), std::vector<std::string>{"a.txt"});  // no temporary left
}

TEST(WholeFile, FailedWriteLeavesTheOldFileAndNoTemporary) {
  TempFolder d;
  std::string f = d / "test.vrd";
  ASSERT_TRUE(writeWholeFile(f, "old content"));
  // The child may write no more than 4 KiB: the write of 1 MiB fails midway.
  pid_t pid = fork();
  if (pid == 0) {
    // Past RLIMIT_FSIZE the default action of SIGXFSZ would end the child. With the signal
    // ignored, the write fails with EFBIG instead, and writeWholeFile has to report that failure.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit lim{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &lim);
    _exit(writeWholeFile(f, std::string(1 << 20, 'x')) ? 1 : 0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the write should have reported failure";
  EXPECT_EQ(fileBytes(f), "old content");
  EXPECT_EQ(listFiles(d.path(), "*"), std::vector<std::string>{"test.vrd"});
}

TEST(WholeFile, AWriteOverTheFileSizeLimitIsReportedAndLeavesNoTemporary) {
  TempFolder d;
  const std::string f = d / "t.bht";
  // No signal disposition is set here: the writer must not be ended by the limit.
  velmora::testutil::ChildEnd end = velmora::testutil::runBounded([&] {
    rlimit lim{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &lim);
    return writeWholeFile(f, std::string(1 << 20, 'x')) ? 1 : 0;
  });
  ASSERT_TRUE(end.exited) << "ended by signal " << end.signal;
  EXPECT_EQ(end.code, 0) << "the write should have reported failure";
  EXPECT_EQ(listFiles(d.path(), "*"), std::vector<std::string>{});
  EXPECT_TRUE(std::filesystem::is_empty(d.path()));  // hidden temporaries included
}

TEST(WholeFile, ReadsOnlyRegularFilesUpToTheStatedSize) {
  TempFolder d;
  ASSERT_TRUE(writeWholeFile(d / "ten", "0123456789"));
  ASSERT_EQ(::mkfifo((d / "fifo").c_str(), 0600), 0);
  std::filesystem::create_symlink(d / "fifo", d / "to_fifo");
  std::filesystem::create_symlink("/dev/zero", d / "zero.bht");
  std::filesystem::create_symlink(d / "ten", d / "link");
  ASSERT_TRUE(makeFolder(d / "folder"));
  // The expected codes are held as plain ints, so that 0 for success sits in the same table column
  // as the SysCode values.
  const int ok = 0, refused = static_cast<int>(SysCode::Refused), tooLarge = static_cast<int>(SysCode::TooLarge);
  const int failed = static_cast<int>(SysCode::Failed);
  struct Case {
    std::string name;
    std::uint64_t most;
    int code;   // 0 when read
    int error;  // the errno kept
  } cases[] = {
      {"ten", 10, ok, 0},
      {"ten", 9, tooLarge, 0},
      {"link", 10, ok, 0},
      {"fifo", 1 << 20, refused, 0},
      {"zero.bht", 1 << 20, refused, 0},
      {"folder", 1 << 20, refused, EISDIR},
      {"to_fifo", 1 << 20, refused, 0},
      {"missing", 1 << 20, failed, ENOENT},
  };
  for (const Case& c : cases) {
    // A FIFO read would wait for a writer forever and /dev/zero never ends:
    // the child is stopped after a few seconds and 256 MiB. It ends with 1
    // when the read reports the expected cause and leaves nothing behind.
    velmora::testutil::ChildEnd end = velmora::testutil::runBounded(
        [&] {
          std::string bytes = "before";
          const Status status = readWholeFile(d / c.name, c.most, bytes);
          // A failed read must leave the output empty: the "before" put in it must be gone. On
          // success the bytes are not checked here.
          const bool cleared = status.ok() || bytes.empty();
          // For example, "ten" with at most 9 must give TooLarge with errno 0. The 10-byte file is
          // refused by its size instead of being cut to 9 bytes.
          return status.code == c.code && status.error == c.error && cleared ? 1 : 0;
        },
        5, rlim_t{256} << 20);
    ASSERT_TRUE(end.exited) << c.name << " ended by signal " << end.signal;
    EXPECT_EQ(end.code, 1) << c.name << " at most " << c.most << ": expected code " << c.code << ", errno "
                           << c.error;
  }
  // None of the child reads, including the refused one at 9 bytes, changed the file.
  EXPECT_EQ(fileBytes(d / "ten"), "0123456789");
}

TEST(WholeFile, MissingFolderFails) {
  TempFolder d;
  EXPECT_FALSE(writeWholeFile(d / "no/such.txt", "x"));
  std::string bytes = "before";
  const Status read = readWholeFile(d / "no/such.txt", 1 << 20, bytes);
  EXPECT_TRUE(read.is(SysCode::Failed));
  EXPECT_EQ(read.error, ENOENT);
  EXPECT_EQ(bytes, "");
}

TEST(NoCase, FindsCyrillicAndLatinNamesWhateverTheCase) {
  TempFolder d;
  ASSERT_TRUE(writeWholeFile(d.path() + "/" + std::string("Тест.DBF"_w), "t"));
  ASSERT_TRUE(writeWholeFile(d / "grp.dbf", "g"));
  struct Case { std::string asked, found; } cases[] = {
      {std::string("тЕСТ.dbf"_w), std::string("Тест.DBF"_w)},
      {"GRP.DBF", "grp.dbf"},
      {"grp.dbf", "grp.dbf"},
  };
  for (const Case& c : cases) {
    // The path found carries the name as it is stored on disk, not as asked. For example,
    // "GRP.DBF" yields d.path() + "/grp.dbf".
    auto p = findNoCase(d.path(), c.asked);
    ASSERT_TRUE(p) << c.asked;
    EXPECT_EQ(*p, d.path() + "/" + c.found);
  }
  // A prefix of a name is no match: the whole name must match.
  EXPECT_FALSE(findNoCase(d.path(), "grp.db"));
}

TEST(NoCase, ListsByPatternWithoutRegardToCase) {
  TempFolder d;
  for (std::string n : {"a.VRD", "b.vrd", "c.vrdx", "d.txt", ".a.vrd.~x1Y2z3"}) ASSERT_TRUE(writeWholeFile(d / n, ""));
  ASSERT_TRUE(makeFolder(d / "e.vrd"));  // folders are not listed
  // c.vrdx is missing because the pattern must cover the whole name. The folder e.vrd and the dot
  // name ending in "~x1Y2z3" are missing too.
  EXPECT_EQ(listFiles(d.path(), "*.vrd"), (std::vector<std::string>{"a.VRD", "b.vrd"}));
  EXPECT_EQ(listFiles(d.path(), "?.TXT"), (std::vector<std::string>{"d.txt"}));
  EXPECT_TRUE(matchesPattern("prti12.rtf", "PRTI*.RTF"));
  EXPECT_FALSE(matchesPattern("prti12.rtf", "prts*.rtf"));
  // '*' may match an empty run, so the final star matches nothing after "c". '?' needs exactly one
  // character, so "ab" fails "a?b".
  EXPECT_TRUE(matchesPattern("abc", "a*b*c*"));
  EXPECT_FALSE(matchesPattern("ab", "a?b"));
}

TEST(FileOps, CopyRenameEraseReportResults) {
  TempFolder d;
  ASSERT_TRUE(writeWholeFile(d / "a", "A"));
  ASSERT_TRUE(writeWholeFile(d / "b", "B"));
  // With false as its third argument, copyFile refuses an existing target and leaves "B" in it.
  // The two-argument form overwrites it.
  EXPECT_FALSE(copyFile(d / "a", d / "b", false));
  EXPECT_EQ(fileBytes(d / "b"), "B");
  EXPECT_TRUE(copyFile(d / "a", d / "b"));
  EXPECT_EQ(fileBytes(d / "b"), "A");
  EXPECT_FALSE(copyFile(d / "none", d / "c"));
  EXPECT_TRUE(renameFile(d / "b", d / "c"));
  EXPECT_FALSE(fileExists(d / "b"));
  EXPECT_TRUE(eraseFile(d / "c"));
  // Status tests false on failure and keeps errno: the second erase finds nothing and gives
  // ENOENT.
  EXPECT_EQ(eraseFile(d / "c").error, ENOENT);
  EXPECT_EQ(renameFile(d / "c", d / "b").error, ENOENT);
}

TEST(Attributes, ReadOnlyIsTheWriteBits) {
  TempFolder d;
  ASSERT_TRUE(writeWholeFile(d / "a", ""));
  EXPECT_FALSE(isReadOnly(d / "a"));
  ASSERT_TRUE(setReadOnly(d / "a", true));
  EXPECT_TRUE(isReadOnly(d / "a"));
  ASSERT_TRUE(setReadOnly(d / "a", false));
  EXPECT_FALSE(isReadOnly(d / "a"));
}

TEST(Attributes, HiddenRoundTripKeepsOtherBits) {
  TempFolder d;
  ASSERT_TRUE(writeWholeFile(d / "t.vrd", ""));
  bool hidden = true;
  // hidden starts as true, so the false read back shows that getHidden wrote it.
  ASSERT_EQ(getHidden(d / "t.vrd", hidden).code, 0);
  EXPECT_FALSE(hidden);
  Status r = setHidden(d / "t.vrd", true);
  if (r.is(SysCode::Unsupported)) GTEST_SKIP() << "this file system keeps no extended attributes";
  ASSERT_EQ(r.code, 0);
  ASSERT_EQ(getHidden(d / "t.vrd", hidden).code, 0);
  EXPECT_TRUE(hidden);
  ASSERT_EQ(setHidden(d / "t.vrd", false).code, 0);
  ASSERT_EQ(getHidden(d / "t.vrd", hidden).code, 0);
  EXPECT_FALSE(hidden);
  EXPECT_EQ(getHidden(d / "none", hidden).code, int(SysCode::Failed));
}

TEST(Attributes, ChangesNeverFollowALink) {
  TempFolder d;
  ASSERT_TRUE(writeWholeFile(d / "outside", "x"));
  ::chmod((d / "outside").c_str(), 0600);
  std::filesystem::create_symlink(d / "outside", d / "t.vrd");
  EXPECT_FALSE(setReadOnly(d / "t.vrd", true));
  EXPECT_NE(setHidden(d / "t.vrd", true).code, 0);
  struct stat st {};
  ASSERT_EQ(::stat((d / "outside").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  long bits = -1;
  // Attribute bits of 0 on the target show that the hidden mark asked for through the link did not
  // reach it.
  ASSERT_EQ(getDosAttributes(d / "outside", bits).code, 0);
  EXPECT_EQ(bits, 0);
  // The link itself carries nothing to read.
  bool hidden = true;
  // Reading the mark through a link succeeds and reports not hidden, unlike the changes above,
  // which fail.
  EXPECT_EQ(getHidden(d / "t.vrd", hidden).code, 0);
  EXPECT_FALSE(hidden);
  // A regular file is still changed.
  EXPECT_TRUE(setReadOnly(d / "outside", true));
  EXPECT_TRUE(isReadOnly(d / "outside"));
}

TEST(Attributes, DosAttribForms) {
  std::string v4("\0\x04\x00\x04\x00\x00\x00\x01\x00\x00\x00\x22\x00\x00\x00", 15);
  std::string v4NoAttr = v4;
  // This differs from v4 only at index 7, and the parser must then report no attributes (0) rather
  // than failure (-1).
  v4NoAttr[7] = 0;
  struct Case { std::string value; long attrs; } cases[] = {
      {"0x2", 2}, {"0x22", 0x22}, {"0X20", 0x20},
      {std::string("0x23\0\x03\x00", 7), 0x23},  // text head of the binary version 3
      {v4, 0x22}, {v4NoAttr, 0},
      {"junk", -1}, {"0x", -1}, {std::string("\0\x04", 2), -1},
  };
  // -1 marks text that cannot be parsed. For example, "0x" has no hex digits after its prefix, and
  // "0X20" shows that the prefix may be upper case.
  for (const Case& c : cases) EXPECT_EQ(parseDosAttrib(c.value), c.attrs) << c.value;
}
