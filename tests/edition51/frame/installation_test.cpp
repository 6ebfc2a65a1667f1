/*
 * Exercises the installation record, which holds a web address, a settings key and a results key.
 * It covers the record's text form read back, the reason given for each damaged form, and fresh
 * keys drawn from a random byte source. It also covers the one file that ensureInstallation makes
 * in a folder. A parse failure carries InstallationCode::Damaged and a text naming the fault. The
 * folder tests use a temporary folder for each process and check that one file is left in it, even
 * when eight processes make it at once.
 */
#include "edition51/frame/installation.h"

#include <cerrno>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

namespace velmora::edition51 {
namespace {

namespace fs = std::filesystem;

TEST(Installation, ValuesReadBackAndBadFilesAreRefused) {
  const Installation inst{"https://velmora.example/", "Ab3dE9", "x7Z"};
  const auto back = parseInstallation(formatInstallation(inst));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->webAddress, inst.webAddress);
  EXPECT_EQ(back->settingsKey, "Ab3dE9");
  EXPECT_EQ(back->resultsKey, "x7Z");
  struct Case {
    std::string bytes, reason;
  };
  // Each case breaks one rule: a key of the wrong length, a '-' in CCRX, a name given twice, an
  // unknown name, a line without '=', or a name left out. The empty input reports CWWW first.
  const Case cases[] = {
      {"CWWW=a\nKDCHAR=abcdef\n", "CCRX is missing"},
      {"KDCHAR=abcdef\nCCRX=abc\n", "CWWW is missing"},
      {"CWWW=a\nKDCHAR=abcde\nCCRX=abc\n", "KDCHAR must be"},
      {"CWWW=a\nKDCHAR=abcdef\nCCRX=ab-\n", "CCRX must be"},
      {"CWWW=a\nKDCHAR=abcdef\nCCRX=abc\nCCRX=abd\n", "CCRX given twice"},
      {"CWWW=a\nKDCHAR=abcdef\nCCRX=abc\nKEY=1\n", "unknown value"},
      {"CWWW=a\nKDCHAR abcdef\nCCRX=abc\n", "without"},
      {"", "CWWW is missing"},
  };
  for (const auto& c : cases) {
    Installation inst;
    const sys::Status parsed = parseInstallation(c.bytes, inst);
    EXPECT_TRUE(parsed.is(InstallationCode::Damaged)) << c.bytes;
    EXPECT_NE(parsed.text.find(c.reason), std::string::npos) << parsed.text;
  }
}

TEST(Installation, FreshKeysAreLettersAndDigitsAndDiffer) {
  std::set<std::string> keys;
  for (int i = 0; i < 20; ++i) {
    const auto inst = newInstallation();
    ASSERT_TRUE(inst);
    EXPECT_TRUE(parseInstallation(formatInstallation(*inst)));
    keys.insert(inst->settingsKey);
  }
  // Twenty draws may collide a little; more than 15 distinct settings keys shows the keys are
  // drawn afresh.
  EXPECT_GT(keys.size(), 15u);
  // Bytes from the top of the range, which would favour the first letters,
  // are drawn again.
  int calls = 0;
  // The source gives 255, 0, 255, 0 and so on. Each 255 is drawn again and each 0 gives 'A', so
  // the six kept draws make "AAAAAA".
  const auto inst = newInstallation([&](unsigned char* out, std::size_t) {
    *out = calls++ % 2 ? 0 : 255;
    return true;
  });
  ASSERT_TRUE(inst);
  EXPECT_EQ(inst->settingsKey, "AAAAAA");
  // A source that reports failure gives no installation at all.
  EXPECT_FALSE(newInstallation([](unsigned char*, std::size_t) { return false; }));
}

class InstallationFolder : public ::testing::Test {
 protected:
  // The process id keeps test runs going on at the same time out of each other's folder.
  fs::path dir = fs::temp_directory_path() / ("install_" + std::to_string(::getpid()));
  fs::path file = dir / "installation.cfg";
  void SetUp() override { fs::create_directories(dir); }
  void TearDown() override { fs::remove_all(dir); }
  std::string bytes() {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
};

// Before creation the read fails with ENOENT. A second ensureInstallation reports nothing created
// and leaves the bytes as they were. The single folder entry shows that no spare file is left
// behind.
TEST_F(InstallationFolder, MadeOnceAndNeverChanged) {
  Installation inst;
  const sys::Status missing = readInstallation(dir.string(), inst);
  EXPECT_EQ(missing.error, ENOENT);
  EXPECT_NE(missing.text.find("missing"), std::string::npos);
  bool created = false;
  ASSERT_TRUE(ensureInstallation(dir.string(), &created));
  EXPECT_TRUE(created);
  const std::string first = bytes();
  ASSERT_TRUE(readInstallation(dir.string()));
  ASSERT_TRUE(ensureInstallation(dir.string(), &created));
  EXPECT_FALSE(created);
  EXPECT_EQ(bytes(), first);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(InstallationFolder, SeveralLayoutsAtOnceLeaveOneFile) {
  std::vector<pid_t> children;
  for (int i = 0; i < 8; ++i) {
    const pid_t pid = ::fork();
    // A child exits 0 only if its own ensureInstallation succeeded; _exit skips the test
    // framework's exit handlers in the child.
    if (pid == 0) ::_exit(ensureInstallation(dir.string()) ? 0 : 1);
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  EXPECT_TRUE(readInstallation(dir.string()));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

// A file that holds only CWWW reads as damaged. A symbolic link to a device in place of the file
// is refused too, with its own reason.
TEST_F(InstallationFolder, DamagedOrSpecialFileIsRefusedWithTheReason) {
  std::ofstream(file) << "CWWW=x\n";
  Installation inst;
  sys::Status read = readInstallation(dir.string(), inst);
  EXPECT_TRUE(read.is(InstallationCode::Damaged));
  EXPECT_NE(read.text.find("damaged"), std::string::npos);
  fs::remove(file);
  fs::create_symlink("/dev/zero", file);
  read = readInstallation(dir.string(), inst);
  EXPECT_TRUE(read.is(InstallationCode::Damaged));
  EXPECT_NE(read.text.find("not a settings file"), std::string::npos);
}

}  // namespace
}  // namespace velmora::edition51
