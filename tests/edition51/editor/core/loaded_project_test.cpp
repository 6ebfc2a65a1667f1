/*
 * Tests for loading an editor project from RTF text and for the preview pages built from it. Each
 * test writes project text to P.rtf in a temporary folder, loads it with loadEditorProject and the
 * interface texts, then checks the EditorProject fields or the pages that previewQuestion and
 * descriptionPage make from it. Projects are put together from a shared minimal head and the
 * question helper, which wraps a key and a body in the [QUE] and [DETAIL] markers the loader looks
 * for. The tests cover the title, sections, grading rule, question limits, the hint word, page
 * layout, picture addresses and a file that cannot be read.
 */
#include "edition51/editor/core/loaded_project.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../../../platform/sys/temp_folder.h"
#include "platform/text/literal.h"

using namespace velmora::edition51;
using namespace velmora::edition51::editor;
using namespace velmora::text::literals;

namespace {

// Smallest head the tests use: document start, one font table entry and a paragraph start; every
// test appends its body and closes the outer group with a final brace itself.
const std::string kHead = "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}\\pard ";

// Builds one question block: the key between [DETAIL] markers, then the body, each followed by
// \par, all between two [QUE] markers; for example question("N5", "How many?") gives a key with no
// ":" in it.
std::string question(const std::string& detail, const std::string& body) {
  return "[QUE] \\par [DETAIL] " + detail + " [DETAIL] \\par " + body + " \\par [QUE] \\par ";
}

class LoadedProjectTest : public ::testing::Test {
 protected:
  // Every call writes the same P.rtf and overwrites the previous text, so the media folder the
  // loader reports is always P/ beside it.
  std::string write(const std::string& text) {
    const std::string path = folder / "P.rtf";
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  velmora::testutil::TempFolder folder;
  InterfaceTexts texts = builtInTexts();
};

TEST_F(LoadedProjectTest, ReadsTitleSectionsRuleAndQuestions) {
  // The header's opening marker is split by a bold group, and the expected title "My test" shows
  // the loader still finds it; the second section row has one field fewer than the first, which is
  // why it is expected under a replacement name with a total of zero.
  const std::string text =
      kHead + "[HEA{\\b DER}] My test [HEADER] \\par [DESCR] \\par About {\\b it} \\par [DESCR] \\par " +
      "[RESULT] \\par BALL:5=2:\"a:b\"=3 \\par [RESULT] \\par " +
      "[SECTION] \\par 1:First part:2:1:10 \\par 2:Bad:1:1 \\par [SECTION] \\par " +
      question("S0100:2:1", "Who {\\b is} it?") + question("N5", "How many?") +
      question("R0001:3.5:2", "[WAVE] s.wav [WAVE] \\par [PLAN] p.gif [PLAN]") + "}";
  const EditorProject p = loadEditorProject(write(text), texts);
  EXPECT_EQ(p.title, "My test");
  ASSERT_EQ(p.sections.size(), 2u);
  EXPECT_EQ(p.sections[0].name, "First part");
  EXPECT_EQ(p.sections[0].minutes, 10);
  EXPECT_EQ(p.sections[1].name, "Раздел -> Error"_w);
  EXPECT_EQ(p.sections[1].total, 0);
  // The third key "R0001:3.5:2" gives fractional points 3.5, so points are not whole numbers.
  ASSERT_EQ(p.questionCount, 3);
  EXPECT_EQ(p.questions[0].points, 2);
  EXPECT_EQ(p.questions[0].section, 1);
  // A key without ":" has no points and no section.
  EXPECT_EQ(p.questions[1].points, 0);
  EXPECT_EQ(p.questions[1].section, 0);
  EXPECT_DOUBLE_EQ(p.questions[2].points, 3.5);
  // The stored question text keeps its body up to the \par that closes it.
  EXPECT_TRUE(p.questions[0].rtf.ends_with(" \\par"));
  // Three questions against sections adding up to two: the count shows red.
  EXPECT_EQ(p.sectionTotal(), 2);
  // The quoted ":" stays inside its entry.
  EXPECT_EQ(p.gradingLabel(texts), "Расчет оценки (Балл)"_w);
  // The entries after the mode word are split on colons outside quotes and joined with CRLF; the
  // last keeps the space that stood before \par in the rule text.
  EXPECT_EQ(p.gradingEntries(), "5=2\r\n\"a:b\"=3 ");
  EXPECT_NE(p.descriptionHtml.find("About"), std::string::npos);
  // The media folder is the project file's path without its .rtf ending, plus a slash.
  EXPECT_EQ(p.mediaFolder, folder.path() + "/P/");

  // Previewing the third question takes the sound and plan file names out of their markers and
  // leaves neither those markers nor the key's marker on the page.
  const QuestionPreview q = previewQuestion(p, p.questions[2], texts);
  EXPECT_EQ(q.sound, "s.wav");
  EXPECT_EQ(q.plan, "p.gif");
  EXPECT_EQ(q.page.find("[WAVE]"), std::string::npos);
  EXPECT_EQ(q.page.find("[DETAIL]"), std::string::npos);
}

// Under a language file the hint block and the hint button both speak its
// hint word.
TEST_F(LoadedProjectTest, PreviewHintButtonInTheLanguagesWord) {
  // Not built in, the texts take the hint word from entry 9 of the Nouns table, so the page must
  // show "Clue" and not the built-in word.
  texts.builtIn = false;
  texts.tables[static_cast<std::size_t>(TextTable::Nouns)][9] = "Clue";
  const std::string text = kHead + "[HEADER] T [HEADER] " +
                           question("S1:1:1", "Which? [HINT] look closer [HINT]") + "}";
  const EditorProject p = loadEditorProject(write(text), texts);
  ASSERT_EQ(p.questionCount, 1);
  const QuestionPreview q = previewQuestion(p, p.questions[0], texts);
  EXPECT_NE(q.page.find("SIZE=1>Clue</FONT>"), std::string::npos) << q.page;
  EXPECT_EQ(q.page.find("Подсказка"_w), std::string::npos) << q.page;
}

// The description and question previews are pages of the classic page
// pieces, so their lines stay apart as in the built test, and a picture is
// shown from the file the media folder holds whatever the case of its name,
// by a real file address.
TEST_F(LoadedProjectTest, PreviewPagesKeepTheirLinesAndFindTheirPictures) {
  // The media files have lower-case names while the text names them in other cases, so the pages
  // must match names regardless of case; the second name is written as UTF-8 bytes.
  std::filesystem::create_directories(folder / "P");
  for (const char* file : {"pic.jpg", "\xd0\xa0\xd0\xb8\xd1\x81 1.gif"}) std::ofstream(folder / ("P/" + std::string(file))) << "x";
  const std::string text = kHead +
                           "[HEADER] T [HEADER] \\par [DESCR] \\par First line \\par Second ~PIC.JPG~ \\par [DESCR] \\par " +
                           question("S1:1:1", "Line one \\par Line two ~ pic.jpg : L ~ ~" + std::string("рис 1.GIF"_w) + "~") + "}";
  const EditorProject p = loadEditorProject(write(text), texts);
  ASSERT_EQ(p.questionCount, 1);
  const std::string address = "file://" + folder.path() + "/P/";
  struct Case {
    const char* what;
    std::string page, lines;
    std::vector<std::string> pictures;
  } cases[] = {
      {"description", descriptionPage(p), "First line \rSecond", {address + "pic.jpg"}},
      {"question", previewQuestion(p, p.questions[0], texts).page, "Line one \rLine two",
       {address + "pic.jpg", address + "%D0%A0%D0%B8%D1%81%201.gif"}},
  };
  for (const Case& c : cases) {
    // Each page must start with the head, put the body with dragging, selecting and the context
    // menu disabled straight after the style block, wrap the text in pre and span so a \par
    // becomes a bare CR between lines, and never use a backslash file address.
    const std::string body = "<body ondragstart=\"return false\" onselectstart=\"return false\" "
                             "oncontextmenu=\"return false\">\r\n<pre><span>";
    EXPECT_TRUE(c.page.starts_with("<html><head>")) << c.what;
    EXPECT_NE(c.page.find("</style></head>\r\n" + body), std::string::npos) << c.what << ": " << c.page;
    EXPECT_TRUE(c.page.ends_with("</span></pre></body></html>")) << c.what << ": " << c.page;
    EXPECT_NE(c.page.find(c.lines), std::string::npos) << c.what << ": " << c.page;
    for (const std::string& src : c.pictures)
      EXPECT_NE(c.page.find("src=\"" + src + "\">"), std::string::npos) << c.what << ": " << src << "\n" << c.page;
    EXPECT_EQ(c.page.find("file:\\"), std::string::npos) << c.what;
  }
}

// The label's suffix follows the rule's mode word: no rule gives the bare label, BALL one suffix,
// and both BALLS and PROC the other, so only the exact word BALL picks the first.
TEST_F(LoadedProjectTest, GradingLabelByMode) {
  struct Case {
    std::string rule, label;
  } cases[] = {
      {"", std::string("Расчет оценки"_w)},
      {"[RESULT] BALL:1=2:3=4 [RESULT]", std::string("Расчет оценки (Балл)"_w)},
      {"[RESULT] BALLS:1=2 [RESULT]", std::string("Расчет оценки (Процент)"_w)},
      {"[RESULT] PROC:50=3 [RESULT]", std::string("Расчет оценки (Процент)"_w)},
  };
  for (const Case& c : cases) {
    const EditorProject p = loadEditorProject(write(kHead + "[HEADER] T [HEADER] " + c.rule + "}"), texts);
    EXPECT_EQ(p.gradingLabel(texts), c.label) << c.rule;
  }
}

TEST_F(LoadedProjectTest, StopsAtEmptyQuestionAndAfter1500) {
  std::string text = kHead + "[HEADER] T [HEADER] " + question("S1:1:1", "one") + "[QUE] [QUE] " +
                     question("S1:1:1", "after the empty one") + "}";
  // An empty [QUE] [QUE] pair ends the list, so the question after it is not counted.
  EXPECT_EQ(loadEditorProject(write(text), texts).questionCount, 1);

  text = kHead + "[HEADER] T [HEADER] ";
  // Two questions more than kMostQuestions are written; the count stops at kMostQuestions and the
  // last kept is q1500.
  for (int i = 0; i < kMostQuestions + 2; ++i) text += question("S1:1:1", "q" + std::to_string(i + 1));
  const EditorProject p = loadEditorProject(write(text + "}"), texts);
  ASSERT_EQ(p.questionCount, kMostQuestions);
  EXPECT_NE(p.questions.back().rtf.find("q1500"), std::string::npos);
}

TEST_F(LoadedProjectTest, UnreadableFileLoadsEmpty) {
  // A missing file still yields a project that says it is loaded, with an empty title, no
  // questions, no sections and no grading rule.
  const EditorProject p = loadEditorProject(folder / "missing.rtf", texts);
  EXPECT_TRUE(p.loaded());
  EXPECT_EQ(p.title, "");
  EXPECT_EQ(p.questionCount, 0);
  EXPECT_TRUE(p.sections.empty());
  EXPECT_TRUE(p.grading.empty());
}

}  // namespace
