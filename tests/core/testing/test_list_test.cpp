// The test list read from the comments of the working test files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/sys/attributes.h"
#include "core/testfiles/container.h"
#include "core/testing/test_list.h"

using namespace velmora;
namespace fs = std::filesystem;

// Five containers and one damaged file. Only .vrd containers may be listed, "Not offered" never
// appears, and the hidden one appears only where hiding failed. The damaged file must be skipped
// without stopping the list.
TEST(TestList, ListsReadableVisibleTestsAndNeverBreaksOnADamagedFile) {
  std::string t = (fs::temp_directory_path() / "velmora-list-XXXXXX").string();
  fs::path dir = ::mkdtemp(t.data());
  auto container = [&](const std::string& name, const std::string& comment) {
    // A code of 0 means the container was written.
    ASSERT_EQ(testfiles::CREATEARHFILE((dir / name).string(), {"~x                  data"}, false, comment).code, 0);
  };
  container("b.vrd", "Second:Velmora-KD=6.1!!1:One:2:0:5*");
  container("a.vrd", "First:Velmora-KD=5.1!!1:A:1:0:0*2:B:1:0:0*");
  container("n.vrd", "Not offered:x!!1:A:1:0:0*");
  container("hidden.vrd", "Hidden:x!!1:A:1:0:0*");
  container("other.txt", "Other:x!!1:A:1:0:0*");
  // Plain text with a .vrd name: reading it fails, and the list goes on without it.
  std::ofstream(dir / "damaged.vrd") << "not a container";
  // Where the file system keeps no hidden mark, the test expects the file listed.
  bool hiddenKept =
                    sys::setHidden((dir / "hidden.vrd").string(), true).ok();

  velmora::testing::TestingSession s;
  velmora::testing::READZAG(s, dir.string());
  std::vector<std::string> titles{"First", "Second"};
  if (!hiddenKept) titles.insert(titles.begin() + 1, "Hidden");  // no extended attributes here
  EXPECT_EQ(s.testTitles, titles);
  ASSERT_FALSE(s.testFiles.empty());
  // The first entry is a.vrd's, its name in upper case. Its comment splits at "!!": title and
  // creator before it, the section text after it.
  EXPECT_EQ(s.testFiles.front().fileName, "A.VRD");
  EXPECT_EQ(s.testFiles.front().creator, "Velmora-KD=5.1");
  EXPECT_EQ(s.testSectionTexts.front(), "1:A:1:0:0*2:B:1:0:0*");
  fs::remove_all(dir);
}

// A symbolic link in the tests folder is not listed, even though its target is a readable
// container.
TEST(TestList, ALinkInTheTestsFolderIsNoTest) {
  std::string t = (fs::temp_directory_path() / "velmora-list-XXXXXX").string();
  fs::path dir = ::mkdtemp(t.data());
  fs::create_directory(dir / "TESTS");
  ASSERT_EQ(testfiles::CREATEARHFILE((dir / "real.vrd").string(), {"~x                  data"}, false,
                                     "Elsewhere:Velmora-KD=6.1!!1:A:1:0:0*").code,
             0);
  fs::create_symlink(dir / "real.vrd", dir / "TESTS" / "link.vrd");
  velmora::testing::TestingSession s;
  velmora::testing::READZAG(s, (dir / "TESTS").string());
  EXPECT_TRUE(s.testTitles.empty());
  EXPECT_TRUE(s.testFiles.empty());
  fs::remove_all(dir);
}
