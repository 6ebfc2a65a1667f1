#include "edition51/frame/settings_line.h"

#include <cerrno>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/common/password_check.h"
#include "held_lock.h"
#include "station_user.h"

namespace velmora::edition51 {
namespace {

namespace fs = std::filesystem;

struct ChecksumCase {
  std::string text;
  std::uint32_t sum;
};

TEST(SettingsLine, Checksum) {
  const ChecksumCase cases[] = {
      {"", 0},
      {"A", 16777281u},
      {"AB", 33571459u},
      // 256 bytes: the length enters modulo 256, so only the byte sum stays.
      {std::string(256, 'A'), 4259840u},
      {std::string(257, 'A'), 21053761u},
      // Bytes count unsigned.
      {"\xFF", 16777216u + 255u},
  };
  for (const auto& c : cases) EXPECT_EQ(settingsChecksum(c.text), c.sum) << c.text.size();
}

TEST(SettingsLine, DefaultLineReadsBackWithItsValues) {
  const std::string plain = formatSettingsLine(defaultSettings("14.12.2026  17:54:00"));
  EXPECT_EQ(plain.substr(0, plain.find('-')),
            "vrkd,14.12.2026  17:54:00,0,1,1*1,1,1,0,1,0,0,0,0*0,0,1,2,0");
  const auto line = parseSettingsLine(plain);
  ASSERT_TRUE(line);
  EXPECT_EQ(line->password, "");
  EXPECT_EQ(line->savedAt, "14.12.2026  17:54:00");
  EXPECT_EQ(line->recordResults, 0);
  EXPECT_EQ(line->windowSize, 1);
  EXPECT_EQ(line->constant, 1);
  EXPECT_EQ(line->testing, (std::array<long, 9>{1, 1, 1, 0, 1, 0, 0, 0, 0}));
  EXPECT_EQ(line->protocol, (std::array<long, 5>{0, 0, 1, 2, 0}));
}

TEST(SettingsLine, DamagedLinesAreRefused) {
  const std::string good = formatSettingsLine(defaultSettings("01.02.2026  03:04:05"));
  ASSERT_TRUE(parseSettingsLine(good));
  std::string changed = good;
  changed[10] = changed[10] == '1' ? '2' : '1';
  std::string added = good;
  added.insert(5, "x");
  const std::string cases[] = {changed, added, good + "7", "", "   ", "-0", good.substr(0, good.find('-'))};
  for (const auto& c : cases) EXPECT_FALSE(parseSettingsLine(c)) << c;
}

TEST(SettingsLine, ValuesThatAreNoNumbersReadAsZero) {
  const std::string groups = "vrkd,x,abc,3z,1*2,,x*5";
  const auto line = parseSettingsLine(groups + "-" + std::to_string(settingsChecksum(groups)));
  ASSERT_TRUE(line);
  EXPECT_EQ(line->recordResults, 0);
  EXPECT_EQ(line->windowSize, 3);
  // ",," is one separator, as in every token split.
  EXPECT_EQ(line->testing[0], 2);
  EXPECT_EQ(line->testing[1], 0);
  EXPECT_EQ(line->testing[8], 0);
  EXPECT_EQ(line->protocol[0], 5);
}

class SettingsFile : public ::testing::Test {
 protected:
  fs::path dir = fs::temp_directory_path() / ("settings_line_" + std::to_string(::getpid()));
  std::string path = (dir / "Velmora.ini").string();
  void SetUp() override { fs::create_directories(dir); }
  void TearDown() override {
    fs::permissions(dir, fs::perms::owner_all);
    fs::remove_all(dir);
  }
  std::string bytes() {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
};

TEST_F(SettingsFile, ScrambledFileBeginningAndEndingWithABlankReadsBack) {
  SettingsLine line = defaultSettings("05.06.2026  07:08:09");
  line.windowSize = 3;
  const std::string plain = formatSettingsLine(line);
  // A key whose first byte turns "v" into a blank and whose byte at the
  // line's last position turns the last digit into a blank.
  std::string key = "Vabcde";
  key[(plain.size() - 1) % 6] = static_cast<char>(plain.back() ^ ' ');
  if ((plain.size() - 1) % 6 == 0) GTEST_SKIP() << "both ends fall on one key byte";
  ASSERT_TRUE(writeSettingsFile(path, key, line));
  const std::string stored = bytes();
  ASSERT_EQ(stored.size(), plain.size());
  EXPECT_EQ(stored.front(), ' ');
  EXPECT_EQ(stored.back(), ' ');
  EXPECT_EQ(scrambleSettings(stored, key), plain);
  const auto back = readSettingsFile(path, key);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->windowSize, 3);
  // Another installation's key reads nothing.
  EXPECT_FALSE(readSettingsFile(path, "zzzzzz"));
}

TEST_F(SettingsFile, WrittenFileIsReadOnlyAndReplacedWhole) {
  ASSERT_TRUE(writeSettingsFile(path, "k1k2k3", defaultSettings("a")));
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0222, 0u);
  SettingsLine second = defaultSettings("b");
  second.protocol[3] = 7;
  // A read-only file is still replaced: the new line goes in beside it.
  ASSERT_TRUE(writeSettingsFile(path, "k1k2k3", second));
  EXPECT_EQ(readSettingsFile(path, "k1k2k3")->protocol[3], 7);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

// The administrator gives the line to the stations' group: no save, by
// root or by a station, takes the group's write right away again.
TEST_F(SettingsFile, ASaveKeepsTheModeOfTheFileThere) {
  ASSERT_TRUE(writeSettingsFile(path, "k1k2k3", defaultSettings("a")));
  ASSERT_EQ(::chmod(path.c_str(), 0664), 0);
  ASSERT_TRUE(writeSettingsFile(path, "k1k2k3", defaultSettings("b")));
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0664u);
  EXPECT_EQ(readSettingsFile(path, "k1k2k3")->savedAt, "b");
}

TEST_F(SettingsFile, AFileThatCannotBeWrittenIsReported) {
  // The folder named for the file is a plain file: nothing can be made in it.
  const std::string blocked = (dir / "plain").string();
  std::ofstream(blocked).close();
  EXPECT_EQ(writeSettingsFile(blocked + "/Velmora.ini", "k1k2k3", defaultSettings("b")).error, ENOTDIR);
}

TEST_F(SettingsFile, EmptyMissingOrSpecialFilesAreRefused) {
  const int failed = static_cast<int>(sys::SysCode::Failed), damaged = static_cast<int>(SettingsCode::Damaged);
  SettingsLine line;
  line.windowSize = 4;
  EXPECT_FALSE(readSettingsFile(path, "k1k2k3"));
  sys::Status why = readSettingsFile(path, "k1k2k3", line);
  EXPECT_EQ(why.code, failed);
  EXPECT_EQ(why.error, ENOENT);
  std::ofstream(path).close();
  EXPECT_FALSE(readSettingsFile(path, "k1k2k3"));
  EXPECT_EQ(readSettingsFile(path, "k1k2k3", line).code, damaged);
  fs::remove(path);
  fs::create_symlink("/dev/zero", path);
  EXPECT_FALSE(readSettingsFile(path, "k1k2k3"));
  EXPECT_EQ(readSettingsFile(path, "k1k2k3", line).code, damaged);
  EXPECT_EQ(line.windowSize, 4) << "a line not read is left as it was";
}

// A line another station keeps locked (writing it in place) is waited for:
// read whole once it is let go within the wait; held past the wait, told
// busy, never damaged. A line that is damaged is still told so.
TEST_F(SettingsFile, ALineAnotherStationHoldsIsWaitedForThenToldBusy) {
  SettingsLine written = defaultSettings("01.02.2026  10:00:00");
  written.windowSize = 3;
  ASSERT_TRUE(writeSettingsFile(path, "k1k2k3", written));
  ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
  using namespace std::chrono_literals;
  const struct Case {
    const char* what;
    std::chrono::milliseconds hold;
    int code;
  } cases[] = {
      {"let go within the wait", 1000ms, 0},
      {"held past the wait", 60000ms, static_cast<int>(SettingsCode::Busy)},
  };
  for (const Case& c : cases) {
    testutil::HeldLock held(path, F_WRLCK, c.hold);
    ASSERT_TRUE(held.taken());
    SettingsLine line;
    EXPECT_EQ(readSettingsFile(path, "k1k2k3", line).code, c.code) << c.what;
    EXPECT_EQ(line.windowSize, c.code == 0 ? 3 : 1) << c.what;
  }
  SettingsLine line;
  EXPECT_EQ(readSettingsFile(path, "zzzzzz", line).code, static_cast<int>(SettingsCode::Damaged));
}

// Where the folder refuses the replace (it is the administrator's), a save
// writes the line in place under its lock: held by another station past the
// wait, the save is told busy and the line stays as it was.
TEST_F(SettingsFile, ASaveInPlaceThatAnotherStationHoldsIsToldBusyAndChangesNothing) {
  ASSERT_TRUE(writeSettingsFile(path, "k1k2k3", defaultSettings("01.02.2026  10:00:00")));
  ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
  const std::string before = bytes();
  const bool root = testutil::runningAsRoot();
  // Root's folder for a station's user; the user's own without its write
  // right when the test is not run by root.
  fs::permissions(dir, root ? fs::perms(0755) : fs::perms(0555));
  testutil::HeldLock held(path, F_WRLCK, std::chrono::minutes(1));
  ASSERT_TRUE(held.taken());
  const auto save = [this] {
    const sys::Status s = writeSettingsFile(path, "k1k2k3", defaultSettings("02.02.2026  10:00:00"));
    return s.is(SettingsCode::Busy) ? std::string() : "code " + std::to_string(s.code) + ": " + s.text;
  };
  EXPECT_EQ(root ? testutil::runAsUser({4241, 4242}, save) : save(), "");
  EXPECT_EQ(bytes(), before);
}

// Another user's station holding the line (its save in place): a child
// process of that user locks it for `holdMs` as a save does. Returns once
// the lock is taken; the pid, or -1.
pid_t holdAsUser(const testutil::StationUser& user, const std::string& path, int holdMs) {
  int ready[2];
  if (::pipe2(ready, O_CLOEXEC) != 0) return -1;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(ready[0]);
    if (!testutil::becomeUser(user)) ::_exit(1);
    const int fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    if (fd < 0 || ::fcntl(fd, F_OFD_SETLK, &fl) != 0) ::_exit(2);
    (void)!::write(ready[1], "x", 1);
    ::usleep(static_cast<useconds_t>(holdMs) * 1000);
    ::_exit(0);
  }
  ::close(ready[1]);
  char c = 0;
  const bool taken = ::read(ready[0], &c, 1) == 1;
  ::close(ready[0]);
  if (!taken) {
    ::waitpid(pid, nullptr, 0);
    return -1;
  }
  return pid;
}

// Two users of the stations' group at a folder laid out for them: while one
// user's station holds the settings line, the other's start waits for it,
// reads it whole once it is let go, and is told busy, never damaged, when it
// is held past the wait; a save by the waiting user is told busy too and
// changes nothing.
TEST_F(SettingsFile, AnotherUsersHoldIsWaitedForThenToldBusy) {
  if (!testutil::runningAsRoot()) GTEST_SKIP() << "plays two users (root)";
  const testutil::StationUser holder{4243, 4242}, starter{4241, 4242};
  SettingsLine written = defaultSettings("01.02.2026  10:00:00");
  written.windowSize = 3;
  ASSERT_TRUE(writeSettingsFile(path, "k1k2k3", written));
  // As the layout leaves it: the folder root's, the line the group's to write.
  ASSERT_EQ(::chown(path.c_str(), 0, 4242), 0);
  ASSERT_EQ(::chmod(path.c_str(), 0664), 0);
  fs::permissions(dir, fs::perms(0755));
  const std::string before = bytes();
  const struct Case {
    const char* what;
    int holdMs;
    int code;
  } cases[] = {
      {"let go within the wait", 1000, 0},
      {"held past the wait", 30000, static_cast<int>(SettingsCode::Busy)},
  };
  for (const Case& c : cases) {
    const pid_t held = holdAsUser(holder, path, c.holdMs);
    ASSERT_GT(held, 0) << c.what;
    EXPECT_EQ(testutil::runAsUser(starter,
                                  [&] {
                                    SettingsLine line;
                                    const sys::Status s = readSettingsFile(path, "k1k2k3", line);
                                    if (s.code != c.code) return "read code " + std::to_string(s.code) + ": " + s.text;
                                    if (c.code == 0 && line.windowSize != 3) return std::string("the line read wrong");
                                    if (c.code == 0) return std::string();
                                    const sys::Status saved =
                                        writeSettingsFile(path, "k1k2k3", defaultSettings("02.02.2026  10:00:00"));
                                    return saved.is(SettingsCode::Busy) ? std::string()
                                                                        : "save code " + std::to_string(saved.code);
                                  }),
              "")
        << c.what;
    ::kill(held, SIGKILL);
    ::waitpid(held, nullptr, 0);
    EXPECT_EQ(bytes(), before) << c.what;
  }
}

TEST(SettingsPassword, HashedAndEarlierEntries) {
  const std::string hashed = *common::makePasswordValue("секрет");
  // The stored form must never hold a separator of the line.
  EXPECT_EQ(hashed.find_first_of(",*-"), std::string::npos);
  EXPECT_NE(hashed.rfind("vrkd", 0), 0u);
  struct Case {
    std::string entry, typed;
    bool admitted;
  };
  const Case cases[] = {
      {"", "anything", true},
      {hashed, "секрет", true},
      {hashed, "  секрет ", true},
      {hashed, "секрет1", false},
      {"qwerty", "qwerty", true},       // stored as such by an earlier installation
      {"qwerty", " qwerty  ", true},
      {"qwerty", "xqwertyx", false},
      {"12345", "12345", true},         // digits are a password, not a check value
  };
  for (const auto& c : cases) EXPECT_EQ(settingsPasswordAdmits(c.entry, c.typed), c.admitted) << c.entry << "/" << c.typed;
  // A hashed entry survives the line.
  SettingsLine line = defaultSettings("x");
  line.password = hashed;
  EXPECT_EQ(parseSettingsLine(formatSettingsLine(line))->password, hashed);
}

}  // namespace
}  // namespace velmora::edition51
