/*
 * Tests the project-file layer: path helpers, whole-file reads capped by size, GIF size reading,
 * and loadProject, which reads a project file, mends its tags and splits off the document head.
 * Each test builds its files in a TempFolder, where t / name gives the path of a file inside it.
 */
#include "edition51/testfiles/rtf_project.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "../../platform/sys/temp_folder.h"
#include "edition51/testfiles/loaded_project.h"
#include "platform/text/literal.h"

using namespace velmora::edition51;
using namespace velmora::text::literals;
using velmora::sys::PictureSize;

namespace {

void write(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

TEST(RtfProject, FileAndMediaFolder) {
  EXPECT_EQ(projectFilePath("/v/PROJECT/", "Phys"), "/v/PROJECT/Phys.rtf");
  // Only the last dot of the file name, in any letter case, starts the extension that is cut off
  // before the slash is added: v1.2.rtf gives v1.2/.
  const std::pair<const char*, const char*> cases[] = {
      {"/v/PROJECT/Phys.rtf", "/v/PROJECT/Phys/"},
      {"/v/PROJECT/Phys.RTF", "/v/PROJECT/Phys/"},
      {"/v/PROJECT/v1.2.rtf", "/v/PROJECT/v1.2/"},
      {"/v/PRO.JECT/Phys", "/v/PRO.JECT/Phys/"},  // a dot in a folder is no extension
  };
  for (const auto& [file, media] : cases) EXPECT_EQ(mediaFolderOf(file), media) << file;
}

TEST(RtfProject, WholeFileReads) {
  velmora::testutil::TempFolder t;
  write(t / "p.rtf", "{\\rtf1 x}");
  write(t / "empty.rtf", "");
  write(t / "blank.rtf", " \t\r\n ");
  write(t / "big.rtf", std::string(101, 'x'));
  // Opening a named pipe for reading would wait for a writer, so this case checks that the read
  // refuses it at once.
  ASSERT_EQ(::mkfifo((t / "fifo.rtf").c_str(), 0600), 0);
  struct Case {
    std::string file;
    bool ok;
    std::string text;
  } cases[] = {
      {"p.rtf", true, "{\\rtf1 x}"},     {"empty.rtf", false, ""},  {"blank.rtf", false, " \t\r\n "},
      {"big.rtf", false, ""},  // larger than asked: refused, not cut
      {"fifo.rtf", false, ""},  // refused without waiting for a writer
      {"missing.rtf", false, ""},
  };
  for (const Case& c : cases) {
    // Starting from "old" shows what a failed read leaves behind. With a cap of 100, the 101-byte
    // file leaves the text empty, while the all-blank file fills it yet still reports false.
    std::string text = "old";
    EXPECT_EQ(READFROMSTREAM(t / c.file, text, 100), c.ok) << c.file;
    EXPECT_EQ(text, c.text) << c.file;
  }
}

TEST(RtfProject, GifSizes) {
  velmora::testutil::TempFolder t;
  // After the signature, width and height are 16-bit values stored low byte first, so \x2C\x01
  // reads as 300 and \x10\x00 as 16. A failed read leaves the size at its default.
  write(t / "dot.gif", std::string("GIF89a\x01\x00\x01\x00\x80\x00\x00", 13));
  write(t / "wide.gif", std::string("GIF87a\x2C\x01\x10\x00", 10));
  write(t / "photo.jpg", std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF", 10));
  write(t / "cut.gif", "GIF89a\x01");
  struct Case {
    std::string file;
    bool ok;
    PictureSize size;
    std::string_view message;
  } cases[] = {
      {"dot.gif", true, {1, 1}, ""},
      {"wide.gif", true, {300, 16}, ""},
      {"photo.jpg", false, {}, kNotGifError},
      {"cut.gif", false, {}, kNotGifError},
      {"missing.gif", false, {}, kGifReadError},
  };
  for (const Case& c : cases) {
    const GifSize g = GIFSIZE(t / c.file);
    EXPECT_EQ(g.ok, c.ok) << c.file;
    EXPECT_EQ(g.size, c.size) << c.file;
    EXPECT_EQ(g.message, c.message) << c.file;
  }
}

TEST(RtfProject, LoadingRepairsTagsAndFindsTheHead) {
  velmora::testutil::TempFolder t;
  const std::string head = "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}\\pard ";
  write(t / "Phys.rtf", head + "[HEA\\b DER\\b0 ] Title [HEADER] \\par [QUE] q [QU\\i E] }");
  // The head is everything before the first tag, with its charset already mended. A missing file
  // gives an empty text and head, but the media folder is still derived from the path.
  const LoadedProject p = loadProject(t / "Phys.rtf", builtInTexts());
  const std::string repairedHead = "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fswiss\\fcharset204 Arial;}}\\pard ";
  EXPECT_EQ(p.text, repairedHead + "[HEADER] Title [HEADER] \\par [QUE] q [QUE] }");
  EXPECT_EQ(p.head, repairedHead);
  EXPECT_EQ(p.mediaFolder, t / "Phys/");

  const LoadedProject missing = loadProject(t / "Gone.rtf", builtInTexts());
  EXPECT_EQ(missing.text, "");
  EXPECT_EQ(missing.head, "");
  EXPECT_EQ(missing.mediaFolder, t / "Gone/");
}

}  // namespace
