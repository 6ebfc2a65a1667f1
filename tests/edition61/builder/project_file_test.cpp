/*
 * Tests the project file writer and reader. A written project starts with the signature "vr10",
 * followed by the bzip2 stream minus that stream's own four-byte head. A read gives back the text
 * and a date. Reads of a device or FIFO run in a bounded child process. Damaged bytes give a
 * status with an empty text, and a write that fails under a file-size limit leaves the former file
 * whole with no temporary file beside it.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "bounded_child.h"
#include "platform/bz/bz.h"
#include "platform/text/literal.h"
#include "edition61/builder/project_file.h"
#include "core/testfiles/temp_folder.h"

using namespace velmora;
using namespace velmora::testfiles;
using namespace velmora::text::literals;
using velmora::testing_support::readBytes;
using velmora::testing_support::TempFolder;
using velmora::testing_support::writeBytes;

namespace {
// The NUL, 0x1A and 0xFF bytes make the round trip carry arbitrary bytes, not just text. The
// explicit length 3 is needed because a plain char* would stop at the NUL.
const std::string kText = std::string("[HEADER] Тест [HEADER] <BR>[QUE] <B>Вопрос</B> [QUE]"_w) +
                          std::string("\x00\x1A\xFF", 3);
}

TEST(ProjectFile, HeadIsTheSignatureThenTheStreamBytes) {
  TempFolder dir;
  ASSERT_TRUE(CREATEBHT(dir.path / "p", kText));
  std::string bytes = readBytes(dir.path / "p.bht");
  std::string stream;
  ASSERT_EQ(bz::compress(kText, stream), bz::kOk);
  EXPECT_EQ(bytes.substr(0, 4), "vr10");
  // Only the first four bytes differ from a fresh bz::compress of the same text, so this check
  // relies on compression giving the same stream each time.
  EXPECT_EQ(bytes.substr(4), stream.substr(4));

  ProjectRead r = readProjectFile(dir.path / "p.bht");
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.text, kText);
  EXPECT_EQ(r.date, text::today());
}

TEST(ProjectFile, ADeviceOrFifoDroppedInPlaceOfTheFileIsUnreadable) {
  TempFolder dir;
  // Three targets are tried: /dev/zero through a symlink, a FIFO, and a symlink to a real project
  // file. Only the last must read Ok, so links are followed and the kind of the target decides.
  std::filesystem::create_symlink("/dev/zero", dir.path / "zero.bht");
  ASSERT_EQ(::mkfifo((dir.path / "fifo.bht").c_str(), 0600), 0);
  ASSERT_TRUE(CREATEBHT(dir.path / "p", kText));
  std::filesystem::create_symlink(dir.path / "p.bht", dir.path / "link.bht");
  struct Case {
    const char* file;
    ProjectReadStatus status;
  } cases[] = {
      {"zero.bht", ProjectReadStatus::Unreadable},
      {"fifo.bht", ProjectReadStatus::Unreadable},
      {"link.bht", ProjectReadStatus::Ok},
  };
  for (const Case& c : cases) {
    // Reading /dev/zero whole never ends and a FIFO waits for a writer: the
    // child has a few seconds and 512 MiB.
    velmora::testutil::ChildEnd end = velmora::testutil::runBounded(
        [&] { return static_cast<int>(readProjectFile(dir.path / c.file).status); }, 5, rlim_t{512} << 20);
    // The status comes back as the child's exit code, so a ProjectReadStatus value must fit in
    // one. A child ended by a signal, such as at the time or memory bound, fails here instead of
    // hanging the suite.
    ASSERT_TRUE(end.exited) << c.file << " ended by signal " << end.signal;
    EXPECT_EQ(end.code, static_cast<int>(c.status)) << c.file;
  }
}

TEST(ProjectFile, DamagedFilesGiveAnErrorResult) {
  std::string good = encodeProject(kText);
  // Three million 'a' characters compress to a small stream that expands past the 1,000,000-byte
  // limit passed at the decode below, so the decode must stop and report Damaged.
  std::string bomb = encodeProject(std::string(3'000'000, 'a'));
  std::string flipped = good;
  // XOR with 0x5A changes four bits of a middle byte, which keeps the signature intact but
  // corrupts the stream.
  flipped[good.size() / 2] ^= 0x5A;
  struct Case {
    std::string name, bytes;
    ProjectReadStatus status;
  };
  // NotAProject covers a head shorter than, or unlike, "vr10", including an ordinary "BZh9" bzip2
  // head. Damaged covers the right signature followed by a missing, garbage, cut, corrupt or
  // oversized stream.
  const Case cases[] = {
      {"empty file", "", ProjectReadStatus::NotAProject},
      {"short head", "vr1", ProjectReadStatus::NotAProject},
      {"plain bzip2 head", "BZh9" + good.substr(4), ProjectReadStatus::NotAProject},
      {"signature only", "vr10", ProjectReadStatus::Damaged},
      {"signature and garbage", "vr10 this is no stream", ProjectReadStatus::Damaged},
      {"cut stream", good.substr(0, good.size() - 7), ProjectReadStatus::Damaged},
      {"flipped byte", flipped, ProjectReadStatus::Damaged},
      {"more text than allowed", bomb, ProjectReadStatus::Damaged},
  };
  for (const auto& c : cases) {
    ProjectRead r = decodeProject(c.bytes, 1'000'000);
    EXPECT_EQ(r.status, c.status) << c.name;
    // No failure hands back partial text.
    EXPECT_TRUE(r.text.empty()) << c.name;
  }
  // Without an explicit limit the same 3,000,000-byte text decodes, so the default allows it.
  EXPECT_TRUE(decodeProject(bomb).ok());
  TempFolder dir;
  // A missing file is Unreadable, not NotAProject.
  EXPECT_EQ(readProjectFile(dir.path / "missing.bht").status, ProjectReadStatus::Unreadable);
}

TEST(ProjectFile, AFailedWriteLeavesTheFormerFileWhole) {
  TempFolder dir;
  ASSERT_TRUE(CREATEBHT(dir.path / "p", kText));
  std::string before = readBytes(dir.path / "p.bht");
  // A child process whose files may not grow beyond 200 bytes writes a
  // project file that needs more.
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // With SIGXFSZ ignored, a write past the limit fails with errno EFBIG instead of killing the
    // child.
    signal(SIGXFSZ, SIG_IGN);
    rlimit lim{200, 200};
    setrlimit(RLIMIT_FSIZE, &lim);
    std::string big;
    // Each i adds the digits of i*7919 mod 10007; for example i=2 adds 5831. Over 20,000 numbers
    // this yields text whose project file needs more than 200 bytes.
    for (int i = 0; i < 20000; ++i) big += std::to_string(i * 7919 % 10007);
    // The failure names its cause: the file grew too large.
    const sys::Status written = writeProjectFile(dir.path / "p", big);
    // Exit code 3 means the failure carried EFBIG, 4 means some other error, and 0 means the write
    // succeeded.
    _exit(written.ok() ? 0 : written.error == EFBIG ? 3 : 4);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 3) << "4: the failure did not carry EFBIG";
  // The old bytes survive, so the writer does not overwrite p.bht in place.
  EXPECT_EQ(readBytes(dir.path / "p.bht"), before);
  std::size_t files = 0;
  // A single entry means the failed temporary file was removed.
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path)) ++files;
  EXPECT_EQ(files, 1u) << "the temporary file was left behind";
}
