/*
 * Tests for the frame's start-up pieces. They pin the fixed HTML blocks byte for byte and check
 * how makeProgramState derives folders and identity from the program path. They also check how
 * applyWindowSize sets scale factors and font sizes, and which start mode directMode picks. In a
 * temporary directory they check what deleteWorkingCopies and createProgramFolders do on disk.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/frame/html_blocks.h"
#include "edition61/frame/program_state.h"
#include "platform/text/literal.h"

namespace fs = std::filesystem;
using velmora::frame::CHTMLBODY;
using velmora::frame::CHTMLEND;
using velmora::frame::CHTMLHEAD;
using velmora::frame::CNAV1;
using velmora::frame::CNAV2;
using velmora::frame::deleteWorkingCopies;
using velmora::frame::hintButtonHtml;
using namespace velmora::edition61;
using namespace velmora::text::literals;

TEST(HtmlBlocks, ByteExact) {
  EXPECT_EQ(CHTMLHEAD,
            "<html><head>\r\n<meta http-equiv=\"Content-Type\" content=\"text/html; "
            "charset=windows-1251\">\r\n");
  EXPECT_EQ(CHTMLBODY,
            "<body ondragstart=\"return false\" onselectstart=\"return false\" "
            "oncontextmenu=\"return false\">");
  EXPECT_EQ(CHTMLEND, "</body></html>");
  EXPECT_EQ(CNAV1, "'navhint'");
  EXPECT_EQ(CNAV2, "'navhint_'");
  // The double space before onclick and the unquoted onclick value are part of the expected bytes,
  // and the label comes from the edition's core texts.
  const std::string expected =
      "<table width=100><tr><td class=\"navhint\" align=\"center\" "
      "onmouseout=\"this.className='navhint'\" onmouseover=\"this.className='navhint_'\"  "
      "onclick=document.getElementById(\"OBV\").style.display=\"block\";><FONT color=\"BLACK\" "
      "SIZE=1>" +
      std::string("Подсказка"_w) + "</FONT></td></tr></table>";
  EXPECT_EQ(hintButtonHtml(velmora::frame::coreTexts61()), expected);
}

TEST(ProgramState, FoldersIdentityAndBlocks) {
  // Folders hang off the program file's parent. The user name is only trimmed, while the computer
  // name is trimmed and upper-cased.
  ProgramState st = makeProgramState("/opt/vr/Velmora", "/run/user/1/VR6", 1920, 1080,
                                     "  ivanov ", "\tlab-pc7  ");
  EXPECT_EQ(st.appFolder, "/opt/vr");
  EXPECT_EQ(st.testsFolder, "/opt/vr/TESTS/");
  EXPECT_EQ(st.documentsFolder, "/opt/vr/DOCUM/");
  EXPECT_EQ(st.projectsFolder, "/opt/vr/PROJECT/");
  EXPECT_EQ(st.workFolder, "/opt/vr/WRK/");
  EXPECT_EQ(st.tempFolder, "/run/user/1/VR6/");
  EXPECT_EQ(st.programFile, "/opt/vr/Velmora");
  EXPECT_EQ(st.userName, "ivanov");
  EXPECT_EQ(st.computerName, "LAB-PC7");
  EXPECT_EQ(st.appName, "Velmora-KD");
  EXPECT_EQ(st.version, "6.1");
  EXPECT_EQ(st.hintButton, hintButtonHtml(velmora::frame::coreTexts61()));
  EXPECT_EQ(st.colours[2], (velmora::common::Colour{95, 123, 158}));
  // The number packs the channels as red + 256*green + 65536*blue, so 35, 80, 130 gives 8540195.
  EXPECT_EQ(st.textColour.number(), 35 + 256 * 80 + 65536 * 130);

  // With the program at the root, the subfolders join onto "/" without a doubled slash.
  ProgramState root = makeProgramState("/Velmora", "/tmp/VR6/", 800, 600, "u", "c");
  EXPECT_EQ(root.appFolder, "/");
  EXPECT_EQ(root.testsFolder, "/TESTS/");
  EXPECT_EQ(root.programFile, "/Velmora");
}

TEST(Setscreen, FactorsAndFonts) {
  struct Case {
    int size;
    double kw, kh;
    std::array<int, 7> fonts;  // 8 9 10 11 12 14 16
  };
  const Case cases[] = {
      {1, 1, 1, {8, 9, 10, 11, 12, 14, 16}},
      {2, 1.28, 1.28, {10, 11, 12, 14, 15, 17, 20}},
      {3, 1.6, 1.2, {9, 10, 12, 13, 14, 16, 19}},
      {4, 2.4, 1.8, {14, 16, 18, 19, 21, 25, 28}},
      {5, 1.8, 1.8, {14, 16, 18, 19, 21, 25, 28}},
      // Damaged values are taken as 1, also after another size was set.
      {0, 1, 1, {8, 9, 10, 11, 12, 14, 16}},
      {6, 1, 1, {8, 9, 10, 11, 12, 14, 16}},
      {-3, 1, 1, {8, 9, 10, 11, 12, 14, 16}},
  };
  for (const Case& c : cases) {
    ProgramState st = makeProgramState("/p/Velmora", "/t", 1920, 1080, "", "");
    // Setting size 4 first shows that each later call replaces the earlier factors; an invalid
    // size falls back to 1 instead of keeping 4. The expected fonts equal the base size times
    // heightScale with the fraction dropped; for size 2, 14*1.28=17.92 gives 17.
    applyWindowSize(st, 4);
    applyWindowSize(st, c.size);
    EXPECT_DOUBLE_EQ(st.widthScale, c.kw) << c.size;
    EXPECT_DOUBLE_EQ(st.heightScale, c.kh) << c.size;
    const std::array<int, 7> got{st.font8, st.font9, st.font10, st.font11,
                                 st.font12, st.font14, st.font16};
    EXPECT_EQ(got, c.fonts) << c.size;
  }
}

TEST(DirectMode, FirstLetterChoosesTheMode) {
  using velmora::common::StartMode;
  // Only the first letter counts, in either case, and a leading space is not skipped, so " t"
  // gives None.
  constexpr auto N = StartMode::None, T = StartMode::Testing, G = StartMode::Editor;
  EXPECT_EQ(directMode(std::nullopt), N);
  EXPECT_EQ(directMode(""), N);
  EXPECT_EQ(directMode("t"), T);
  EXPECT_EQ(directMode("Test"), T);
  EXPECT_EQ(directMode("gen"), G);
  EXPECT_EQ(directMode("G"), G);
  EXPECT_EQ(directMode("x"), N);
  EXPECT_EQ(directMode(" t"), N);
}

// Each test gets a fresh directory from mkdtemp, which is removed with everything in it
// afterwards.
class TempDir : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/vrframeXXXXXX";
    dir = mkdtemp(tmpl);
  }
  void TearDown() override { fs::remove_all(dir); }
  void touch(const fs::path& p) { std::ofstream(p) << "x"; }
  std::string dir;
};

TEST_F(TempDir, ExitDeletesOnlyRegularVrdFiles) {
  const fs::path work = fs::path(dir) / "VR6";
  const fs::path outside = fs::path(dir) / "keep.vrd";
  fs::create_directory(work);
  touch(outside);
  touch(work / "a.vrd");
  touch(work / "B.VRD");
  touch(work / "picture.gif");
  touch(work / "a.vrd.bak");
  fs::create_directory(work / "x.vrd");
  touch(work / "x.vrd" / "inner.vrd");
  fs::create_symlink(outside, work / "link.vrd");

  // Only a.vrd and B.VRD are deleted: regular top-level files whose extension is .vrd in any case.
  // A directory named x.vrd and its contents are left, as are the symlink, its target outside and
  // the .bak file.
  EXPECT_EQ(deleteWorkingCopies(work.string() + "/"), 2);
  EXPECT_FALSE(fs::exists(work / "a.vrd"));
  EXPECT_FALSE(fs::exists(work / "B.VRD"));
  EXPECT_TRUE(fs::exists(work / "picture.gif"));
  EXPECT_TRUE(fs::exists(work / "a.vrd.bak"));
  EXPECT_TRUE(fs::exists(work / "x.vrd" / "inner.vrd"));
  EXPECT_TRUE(fs::is_symlink(work / "link.vrd"));
  EXPECT_TRUE(fs::exists(outside));
  // A folder that does not exist deletes nothing and returns 0.
  EXPECT_EQ(deleteWorkingCopies((fs::path(dir) / "missing").string()), 0);
}

TEST_F(TempDir, StartUpMakesFoldersButNotWork) {
  const fs::path app = fs::path(dir) / "app";
  fs::create_directory(app);
  touch(app / "TESTS");  // a file where a folder should be: not reported
  ProgramState st = makeProgramState((app / "Velmora").string(), (fs::path(dir) / "VR6").string(),
                                     800, 600, "", "");
  const fs::path before = fs::current_path();
  // createProgramFolders also makes the app folder current; the old one is restored so the
  // fixture's removal and later tests are not affected.
  createProgramFolders(st);
  EXPECT_EQ(fs::current_path(), app);
  fs::current_path(before);
  EXPECT_TRUE(fs::is_directory(app / "DOCUM"));
  EXPECT_TRUE(fs::is_directory(app / "PROJECT"));
  EXPECT_TRUE(fs::is_regular_file(app / "TESTS"));
  EXPECT_FALSE(fs::exists(app / "WRK"));
  struct stat sb {};
  ASSERT_EQ(stat((fs::path(dir) / "VR6").c_str(), &sb), 0);
  // Only the permission bits are compared: the temp folder is made for its owner alone.
  EXPECT_EQ(sb.st_mode & 0777, 0700u);
}
