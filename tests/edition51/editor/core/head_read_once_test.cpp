// A loaded project holds its head read once: loading more questions and
// previewing them do not read the head again. The reading of a head is seen
// in the memory it takes: each font of these heads has a face name too long
// to be kept inside its string, so reading the head makes a block of memory
// for every font. This program counts the blocks made.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <new>

#include "../../../platform/sys/temp_folder.h"
#include "edition51/editor/core/loaded_project.h"
#include "edition51/testfiles/rtf_to_html.h"
#include "core/testfiles/project_text.h"

namespace {
std::atomic<std::size_t> blocks{0};
}  // namespace

void* operator new(std::size_t size) {
  ++blocks;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using namespace velmora::edition51;
using namespace velmora::edition51::editor;

namespace {

constexpr int kFonts = 20000;

std::string project(int questions) {
  std::string t = "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}";
  for (int i = 1; i < kFonts; ++i)
    t += "{\\f" + std::to_string(i) + "\\fnil\\fcharset0 A face named " + std::to_string(i) + ";}";
  t += "}{\\colortbl ;\\red255\\green0\\blue0;}\\viewkind4\\uc1\\pard\\f0\\fs20 [HEADER] Fonts [HEADER]\\par "
       "[DESCR] About {\\b it}\\up8 2\\up0 [DESCR]\\par [SECTION]\\par 1:A:" + std::to_string(questions) +
       ":0:0\\par [SECTION]\\par ";
  for (int q = 1; q <= questions; ++q)
    t += "[QUE]\\par [DETAIL] S0100:1:1 [DETAIL]\\par Question {\\b " + std::to_string(q) + "}\\f" +
         std::to_string(q) + " in its \\cf1 own\\cf0  face\\super 2\\nosupersub\\par [QUE]\\par ";
  return t + "}";
}

class HeadReadOnce : public ::testing::Test {
 protected:
  std::string write(int questions) {
    const std::string path = folder / ("P" + std::to_string(questions) + ".rtf");
    std::ofstream(path, std::ios::binary) << project(questions);
    return path;
  }
  std::size_t blocksToLoad(const std::string& file) {
    const std::size_t before = blocks;
    const EditorProject p = loadEditorProject(file, texts);
    return blocks - before;
  }
  velmora::testutil::TempFolder folder;
  InterfaceTexts texts = builtInTexts();
};

TEST_F(HeadReadOnce, MoreQuestionsDoNotReadTheHeadAgain) {
  const std::string one = write(1), many = write(41);
  const std::size_t perQuestion = (blocksToLoad(many) - blocksToLoad(one)) / 40;
  // Reading the head once more would make a block for each of its fonts.
  EXPECT_LT(perQuestion, static_cast<std::size_t>(kFonts / 10));
}

TEST_F(HeadReadOnce, PreviewsDoNotReadTheHeadAndShowWhatReadingItWithTheQuestionShows) {
  const EditorProject p = loadEditorProject(write(12), texts);
  ASSERT_EQ(p.questions.size(), 12u);
  for (const QuestionRow& row : p.questions) {
    const std::size_t before = blocks;
    const QuestionPreview preview = previewQuestion(p, row, texts);
    EXPECT_LT(blocks - before, static_cast<std::size_t>(kFonts / 10)) << row.number;
    // The page is the one the question converted with the head before it makes.
    std::vector<std::string> styles, pictures;
    PictureRefs refs{p.mediaFolder, &pictures, {}};
    HtmlConversion conversion{&styles, {}, &refs};
    const std::string html = rtfToHtml(p.head + row.rtf + " }", conversion);
    EXPECT_NE(preview.page.find(velmora::testfiles::withoutMediaBlocks(html)), std::string::npos) << row.number;
    EXPECT_NE(preview.page.find("font-family:A face named " + std::to_string(row.number) + ";"), std::string::npos)
        << row.number;
  }
  EXPECT_NE(p.descriptionHtml.find("<sup>"), std::string::npos);
}

}  // namespace
