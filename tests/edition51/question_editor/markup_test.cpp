/*
 * Tests for the question editor's markup helpers. The pure text functions are checked against
 * tables of cases: finding a question's tag lines in a LineSource, looking for object words inside
 * one question, building question, hint, sound, plan and picture markup, rewriting a plan's detail
 * line, making a symbol's RTF, and looking up tool bar entries. The functions that copy media
 * files and save the project run in the MediaFiles fixture, which gives each test a fresh
 * TempFolder.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "edition51/question_editor/editor_tables.h"
#include "edition51/question_editor/markup.h"
#include "edition51/question_editor/project_files.h"
#include "platform/sys/temp_folder.h"  // tests/platform/sys
#include "platform/text/literal.h"

using namespace velmora;
using namespace velmora::edition51;
using namespace velmora::edition51::question_editor;
using namespace velmora::text::literals;
namespace fs = std::filesystem;

namespace {

// Lines as a box shows them: each ends with CR but the last.
LineSource linesOf(const std::vector<std::string>& lines) {
  // The lines sit behind a shared_ptr so that all three lambdas keep them alive after linesOf
  // returns.
  auto data = std::make_shared<std::vector<std::string>>(lines);
  return {[data] { return static_cast<int>(data->size()); },
          [data](int i) { return i < static_cast<int>(data->size()) ? (*data)[static_cast<std::size_t>(i)] : ""; },
          [data](int i) {
            int pos = 0;
            for (int k = 0; k < i; ++k) pos += static_cast<int>((*data)[static_cast<std::size_t>(k)].size());
            return pos;
          }};
}

TEST(FindQuestion, CountsTagLinesFromTheSecondLine) {
  // Line 0 holds "QUE" but is the head line and never counts.
  const LineSource lines = linesOf({"[QUE] head\r", "[QUE]\r", "text HINT\r", "[QUE]\r", "  [QUE]  \r", "two\r",
                                    "[QUE]\r", "[QUE]\r"});
  struct Row {
    long n;
    QuestionLines want;
  };
  for (const Row& r : {Row{1, {{1, 11, 3, 27}, true, true}}, Row{2, {{4, 33, 6, 47}, true, true}},
                       Row{3, {{7, 53, 0, 0}, true, false}}, Row{4, {}}, Row{0, {}}}) {
    const QuestionLines got = findQuestion(lines, r.n);
    EXPECT_EQ(got.pos, r.want.pos) << r.n;
    EXPECT_EQ(got.opened, r.want.opened) << r.n;
    EXPECT_EQ(got.closed, r.want.closed) << r.n;
  }
}

TEST(FindQuestion, ObjectWordsInsideTheQuestionOnly) {
  const LineSource lines = linesOf({"head\r", "[QUE]\r", "[WAVE] a.wav [WAVE]\r", "[QUE]\r", "[HINT]\r"});
  const QuestionPosition p = findQuestion(lines, 1).pos;
  EXPECT_TRUE(objectInQuestion(lines, p, "WAVE"));
  EXPECT_FALSE(objectInQuestion(lines, p, "HINT"));  // after the closing line
  EXPECT_FALSE(objectInQuestion(lines, p, "PLAN"));
}

// The insertion dialogs' file filters name the kind and the extensions.
TEST(Markup, MediaFiltersNameTheirExtensions) {
  const InterfaceTexts texts = builtInTexts();
  const struct {
    MediaKind kind;
    std::string filter;
  } cases[] = {
      {MediaKind::Sound, std::string("Звук WAV MID MP3 (*.wav *.mid *.mp3)"_w)},
      {MediaKind::Picture, std::string("Изображение JPG GIF (*.jpg *.gif)"_w)},
      {MediaKind::Plan, std::string("Изображение GIF (*.gif)"_w)},
  };
  for (const auto& c : cases) EXPECT_EQ(mediaFilter(c.kind, texts), c.filter);
}

TEST(Markup, QuestionBlockPerType) {
  const std::string sep(60, '-');
  struct Row {
    char letter;
    std::string detail;
  };
  for (const Row& r : {Row{' ', "[DETAIL]  000000000:3:2 [DETAIL]"}, Row{'R', "[DETAIL] R000000000:3:2 [DETAIL]"},
                       Row{'I', "[DETAIL] I000000000:3:2 [DETAIL]"},
                       Row{'S', "[DETAIL] S  * * * * * * * * * *  :3:2 [DETAIL]"},
                       Row{'P', "[DETAIL] P  * * * * * * * * * *  :3:2 [DETAIL]"}}) {
    EXPECT_EQ(questionBlock(r.letter, 3, 2, "Text?"),
              "\r\n" + sep + "\r\n[QUE]\r\n" + r.detail + "\r\nText?\r\n[QUE]\r\n")
        << r.letter;
  }
}

TEST(Markup, LinesAndPictureReferences) {
  EXPECT_EQ(hintBlock("Look"), "[HINT]\r\nLook\r\n[HINT]\r\n");
  EXPECT_EQ(waveLine("a.wav"), "[WAVE] a.wav [WAVE]\r\n");
  EXPECT_EQ(planLine("p.gif"), "[PLAN] p.gif [PLAN]\r\n");
  struct Row {
    char align;
    long scale;
    std::string want;
  };
  // In these rows the scale shows only for 1, 50 and 99, not for 0, 100 or 101, and the alignment
  // letter shows only when it is nonzero.
  for (const Row& r : {Row{'R', 50, "~ f.jpg: R: 50 ~"}, Row{0, 100, "~ f.jpg ~"}, Row{0, 0, "~ f.jpg ~"},
                       Row{'L', 101, "~ f.jpg: L ~"}, Row{0, 1, "~ f.jpg: 1 ~"}, Row{'C', 99, "~ f.jpg: C: 99 ~"}})
    EXPECT_EQ(pictureReference("f.jpg", r.align, r.scale), r.want) << r.align << r.scale;
}

TEST(Markup, PlanDetailKeepsPointsAndSection) {
  // The detail takes column, row, width, height in that order, giving "P 12 30 100 40". The ":2:1"
  // and ":5:3" after it are kept from the old line.
  const editor::Zone zone{.row = 30, .column = 12, .height = 40, .width = 100};
  // An input ending in CR gets two blanks before the closing tag. The second input, with no blank
  // there, gets one.
  EXPECT_EQ(planDetailLine("[DETAIL] 000000000:2:1 [DETAIL]\r", zone), "[DETAIL] P 12 30 100 40:2:1  [DETAIL]\r\n");
  EXPECT_EQ(planDetailLine("[DETAIL] S  * * *  :5:3[DETAIL]", zone), "[DETAIL] P 12 30 100 40:5:3 [DETAIL]\r\n");
  EXPECT_EQ(planDetailLine("[DETAIL] broken [DETAIL]", zone), std::nullopt);
}

TEST(Markup, SymbolDocumentCarriesTheFormat) {
  // The colour's low byte is red, so 255 + 256 * 128 gives red 255, green 128, blue 0. The 24
  // half-points become \fs24.
  const std::string rtf = symbolRtf('\xE1', 1, {.halfPoints = 24, .color = 255 + 256 * 128, .bold = true,
                                                 .italic = false, .underline = true});
  EXPECT_NE(rtf.find("{\\colortbl ;\\red255\\green128\\blue0;}"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("\\viewkind4\\uc1\\pard\\f1\\cf1\\fs24\\b\\ul \\'e1}"), std::string::npos) << rtf;
  EXPECT_EQ(rtf.find("\\i"), std::string::npos);
  // With the default format, the document ends with the bare character after a blank.
  EXPECT_EQ(symbolRtf('a', 2, {}).substr(symbolRtf('a', 2, {}).size() - 3), " a}");
}

TEST(EditorTables, ToolBarEntriesFromAFormat) {
  // Colour numbers map to colour list entries. 0 gives 1, and white, 255 in each byte, gives 16.
  EXPECT_EQ(SCANCLR(0), 1);
  EXPECT_EQ(SCANCLR(255 + 256 * 128), 12);      // the orange entry
  EXPECT_EQ(SCANCLR(255 + 256 * 255), 1);       // yellow is not in the list
  EXPECT_EQ(SCANCLR(255 * 65536 + 255 * 256 + 255), 16);
  // A face matching no entry gives 0, as size 13 does for the size list.
  EXPECT_EQ(faceEntry("Times New Roman"), 8);
  EXPECT_EQ(faceEntry("Times"), 8);
  EXPECT_EQ(faceEntry("Liberation Sans"), 0);
  EXPECT_EQ(sizeEntry(13), 0);
  EXPECT_EQ(sizeEntry(1), 3);  // "10" begins with "1"
  EXPECT_EQ(sizeEntry(48), 15);
}

// write goes through an ofstream, so a name inside a subfolder works only once that folder exists.
class MediaFiles : public ::testing::Test {
 protected:
  testutil::TempFolder folder;
  InterfaceTexts texts = builtInTexts();
  std::string path(const std::string& name) const { return folder.path() + "/" + name; }
  void write(const std::string& name, const std::string& bytes) { std::ofstream(path(name), std::ios::binary) << bytes; }
};

TEST_F(MediaFiles, CopiedOnceAndReplacedOnlyWhenTheAuthorAgrees) {
  write("a.wav", "new");
  const std::string media = path("proj/");
  // answer(yes) builds the replace question's callback: it ignores the question text and returns
  // yes.
  const auto answer = [](bool yes) { return [yes](std::string_view) { return yes; }; };
  // Nothing is at the destination yet, so the copy succeeds. It also makes proj/, which the later
  // write into proj/a.wav needs.
  MediaFile m = copyIntoMediaFolder(path("a.wav"), media, texts, answer(false));
  ASSERT_TRUE(m.ok()) << m.message;
  EXPECT_EQ(m.name, "a.wav");
  const auto kept = [this] {
    std::ifstream in(path("proj/a.wav"));
    return std::string((std::istreambuf_iterator<char>(in)), {});
  };
  write("proj/a.wav", "old");
  // A file with that name is now there, so the callback's answer decides whether it is replaced.
  m = copyIntoMediaFolder(path("a.wav"), media, texts, answer(false));
  EXPECT_FALSE(m.ok());
  EXPECT_EQ(m.message, "");  // the author said no: nothing to report
  EXPECT_EQ(kept(), "old");
  m = copyIntoMediaFolder(path("a.wav"), media, texts, answer(true));
  EXPECT_TRUE(m.ok());
  EXPECT_EQ(kept(), "new");
}

TEST_F(MediaFiles, RefusalsNameTheProblem) {
  write("a.wav", "x");
  write("b[1].wav", "x");
  write("proj", "a file where the media folder should be");
  struct Row {
    std::string chosen, mediaFolder, messageStart;
  };
  // The refusal is this text, CRLF, then the path. An empty chosen path leaves only the text and
  // CRLF.
  const std::string missing(std::string("Отсутствует файл "_w) + "\r\n");
  for (const Row& r : {Row{path("none.wav"), path("m/"), missing + path("none.wav")},
                       Row{"", path("m/"), missing},
                       Row{path("b[1].wav"), path("m/"), std::string("Недопустимое имя файла: "_w) + "b[1].wav"},
                       // The media folder cannot be made: nothing arrives, nothing is referred to.
                       Row{path("a.wav"), path("proj/"), missing + path("proj/a.wav")}}) {
    // A null answer is passed because none of these rows gets as far as the replace question.
    const MediaFile m = copyIntoMediaFolder(r.chosen, r.mediaFolder, texts, nullptr);
    EXPECT_FALSE(m.ok()) << r.chosen;
    EXPECT_EQ(m.message, r.messageStart) << r.chosen;
  }
}

TEST_F(MediaFiles, FailedSaveIsReported) {
  write("blocker", "a file where the project's folder should be");
  // The message names the file and why in the person's words (never the
  // system's English); the status keeps the write's cause and errno.
  struct Case {
    std::string file;
    int error;
  } cases[] = {
      {path("blocker/p.rtf"), ENOTDIR},
      {path("none/p.rtf"), ENOENT},
  };
  for (const Case& c : cases) {
    const sys::Status failure = saveProjectFile(c.file, "{\\rtf1 new}", texts);
    EXPECT_TRUE(failure.is(sys::SysCode::Failed)) << c.file << ": " << failure.code;
    EXPECT_EQ(failure.error, c.error) << c.file;
    EXPECT_NE(failure.text.find(c.file + "\r\n" + std::string("Ошибка записи, код "_w) + std::to_string(c.error)),
              std::string::npos)
        << failure.text;
  }
}

TEST_F(MediaFiles, SaveReplacesTheWholeFileAndLeavesNoTemporaryFile) {
  // The old file is far longer than the new text, so any leftover tail would show in the
  // comparison below.
  write("p.rtf", std::string(5000, 'o'));
  EXPECT_TRUE(saveProjectFile(path("p.rtf"), "{\\rtf1 new}", texts));
  std::ifstream in(path("p.rtf"));
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "{\\rtf1 new}");
  int entries = 0;
  // Every entry other than p.rtf is counted, so a temporary file left behind makes the count
  // nonzero.
  for (const auto& e : fs::directory_iterator(folder.path())) entries += e.path().filename() != "p.rtf";
  EXPECT_EQ(entries, 0);
}

}  // namespace
