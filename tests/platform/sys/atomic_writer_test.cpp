#include <gtest/gtest.h>

#include <fcntl.h>
#include <cerrno>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/sys/atomic_writer.h"
#include "platform/sys/file_lock.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"
#include "platform/text/literal.h"
#include "temp_folder.h"

using namespace velmora::sys;
using namespace velmora::text::literals;
using velmora::testutil::TempFolder;

TEST(AtomicWriter, StreamsWritesAndCopiesIntoOneFile) {
  TempFolder d;
  ASSERT_TRUE(writeWholeFile(d / "src", "0123456789"));
  AtomicWriter out(d / "t.vrd");
  ASSERT_TRUE(out.write("head:"));
  ASSERT_TRUE(out.copyFrom(d / "src", 4));
  int in = ::open((d / "src").c_str(), O_RDONLY);
  ASSERT_TRUE(out.copyFrom(in, 6, 4));
  ::close(in);
  ASSERT_TRUE(out.writeAt(0, "HEAD"));
  EXPECT_FALSE(fileExists(d / "t.vrd"));  // nothing under the name before the commit
  ASSERT_TRUE(out.commit(false));
  EXPECT_EQ(*readWholeFile(d / "t.vrd", 1 << 20), "HEAD:01236789");
  EXPECT_EQ(listFiles(d.path(), "*"), (std::vector<std::string>{"src", "t.vrd"}));
}

TEST(AtomicWriter, ShortSourceOrNoCommitLeavesTheOldFile) {
  TempFolder d;
  ASSERT_TRUE(writeWholeFile(d / "src", "abc"));
  ASSERT_TRUE(writeWholeFile(d / "t", "old"));
  {
    AtomicWriter out(d / "t");
    EXPECT_FALSE(out.copyFrom(d / "src", 4));
    EXPECT_FALSE(out.ok());
    EXPECT_FALSE(out.commit());
  }
  { AtomicWriter out(d / "t"); ASSERT_TRUE(out.write("never committed")); }
  EXPECT_EQ(*readWholeFile(d / "t", 1 << 20), "old");
  EXPECT_EQ(listFiles(d.path(), "*"), (std::vector<std::string>{"src", "t"}));
}

TEST(AtomicWriter, ACommitThatMustNotReplaceKeepsTheFileThere) {
  TempFolder d;
  {
    AtomicWriter first(d / "t");
    ASSERT_TRUE(first.write("first"));
    ASSERT_TRUE(first.commit(false, false));
  }
  {
    AtomicWriter second(d / "t");
    ASSERT_TRUE(second.write("second"));
    EXPECT_FALSE(second.commit(false, false));
    EXPECT_EQ(errno, EEXIST);
  }
  EXPECT_EQ(*readWholeFile(d / "t", 1 << 20), "first");
  EXPECT_EQ(listFiles(d.path(), "*"), (std::vector<std::string>{"t"})) << "no temporary file is left";
}

TEST(FileLock, OneHolderAtATimeAcrossProcesses) {
  TempFolder d;
  const std::string lockFile = d / ".lock";
  int ready[2], done[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(done), 0);
  pid_t pid = ::fork();
  if (pid == 0) {
    FileLock held(lockFile, 1, 1);
    char c = held.held() ? 'y' : 'n';
    (void)!::write(ready[1], &c, 1);
    (void)!::read(done[0], &c, 1);
    _exit(0);
  }
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  EXPECT_EQ(c, 'y');
  EXPECT_FALSE(FileLock(lockFile, 2, 1).held());
  (void)!::write(done[1], &c, 1);
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(FileLock(lockFile, 2, 1).held());
  EXPECT_FALSE(FileLock(d / "no/such/.lock", 1, 1).held());
}

TEST(PlainName, StaysInsideItsFolder) {
  struct Case { std::string name; bool plain; } cases[] = {
      {"a.vrd", true},      {std::string("Тест 1.jpg"_w), true}, {".hidden", true},
      {"", false},          {".", false},                        {"...", false},
      {"a..b", false},      {"../a", false},                     {"a/b", false},
      {"a\\b", false},      {"c:a", false},                      {std::string("a\tb"), false},
      {std::string("a\x7F"), false},
  };
  for (const Case& c : cases) EXPECT_EQ(isPlainName(c.name), c.plain) << c.name;
}

TEST(DiskNames, LookupAndClaimTakeNamesAsTheDiskSpellsThem) {
  TempFolder d;
  const std::string onDisk = d.path() + "/" + diskName("Протокол.RTF"_w);
  ASSERT_TRUE(disk::writeWholeFile(onDisk, "p"));
  auto found = disk::findNoCase(d.path(), "пРОТОКОЛ.rtf"_w);
  ASSERT_TRUE(found);
  EXPECT_EQ(*found, onDisk);
  EXPECT_EQ(*disk::readWholeFile(*found, 1 << 20), "p");
  EXPECT_FALSE(disk::claimNewFile(onDisk));
  EXPECT_TRUE(disk::claimNewFile(d / "n_1.rtf"));
  EXPECT_FALSE(disk::claimNewFile(d / "n_1.rtf"));
  EXPECT_EQ(*disk::readWholeFile(d / "n_1.rtf", 1 << 20), "");
}
