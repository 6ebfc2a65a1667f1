// The installed-tests list on real files: listing, taking a test in,
// blocking, deleting and the summary text.
#include "edition61/results/installed_tests.h"

#include <cerrno>

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "core/results/fixtures.h"
#include "platform/sys/attributes.h"
#include "platform/sys/files.h"
#include "edition61/results/test_files.h"
#include "core/testfiles/container.h"

using namespace velmora;
using namespace velmora::edition61;
using namespace velmora::text::literals;

namespace {


// An in-memory item of a container.
std::string item(const std::string& name, const std::string& data) { return "~" + text::padRight(name, 19) + data; }

// Opens the file in binary mode, so the bytes land unchanged and any earlier content is cut away
// first.
void writeBytes(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

// Collects only the bare names of the folder's direct entries. A set lets a test compare them with
// an expected set regardless of order; a missing folder makes the iterator throw.
std::set<std::string> namesIn(const fs::path& folder) {
  std::set<std::string> out;
  for (const auto& e : fs::directory_iterator(folder)) out.insert(e.path().filename().string());
  return out;
}

// Members are initialised in declaration order, so both paths are built from tmp.path before the
// constructor body creates the two folders. TESTS holds installed tests and elsewhere holds files
// offered for taking in.
struct Folders {
  TempFolder tmp;
  std::string tests = (tmp.path / "TESTS").string();
  std::string outside = (tmp.path / "elsewhere").string();
  Folders() {
    fs::create_directory(tests);
    fs::create_directory(outside);
  }
};

}  // namespace

// b.vrd is written before a.vrd, yet the list is expected in file-name order. notes.txt must stay
// out because only .vrd files are listed.
TEST(InstalledTests, ListShowsEveryTestFileBlockedOnesAndDamagedOnesIncluded) {
  Folders f;
  ASSERT_TRUE(writeSampleTest(f.tests + "/b.vrd", "Алгебра"_s));
  ASSERT_TRUE(writeSampleTest(f.tests + "/a.vrd", "Geometry"));
  // The hidden attribute is what the list reports as blocked.
  ASSERT_EQ(sys::setHidden(f.tests + "/a.vrd", true).code, 0);
  writeBytes(f.tests + "/c.vrd", "not a container at all");
  writeBytes(f.tests + "/notes.txt", "other files stay out");

  std::vector<InstalledTest> list = listInstalledTests(f.tests);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].file, "a.vrd");
  EXPECT_TRUE(list[0].blocked);
  EXPECT_EQ(list[0].title, "Geometry");
  EXPECT_EQ(list[1].file, "b.vrd");
  EXPECT_FALSE(list[1].blocked);
  EXPECT_EQ(list[1].title, "Алгебра"_s);
  // A file written just now carries today's date in the list's date format.
  EXPECT_EQ(list[1].date, text::formatDate(text::today()));
  EXPECT_EQ(list[2].file, "c.vrd");
  EXPECT_EQ(list[2].title, "") << "a damaged file is listed without a title";
  // A folder that doesn't exist gives an empty list, not a failure.
  EXPECT_TRUE(listInstalledTests(f.tests + "/none").empty());
}

// checkTestFile gives nullopt for a file it accepts. For every refused case here the refusal must
// be the not-a-test text, so a damaged container and a wrong kind of entry look the same to the
// user.
TEST(InstalledTests, OnlyWorkingTestFilesOfBoundedSizeAreTakenIn) {
  Folders f;
  const std::string dir = f.outside + "/";
  ASSERT_TRUE(writeSampleTest(dir + "good.vrd", "Good"));
  writeBytes(dir + "garbage.vrd", "        garbage");
  // Containers with a piece missing or broken.
  ASSERT_TRUE(testfiles::CREATEARHFILE(dir + "nocontent.vrd", {item("testd", "x")}, false,
                           std::string_view("T:Velmora-KD=6.1=vr10~htmdb=01.01.2024!!")));
  // Both entries are present, but their data can't be unpacked.
  ASSERT_TRUE(testfiles::CREATEARHFILE(dir + "badcontent.vrd",
                           {item("testd", "BZh9garbage"), item("testc", "BZh9garbage")}, false,
                           std::string_view("T:Velmora-KD=6.1=vr10~htmdb=01.01.2024!!")));
  // The long-comment case reuses good.vrd's entries and its comment from the first ':' onward,
  // behind 70000 'x'. Only the comment's length differs from the file that is accepted.
  const std::string goodComment = testfiles::FILEFROMARH(dir + "good.vrd");
  // The same entries under a comment longer than any title needs.
  ASSERT_TRUE(testfiles::CREATEARHFILE(dir + "longcomment.vrd",
                           {item("testd", testfiles::STRFROMARH(dir + "good.vrd", "testd", false)),
                            item("testc", testfiles::STRFROMARH(dir + "good.vrd", "testc", false))},
                           false, std::string(70000, 'x') + goodComment.substr(goodComment.find(':'))));
  // A file larger than any test: sparse, so it costs no disk.
  { std::ofstream(dir + "huge.vrd"); }
  // One byte over kMaxTestFileSize, so only the size check can refuse it; the content is never a
  // container.
  fs::resize_file(dir + "huge.vrd", kMaxTestFileSize + 1);
  // A folder named like a test, and missing.vrd, which is never created, must both be refused with
  // the same message as broken files.
  fs::create_directory(dir + "folder.vrd");

  struct Case {
    std::string name;
    bool accepted;
  };
  for (const Case& c : std::vector<Case>{{"good.vrd", true},
                                         {"garbage.vrd", false},
                                         {"nocontent.vrd", false},
                                         {"badcontent.vrd", false},
                                         {"longcomment.vrd", false},
                                         {"huge.vrd", false},
                                         {"folder.vrd", false},
                                         {"missing.vrd", false}}) {
    std::optional<std::string> refusal = checkTestFile(dir + c.name);
    // !refusal is true only for an accepted file. The case name is streamed so that a failure
    // shows which file it was.
    EXPECT_EQ(!refusal, c.accepted) << c.name;
    if (refusal) {
      EXPECT_EQ(*refusal, notATestMessage()) << c.name;
    }
  }
}

// The file itself is small, but one entry unpacks past kTestEntryCap. The test expects its own
// too-large message, not the not-a-test text.
TEST(InstalledTests, ATestUnpackingBeyondTheCapsIsRefusedWithItsOwnMessage) {
  Folders f;
  const std::string path = f.outside + "/big.vrd";
  std::string testd, testc;
  // The question entry is small; only testc, made of kTestEntryCap + 1 spaces, goes over the cap.
  ASSERT_EQ(testfiles::packEntry("1|1|1|5 | |01| | |\r\n", testfiles::kQuestionsMarkers, testd).code, 0);
  ASSERT_EQ(testfiles::packEntry(std::string(testfiles::kTestEntryCap + 1, ' '), testfiles::kContentMarkers, testc).code,
            0);
  ASSERT_EQ(testfiles::CREATEARHFILE(path, {item("testd", testd), item("testc", testc)}, false,
                                     std::string_view("T:Velmora-KD=6.1=vr10~htmdb=01.01.2024!!")).code,
            0);
  EXPECT_EQ(checkTestFile(path), std::string(testfiles::testTooLargeMessage(velmora::frame::coreTexts61())));
  // Planning an install gives the same refusal, so the size check runs while planning too.
  EXPECT_EQ(planAppend(path, f.tests).refusal, testfiles::testTooLargeMessage(velmora::frame::coreTexts61()));
}

TEST(InstalledTests, AppendPlanRefusesTheInstalledFileItselfBlockedTargetsAndOtherNames) {
  Folders f;
  ASSERT_TRUE(writeSampleTest(f.tests + "/Alg.vrd", "Installed"));
  ASSERT_TRUE(writeSampleTest(f.outside + "/ALG.VRD", "New"));
  ASSERT_TRUE(writeSampleTest(f.outside + "/new.vrd", "New"));
  ASSERT_TRUE(writeSampleTest(f.outside + "/test.dat", "Wrong name"));

  // A name not yet installed: the target is the tests folder plus the source's name, and an empty
  // refusal means the install may go ahead.
  AppendPlan fresh = planAppend(f.outside + "/new.vrd", f.tests);
  EXPECT_EQ(fresh.target, f.tests + "/new.vrd");
  EXPECT_FALSE(fresh.exists);
  EXPECT_EQ(fresh.refusal, "");

  // ALG.VRD matches the installed Alg.vrd without regard to case. The plan keeps the installed
  // spelling, so a replacement never leaves two names that differ only in case.
  AppendPlan replace = planAppend(f.outside + "/ALG.VRD", f.tests);
  EXPECT_EQ(replace.target, f.tests + "/Alg.vrd") << "the installed name is kept, found without regard to case";
  EXPECT_TRUE(replace.exists);
  EXPECT_EQ(replace.refusal, "");

  // Installing the installed file onto itself is refused.
  EXPECT_EQ(planAppend(f.tests + "/Alg.vrd", f.tests).refusal, sameFileMessage());
  // The same file reached by another path.
  fs::create_symlink(f.tests, f.tmp.path / "link");
  // Reached through a link to the tests folder, the file must still be seen as the same one, so
  // the comparison can't rest on the path text alone.
  EXPECT_EQ(planAppend((f.tmp.path / "link" / "Alg.vrd").string(), f.tests).refusal, sameFileMessage());

  // Its content is a working test, but a name other than .vrd is refused as not a test.
  EXPECT_EQ(planAppend(f.outside + "/test.dat", f.tests).refusal, notATestMessage());

  ASSERT_EQ(sys::setHidden(f.tests + "/Alg.vrd", true).code, 0);
  // Once the installed file is blocked (hidden), replacing it is refused with the blocked-target
  // message.
  EXPECT_EQ(planAppend(f.outside + "/ALG.VRD", f.tests).refusal, blockedTargetMessage());
}

TEST(InstalledTests, InstallReplacesTheTargetWholeAndLeavesNoTemporaryFile) {
  Folders f;
  ASSERT_TRUE(writeSampleTest(f.tests + "/t.vrd", "Old"));
  ASSERT_TRUE(writeSampleTest(f.outside + "/t.vrd", "New"));
  // The new comment begins with the title, so "New:" shows the installed file was replaced whole;
  // the folder must then hold only t.vrd, with no temporary file left behind.
  ASSERT_TRUE(installTest(f.outside + "/t.vrd", f.tests + "/t.vrd").ok());
  EXPECT_EQ(testfiles::FILEFROMARH(f.tests + "/t.vrd").substr(0, 4), "New:");
  EXPECT_EQ(namesIn(f.tests), std::set<std::string>{"t.vrd"});

  // A target that cannot be written is reported and stays as it was.
  fs::permissions(f.tests, fs::perms::owner_read | fs::perms::owner_exec);
  // root ignores folder permissions, so the unwritable-target check runs only for other users.
  if (::geteuid() != 0) {
    ASSERT_TRUE(writeSampleTest(f.outside + "/t.vrd", "Newer"));
    EXPECT_FALSE(installTest(f.outside + "/t.vrd", f.tests + "/t.vrd").ok());
    EXPECT_EQ(testfiles::FILEFROMARH(f.tests + "/t.vrd").substr(0, 4), "New:");
  }
  // Write permission is given back so the temporary tree can be removed afterwards.
  fs::permissions(f.tests, fs::perms::owner_all);
}

TEST(InstalledTests, BlockingAndErasingReportFailures) {
  Folders f;
  const std::string path = f.tests + "/t.vrd";
  ASSERT_TRUE(writeSampleTest(path, "T"));

  // Each change of the blocked flag must show in a fresh listing.
  ASSERT_TRUE(setTestBlocked(path, true).ok());
  EXPECT_TRUE(listInstalledTests(f.tests)[0].blocked);
  ASSERT_TRUE(setTestBlocked(path, false).ok());
  EXPECT_FALSE(listInstalledTests(f.tests)[0].blocked);

  ASSERT_TRUE(setTestBlocked(path, true).ok());
  // Blocking a test doesn't keep it from being erased.
  ASSERT_TRUE(eraseTest(path).ok()) << "a blocked test is erased too";
  EXPECT_FALSE(fs::exists(path));

  // A missing file: each failure carries the message shown to the user.
  EXPECT_EQ(setTestBlocked(path, true).text, "Не удалось изменить признак блокировки теста"_s);
  // On a missing file, erasing reports both the user's text and the system error, here ENOENT.
  const sys::Status erased = eraseTest(path);
  EXPECT_EQ(erased.text, "Не удалось удалить файл теста"_s);
  EXPECT_EQ(erased.error, ENOENT);
}

// A link in TESTS leads to a private file outside it (mode 0600). Listing, blocking and erasing
// must never read or change that file.
TEST(InstalledTests, ALinkIsListedAsDamagedAndNothingFollowsIt) {
  Folders f;
  const std::string target = f.outside + "/real.vrd", link = f.tests + "/link.vrd";
  ASSERT_TRUE(writeSampleTest(target, "Private"));
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
  fs::create_symlink(target, link);
  // Checks both the mode and the DOS attribute bits, which must stay 0, so a hidden flag set
  // through the link would show. The step name tells which action broke it.
  auto targetUntouched = [&](const char* step) {
    EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::owner_write) << step;
    long bits = -1;
    EXPECT_EQ(sys::getDosAttributes(target, bits).code, 0) << step;
    EXPECT_EQ(bits, 0) << step;
  };

  std::vector<InstalledTest> list = listInstalledTests(f.tests);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].file, "link.vrd");
  EXPECT_EQ(list[0].title, "");  // damaged: the file it points to is not read
  EXPECT_FALSE(list[0].blocked);

  // Blocking through the link is refused instead of marking the file it leads to.
  EXPECT_FALSE(setTestBlocked(link, true).ok());
  targetUntouched("block");
  // Erasing removes the link itself; the file it leads to must remain.
  EXPECT_TRUE(eraseTest(link).ok());
  EXPECT_FALSE(fs::is_symlink(link));
  ASSERT_TRUE(fs::exists(target));
  targetUntouched("erase");
}

TEST(InstalledTests, SummaryTextListsFileCreatorSectionsRuleAndDescription) {
  Folders f;
  const std::string path = f.tests + "/alg.vrd";
  ASSERT_TRUE(writeSampleTest(path, "Алгебра"_s, "BALL:10=отлично:0=плохо"_s,
                              "<p>Проверка&nbsp;<b>знаний</b></p>"_s));
  // The title and file name are passed with extra blanks; the expected text shows them trimmed.
  // The date is the caller's, not the file's.
  std::optional<std::string> text = testInfoText(path, " Алгебра "_s, "alg.vrd ", "31.12.2024");
  ASSERT_TRUE(text);
  // The expected text shows the rule split into lines at each ':' and the description's HTML tags
  // dropped, with &nbsp; shown as a plain space.
  EXPECT_EQ(*text, "\r\n"
                     "Алгебра\r\n"
                     "Файл теста:\r\n"
                     "alg.vrd от 31.12.2024 г.\r\n"
                     "Создан: Velmora-KD 6.1 vr10~htmdb 31.12.2024\r\n"
                     "\r\n"
                     "Разделы теста:\r\n"
                     "1:Intro:1:0:10\r\n"
                     "2:More:0:0:0\r\n"
                     "\r\n"
                     "Расчет оценки: BALL\r\n"
                     "10=отлично\r\n"
                     "0=плохо\r\n"
                     "\r\n"
                     "Проверка знаний\r\n"_s);
}

TEST(InstalledTests, SummaryOfADamagedTestIsNotMade) {
  Folders f;
  const std::string path = f.tests + "/bad.vrd";
  // A container with no testd entry and only a broken testc: no summary is made.
  ASSERT_TRUE(testfiles::CREATEARHFILE(path, {item("testc", "BZh9garbage")}, false,
                           std::string_view("T:Velmora-KD=6.1=vr10~htmdb=01.01.2024!!")));
  EXPECT_EQ(testInfoText(path, "T", "bad.vrd", "01.01.2024"), std::nullopt);
  // A file that isn't a container at all gives no summary either.
  writeBytes(path, "junk");
  EXPECT_EQ(testInfoText(path, "T", "bad.vrd", "01.01.2024"), std::nullopt);
}
