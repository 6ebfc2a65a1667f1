/*
 * Tests of the edition 6.1 builder, APPLP, which turns a project folder into a working test file
 * and a log. The Builder fixture lays out a program folder whose project folder holds small media
 * files and two links leading out of it. It writes the project text with CREATEBHT and builds with
 * a callback that records every question it is asked and answers with `replace`. Each test checks
 * the outcome (Built, Stopped, Cancelled or Refused) and the log text and log file, and reads the
 * written test file back to check its comment, media list, question lines and pages.
 */
#include <gtest/gtest.h>

#include "platform/text/literal.h"
#include "edition61/builder/builder.h"
#include "core/testfiles/container.h"
#include "core/testfiles/media_folder.h"
#include "edition61/builder/project_file.h"
#include "core/testfiles/temp_folder.h"
#include "core/testfiles/test_format.h"

using namespace velmora;
using velmora::testfiles::BuildOutcome;
using velmora::testfiles::CREATEBHT;
using velmora::testfiles::Edition;
using velmora::testfiles::linkRefusal;
using velmora::testfiles::QuestionLine;
using velmora::testfiles::QuestionPage;
using velmora::testfiles::readWorkingTest;
using velmora::testfiles::STRFROMARH;
using velmora::testfiles::styleBlock;
using namespace velmora::edition61;
using namespace velmora::text::literals;
using velmora::testing_support::readBytes;
using velmora::testing_support::TempFolder;
using velmora::testing_support::writeBytes;
namespace fs = std::filesystem;

namespace {

// Copies a view into a std::string, so that pieces written with the _w literal can be joined with
// + to plain strings.
std::string w(std::string_view s) { return std::string(s); }

// Sixty dashes end the log head; body() cuts the log there.
const std::string kDash60(60, '-');
// Eleven dashes end the list of questions; the problems found afterwards and the closing file line
// or "Test ERROR!" follow them.
const std::string kDash11(11, '-');

struct Builder : ::testing::Test {
  TempFolder top;
  BuildRequest request;
  std::vector<std::string> asked;
  // What the confirmation callback answers; `asked` keeps every message it was given, in order.
  bool replace = true;
  void SetUp() override {
    request.name = "p";
    // The project folder is PROJECT/p below the program folder, and the test file goes to
    // TESTS/p.vrd.
    request.projectFolder = top.path / "PROJECT" / "p";
    request.testsFolder = top.path / "TESTS";
    request.programFolder = top.path;
    request.webAddress = "http://example.org";
    fs::create_directories(request.projectFolder);
    fs::create_directories(request.testsFolder);
    // Each media file holds "bytes of " and its name, so a packed entry can be traced to its file,
    // as in the A.GIF check.
    for (const char* f : {"a.gif", "s.wav", "plan.gif", "s.txt", "clip.mwav", "plan.png"})
      writeBytes(request.projectFolder / f, std::string("bytes of ") + f);
    // A file outside the project folder, reached both by "../out.wav" and by link.wav.
    writeBytes(top.path / "PROJECT" / "out.wav", "outside");
    // Links in the project folder lead out of it.
    writeBytes(top.path / "secret.gif", "private bytes");
    // secret.gif is readable by its owner only, and its bytes must never turn up in the test file.
    fs::permissions(top.path / "secret.gif", fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink(top.path / "PROJECT" / "out.wav", request.projectFolder / "link.wav");
    fs::create_symlink(top.path / "secret.gif", request.projectFolder / "link.gif");
  }
  // The later tests that damage p.bht show that the builder reads the file written here.
  void save(const std::string& text) { ASSERT_TRUE(CREATEBHT(request.projectFolder / "p", text)); }
  BuildResult build() {
    return APPLP(request, [this](std::string_view m) {
      asked.emplace_back(m);
      return replace;
    });
  }
  fs::path testFile() const { return request.testsFolder / "p.vrd"; }
  // The log after its head (header line, title, project, date and the dashes).
  static std::string body(const std::string& log) {
    // With no dashes the whole log is returned, so a failing comparison shows everything.
    std::size_t at = log.find(kDash60);
    return at == std::string::npos ? log : log.substr(at + kDash60.size());
  }
};

// Header, description, result rule and sections, then the questions after <HR>; a caller can pass
// an empty rule.
std::string project(const std::string& sections, const std::string& questions,
                    const std::string& rule = "PROC:90=5:0=2") {
  return "[HEADER] <B>Chem</B> [HEADER] <BR>[DESCR] <P>About</P> [DESCR]<BR>[RESULT] " + rule +
         " [RESULT]<BR>[SECTION] " + sections + " [SECTION]<HR>" + questions;
}

// Question 1 has key 0100, 5 points, section 1 and a sound. Question 2 is an S key with a hint and
// the same sound. Question 3 is an R key in section 1 with a plan and the picture of question 1.
const std::string kGoodQuestions =
    "[QUE] Pick <IMG src=\"a.gif\"> [DETAIL] 0100:5:1 [DETAIL] [WAVE] s.wav [WAVE] [QUE]<HR>" +
    w("[QUE] Capital? [DETAIL] S Москва :2:2 [DETAIL][HINT] big city [HINT] [WAVE]s.wav[WAVE][QUE]"_w) +
    "[QUE] Order [DETAIL] R 3,1,2 :1.5:1 [DETAIL] [PLAN] plan.gif [PLAN] <IMG src=\"a.gif\"> [QUE]";
// Section 1 counts 2 questions (1 and 3) and section 2 counts 1 (question 2), so the counts match
// the questions given.
const std::string kGoodSections = "1:Alpha One:2:0:10* <BR>2:Beta:1:1:0*";

}  // namespace

TEST_F(Builder, GoodProjectGivesAWorkingTestThatReadsBack) {
  save(project(kGoodSections, kGoodQuestions));
  BuildResult r = build();
  ASSERT_EQ(r.outcome, BuildOutcome::Built) << r.logText;
  EXPECT_TRUE(asked.empty());

  // The log: header line, head, one line a question, the file name; CR LF.
  EXPECT_EQ(r.log, top.path / "projectlog.txt");
  EXPECT_EQ(readBytes(r.log), r.logText);
  std::string head = "Velmora-KD v6.1  http://example.org\r\n" +
                     w("Наименование теста: Chem\r\nПроект: p\r\nДата: "_w) +
                     text::formatDate(text::today()) + w("  Время: "_w);
  ASSERT_EQ(r.logText.substr(0, head.size()), head);
  // Skipping the eight characters of the time after "Время: " leaves the line end and the sixty
  // dashes.
  EXPECT_EQ(r.logText.substr(head.size() + 8, 2 + kDash60.size()), "\r\n" + kDash60);
  EXPECT_EQ(body(r.logText), w("\r\n    Вопрос N 1\r\n    Вопрос N 2\r\n    Вопрос N 3\r\n"_w) + kDash11 +
                                 w("\r\nФайл p.vrd"_w));

  auto test = readWorkingTest(testFile().string(), velmora::testfiles::Edition::v61);
  ASSERT_TRUE(test);
  EXPECT_EQ(test->comment.title, "Chem");
  EXPECT_EQ(test->comment.creator, "Velmora-KD=6.1=vr10~htmdb=" + text::formatDate(text::today()));
  // The blank in "Alpha One" is dropped when the section is read back.
  EXPECT_EQ(test->comment.sections,
            (std::vector<testfiles::Section>{{1, "AlphaOne", 2, 0, 10}, {2, "Beta", 1, 1, 0}}));
  // the sound of two questions once, every picture reference again
  EXPECT_EQ(test->media, (std::vector<std::string>{"s.wav", "plan.gif", "a.gif", "a.gif"}));
  // The R key "3,1,2" is stored as "312"; the S key keeps its text.
  EXPECT_EQ(test->questions, (std::vector<QuestionLine>{
                                 {1, 1, 1, "5", ' ', "0100", "s.wav", ""},
                                 {2, 2, 1, "2", 'S', w("Москва"_w), "s.wav", ""},
                                 {3, 1, 2, "1.5", 'R', "312", "", "plan.gif"},
                             }));
  EXPECT_EQ(test->content.style, styleBlock());
  EXPECT_EQ(test->content.description, "<P>About</P>");
  EXPECT_EQ(test->content.rule, "PROC:90=5:0=2");
  // The [DETAIL], [WAVE] and [PLAN] blocks leave blanks behind in the page text, and the hint
  // becomes the block from hintBlock.
  EXPECT_EQ(test->content.questions,
            (std::vector<QuestionPage>{
                {1, "Pick <IMG src=\"a.gif\">  "},
                {2, w("Capital? "_w) + " " + hintBlock(Edition::v61, "big city") + "  "},
                {3, "Order   <IMG src=\"a.gif\">"},
            }));
}

TEST_F(Builder, ProblemsOfTheWholeProjectStopWithTheirMessage) {
  struct Case {
    std::string text, message;
  };
  // Each case is a fault of the whole project: no header, ":" or "!" in the title, broken or
  // missing section separators, a bad section, more chosen than exist, and a rule that fails the
  // check.
  const Case cases[] = {
      {"[QUE][QUE]", w("Ошибка заголовка файла"_w)},
      {"[HEADER] Tit:le [HEADER]" + project(kGoodSections, ""),
       w("Заголовок теста не может содержать \":\" и \"!\""_w)},
      {"[HEADER] Wow! [HEADER]" + project(kGoodSections, ""),
       w("Заголовок теста не может содержать \":\" и \"!\""_w)},
      {project("1:a:1:0:0", ""), w("Отсутствует разделитель "_w) + "\"*\" [SECTION]"},
      {project("* *", ""), w("Отсутствует [SECTION]"_w)},
      {project("1:a:1:0:0*2:b:1*", ""), w("Раздел -> Error"_w)},
      {project("1:MyError:1:0:0*", ""), "MyError"},
      {project("1:a:1:2:0*", ""), w("a\r\nВыбрать > Всего"_w)},
      {project("1:a!:1:0:0*", ""), w("a!\r\nНазвание раздела не может содержать \"!\""_w)},
      {project("1:a:1:0:0*", "", "PROC:0=5:50=3"), w("Отсутствует [RESULT]"_w)},
  };
  // Each project text is written over the last, and a stop writes no log.
  for (const auto& c : cases) {
    save(c.text);
    BuildResult r = build();
    EXPECT_EQ(r.outcome, BuildOutcome::Stopped) << c.message;
    EXPECT_EQ(r.message, c.message);
    EXPECT_TRUE(r.log.empty());
  }
  // A file that does not decompress stops with the project's name as the message, leaving neither
  // the log file nor the test file.
  writeBytes(request.projectFolder / "p.bht", "BZh9 damaged");
  BuildResult r = build();
  EXPECT_EQ(r.outcome, BuildOutcome::Stopped);
  EXPECT_EQ(r.message, "p");
  EXPECT_FALSE(fs::exists(top.path / "projectlog.txt"));
  EXPECT_FALSE(fs::exists(testFile()));
}

TEST_F(Builder, AnExistingTestFileIsReplacedOnlyAfterConfirmation) {
  save(project(kGoodSections, kGoodQuestions));
  writeBytes(testFile(), "old test");
  // A refused replacement cancels before anything is written: the old test file stays and no log
  // file is made.
  replace = false;
  EXPECT_EQ(build().outcome, BuildOutcome::Cancelled);
  EXPECT_EQ(asked, std::vector<std::string>{w("Файл рабочего теста существует"_w)});
  EXPECT_EQ(readBytes(testFile()), "old test");
  EXPECT_FALSE(fs::exists(top.path / "projectlog.txt"));
  // The same project then builds once the answer is yes.
  replace = true;
  EXPECT_EQ(build().outcome, BuildOutcome::Built);
  EXPECT_TRUE(readWorkingTest(testFile().string(), velmora::testfiles::Edition::v61));
}

TEST_F(Builder, QuestionProblemsAreLoggedAndNoFileIsWritten) {
  struct Case {
    std::string question;  // between the "[QUE]" pair
    std::string lines;     // the problem lines logged for it
    bool lined;            // whether it still got its question line
  };
  const std::string E = "\r\n ERROR! ";
  // `lined` false means the question got no question line. The section's count of 1 then differs
  // from the 0 lines found, and one more error follows the dashes.
  const Case cases[] = {
      {"", E + w(" Отсутствует вопрос"_w) + "\r\n", false},
      {"text only", E + w(" Отсутствует [DETAIL]"_w) + "\r\n", false},
      {"[DETAIL] 0100:1 [DETAIL]", E + "  [DETAIL]", false},
      {"[DETAIL] 1:1:1 [DETAIL]", E + w("Отсутствует информация об ответе"_w), false},
      {"[DETAIL] 01:1:7 [DETAIL]", E + w("Отсутствует раздел N 7"_w), false},
      {"[DETAIL] 01:1: 07 x [DETAIL]", E + w("Отсутствует раздел N 7"_w), false},
      {"see PLAN [DETAIL] 01:1:1 [DETAIL]", E + w(" Отсутствует [PLAN]"_w) + "\r\n", true},
      {"[WAVE][WAVE][DETAIL] 01:1:1 [DETAIL]", E + w(" Отсутствует [WAVE]"_w) + "\r\n", true},
      {"[DETAIL] S\t:1:1 [DETAIL]", E + w(" S - Не соответствует ответу"_w), true},
      {"[DETAIL] N abc:1:1 [DETAIL]", E + w(" N - Не соответствует ответу"_w), true},
      {"[DETAIL] N 5=3:1:1 [DETAIL]", E + w(" N - Неверно выбран диапазон "_w), true},
      {"[DETAIL] D 31.02.2024:1:1 [DETAIL]", E + w(" D - Не соответствует ответу"_w), true},
      {"[DETAIL] R 1234567891:1:1 [DETAIL]", E + w(" R - Неверный формат ответа >9"_w), true},
      {"[DETAIL] I x:1:1 [DETAIL]", E + w(" I - Не соответствует ответу"_w), true},
      {"[DETAIL] P 1 2 3:1:1 [DETAIL]",
       E + w(" P - Не соответствует ответу"_w) + E + w(" P -  Отсутствует PLAN"_w), true},
      {"[DETAIL] V 2:1:1 [DETAIL]", E + w(" V -  Отсутствует "_w) + "\" = \"", true},
      {"[DETAIL] V 0=:1:1 [DETAIL]",
       E + w(" V -  Отсутствует список"_w) + E + w(" V -  Отсутствует правильный ответ"_w), true},
      {"[DETAIL] Z a,b=1*:1:1 [DETAIL]", E + w(" Z -  Отсутствует Значения ответы"_w), true},
      {"[DETAIL] 0120:1:1 [DETAIL]", E + w(" Неверный формат ответа"_w), true},
      {"[DETAIL] 0000000000:1:1 [DETAIL]",
       E + w(" Отсутствует правильный ответ"_w) + E + w(" Неверный формат ответа >9"_w), true},
      {"[WAVE]no.wav[WAVE][DETAIL] 01:1:1 [DETAIL]", E + w(" Отсутствует файл no.wav"_w), true},
      {"[WAVE]../out.wav[WAVE][DETAIL] 01:1:1 [DETAIL]", E + w(" Отсутствует файл ../out.wav"_w), true},
      {"[WAVE]s.txt[WAVE][DETAIL] 01:1:1 [DETAIL]", E + w(" Формат фвйла только WAV MP3 MID s.txt"_w), true},
      {"[WAVE]clip.mwav[WAVE][DETAIL] 01:1:1 [DETAIL]",
       E + w(" Формат фвйла только WAV MP3 MID clip.mwav"_w), true},
      {"[PLAN]plan.png[PLAN][DETAIL] 01:1:1 [DETAIL]", E + w(" Формат фвйла только GIF JPG plan.png"_w), true},
  };
  // Each case is a single question in a section that counts one question.
  for (const auto& c : cases) {
    save(project("1:a:1:0:0*", "[QUE]" + c.question + "[QUE]"));
    BuildResult r = build();
    EXPECT_EQ(r.outcome, BuildOutcome::Refused) << c.question;
    // The problem lines come right after the question's own line, before the dashes.
    std::string expected = w("\r\n    Вопрос N 1"_w) + c.lines + "\r\n" + kDash11;
    if (!c.lined) expected += E + w(" Раздел N1 Количество вопросов 1 <> 0"_w);
    expected += "\r\nTest ERROR!";
    EXPECT_EQ(body(r.logText), expected) << c.question;
    EXPECT_EQ(readBytes(top.path / "projectlog.txt"), r.logText);
    EXPECT_FALSE(fs::exists(testFile())) << c.question;
  }
}

TEST_F(Builder, KeysThatPassAndMissingPicturesDoNotStopTheFile) {
  // Six keys that pass. N 0, the range N 0=5, the leap day 29.02.2024 with points "x", a Z list, a
  // P key with its plan, and a V key whose page names a missing picture and a path out of the
  // folder.
  save(project("1:a:6:0:0*",
               "[QUE][DETAIL] N 0:1:1 [DETAIL][QUE][QUE][DETAIL] N 0=5:1:1 [DETAIL][QUE]"
               "[QUE][DETAIL] D 29.02.2024:x:1 [DETAIL][QUE][QUE][DETAIL] Z a,b=1,2*3,4:1:1 [DETAIL][QUE]"
               "[QUE][DETAIL] P 1 2 3 4:1:1 [DETAIL][PLAN]plan.gif[PLAN][QUE]"
               "[QUE][DETAIL] V 2=x,y:1:1 [DETAIL]<IMG src=\"missing.gif\"><IMG src=\"../out.wav\">[QUE]",
               ""));
  BuildResult r = build();
  ASSERT_EQ(r.outcome, BuildOutcome::Built) << r.logText;
  // Missing pictures are only logged after the dashes, and the file is still written.
  EXPECT_EQ(body(r.logText), w("\r\n    Вопрос N 1\r\n    Вопрос N 2\r\n    Вопрос N 3\r\n    Вопрос N 4"
                                 "\r\n    Вопрос N 5\r\n    Вопрос N 6\r\n"_w) +
                                 kDash11 + w("\r\n ERROR!  Отсутствует missing.gif"
                                             "\r\n ERROR!  Отсутствует ../out.wav\r\nФайл p.vrd"_w));
  auto test = readWorkingTest(testFile().string(), velmora::testfiles::Edition::v61);
  ASSERT_TRUE(test);
  // Neither missing.gif nor ../out.wav is packed, so only the plan remains.
  EXPECT_EQ(test->media, std::vector<std::string>{"plan.gif"});
  // The points "x" of the third question are stored as "0".
  EXPECT_EQ(test->questions[2].points, "0");
  // The project was given an empty rule, and that empty rule is what is stored.
  EXPECT_EQ(test->content.rule, "");
}

TEST_F(Builder, KeyNumbersReadADotAsTheirOnlyDecimalPoint) {
  // Readers of question lines take "2,5" as 2; a section "1,5" is section 1.
  save(project("1:a:4:0:0*",
               "[QUE][DETAIL] 01:2,5:1 [DETAIL][QUE][QUE][DETAIL] 01:2.5:1 [DETAIL][QUE]"
               "[QUE][DETAIL] 01: 3 pts :1 [DETAIL][QUE][QUE][DETAIL] 01:1:1,5 [DETAIL][QUE]"));
  BuildResult r = build();
  ASSERT_EQ(r.outcome, BuildOutcome::Built) << r.logText;
  auto test = readWorkingTest(testFile().string(), velmora::testfiles::Edition::v61);
  ASSERT_TRUE(test);
  std::vector<std::string> points, sections;
  for (const QuestionLine& q : test->questions) {
    points.push_back(q.points);
    sections.push_back(std::to_string(q.section));
  }
  // "2,5" gives 2, "2.5" stays, " 3 pts " gives 3, and the last question's points "1" are
  // untouched while its section "1,5" reads as 1.
  EXPECT_EQ(points, (std::vector<std::string>{"2", "2.5", "3", "1"}));
  EXPECT_EQ(sections, (std::vector<std::string>{"1", "1", "1", "1"}));
}

TEST_F(Builder, MediaAreFoundWithoutRegardToCaseAndPackedUnderTheReferencedName) {
  save(project("1:a:1:0:0*",
               "[QUE] <IMG src=\"A.GIF\"> [DETAIL] 01:1:1 [DETAIL][WAVE]S.WAV[WAVE][PLAN]Plan.Gif[PLAN][QUE]"));
  BuildResult r = build();
  ASSERT_EQ(r.outcome, BuildOutcome::Built) << r.logText;
  EXPECT_EQ(r.logText.find(w("Отсутствует"_w)), std::string::npos) << r.logText;
  auto test = readWorkingTest(testFile().string(), velmora::testfiles::Edition::v61);
  ASSERT_TRUE(test);
  // The entries carry the names the question line and the page use.
  EXPECT_EQ(test->media, (std::vector<std::string>{"S.WAV", "Plan.Gif", "A.GIF"}));
  EXPECT_EQ(test->questions.at(0).sound, "S.WAV");
  EXPECT_EQ(test->questions.at(0).plan, "Plan.Gif");
  // The entry A.GIF holds the bytes of a.gif from disk.
  EXPECT_EQ(STRFROMARH(testFile().string(), "A.GIF", false), "bytes of a.gif");
}

TEST_F(Builder, LinksInTheProjectFolderAreNeverPacked) {
  save(project("1:a:1:0:0*", "[QUE] <IMG src=\"link.gif\"><IMG src=\"a.gif\"> [DETAIL] 01:1:1 [DETAIL][QUE]"));
  BuildResult r = build();
  ASSERT_EQ(r.outcome, BuildOutcome::Built) << r.logText;
  // The link is refused in the log, but the build still succeeds with the other picture.
  EXPECT_NE(r.logText.find("\r\n ERROR!  " + linkRefusal((request.projectFolder / "link.gif").string())),
            std::string::npos)
      << r.logText;
  auto test = readWorkingTest(testFile().string(), velmora::testfiles::Edition::v61);
  ASSERT_TRUE(test);
  EXPECT_EQ(test->media, std::vector<std::string>{"a.gif"});
  // Nothing of the private file behind the link reaches the test file.
  EXPECT_EQ(readBytes(testFile()).find("private bytes"), std::string::npos);
}

TEST(BuilderLinks, NoMediaFolderMediaFileOrFolderOnTheWayIsFollowedThroughALink) {
  // Each case moves one entry of PROJECT/p/s.wav out of the program folder
  // and puts a link in its place; the file there is a private one.
  struct Case {
    const char* linked;  // below the program folder
    BuildOutcome outcome;
  };
  // A link to the media folder or to a folder on its way stops the build. A linked media file only
  // refuses it through the log.
  const Case cases[] = {
      {"PROJECT/p", BuildOutcome::Stopped},        // the media folder
      {"PROJECT/p/s.wav", BuildOutcome::Refused},  // a media file
      {"PROJECT", BuildOutcome::Stopped},          // a folder on the way
  };
  for (const Case& c : cases) {
    TempFolder top;
    BuildRequest request;
    request.name = "p";
    request.projectFolder = top.path / "PROJECT" / "p";
    request.testsFolder = top.path / "TESTS";
    request.programFolder = top.path;
    fs::create_directories(request.projectFolder);
    fs::create_directories(request.testsFolder);
    writeBytes(request.projectFolder / "s.wav", "private bytes");
    fs::permissions(request.projectFolder / "s.wav", fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(CREATEBHT(request.projectFolder / "p",
                          project("1:a:1:0:0*", "[QUE] Q [DETAIL] 01:1:1 [DETAIL][WAVE]s.wav[WAVE][QUE]")));
    // Moving the entry to "elsewhere" and linking it back keeps every path the same while putting
    // a link on the way.
    const fs::path linked = top.path / c.linked;
    fs::create_directories(top.path / "elsewhere");
    fs::rename(linked, top.path / "elsewhere" / linked.filename());
    fs::create_symlink(top.path / "elsewhere" / linked.filename(), linked);

    BuildResult r = APPLP(request, [](std::string_view) { return true; });
    EXPECT_EQ(r.outcome, c.outcome) << c.linked << "\n" << r.logText;
    const std::string refusal = linkRefusal(linked.string());
    // A stop carries the refusal as its message, and a refusal carries it in the log.
    if (c.outcome == BuildOutcome::Stopped) EXPECT_EQ(r.message, refusal) << c.linked;
    else EXPECT_NE(r.logText.find(refusal), std::string::npos) << r.logText;
    // In each of the three cases no test file is written.
    EXPECT_FALSE(fs::exists(request.testsFolder / "p.vrd")) << c.linked;
  }
}

TEST_F(Builder, TheSignatureIsNotLookedAtOnlyTheStream) {
  save(project(kGoodSections, kGoodQuestions));
  const fs::path file = request.projectFolder / "p.bht";
  std::string bytes = readBytes(file);
  // The first four bytes are replaced by other text, by "BZh9" and by zero bytes, and the build
  // succeeds each time.
  for (const std::string& head : {std::string("XXXX"), std::string("BZh9"), std::string(4, '\0')}) {
    writeBytes(file, head + bytes.substr(4));
    BuildResult r = build();
    EXPECT_EQ(r.outcome, BuildOutcome::Built) << r.logText;
  }
  // A stream that does not decompress stops with the project's name.
  writeBytes(file, "vr10 no stream");
  BuildResult r = build();
  EXPECT_EQ(r.outcome, BuildOutcome::Stopped);
  EXPECT_EQ(r.message, "p");
}
