/*
 * Loads a test archive into the question table through startRun and checks the rows, session
 * fields and work-folder files that come out. Fixture writes an archive into a fresh temporary
 * folder holding a plan image and two bzip2-compressed, masked entries: the question lines and the
 * page content. Most tests then start a run and read the table, either in file order or in an
 * order fixed by ScriptedDraws so that the Q_NUM and N_RND columns are exact. The last tests call
 * the header's free functions for answering, statistics, the question timer, row colours and the
 * working copy directly.
 */
#include "core/testing/question_table.h"

#include <gtest/gtest.h>

#include <set>

#include "core/frame/byte_escape.h"
#include "platform/bz/bz.h"
#include "platform/text/literal.h"
#include "core/testfiles/container.h"
#include "core/testfiles/test_format.h"
#include "core/testfiles/temp_dir.h"
#include "core/testing/loading.h"
#include "core/testing/scripted_draws.h"

using namespace velmora;
using namespace velmora::testing;
using velmora::questions::Refusal;
using velmora::questions::Verdict;
using namespace velmora::text::literals;
using testsupport::pick;
using testsupport::ScriptedDraws;

namespace {

// Makes an entry body by compressing the text and then masking the compressed bytes with the two
// given strings; a compression result other than kOk fails the current test, but the masked output
// is still returned.
std::string packed(const std::string& plain, const char* first, const char* second) {
  std::string z;
  EXPECT_EQ(bz::compress(plain, z), bz::kOk);
  return frame::maskBytes(z, first, second);
}

// Every item header has the same width: a tilde, then the name padded on the right to 19
// characters, then the data, so "testd" gets 14 trailing blanks before its data.
std::string memItem(const std::string& name, const std::string& data) {
  return "~" + text::padRight(name, 19) + data;
}

// Two sections of three questions; question 2's answer holds an apostrophe
// and question 3's list holds a double quote, which must not join lines.
const char* kLines =
    "1|1|1|2 |S|O'Neil|snd.wav |../up.gif |\r\n"
    "2|1|2|3 | |0101| | |\r\n"
    "3|1|3|1 |V|2=\"a,b\",c| |plan.gif |\r\n"
    "4|2|1|1 |N|10=20| | |\r\n"
    "5|2|2|1 |D|01.02.2020| | |\r\n"
    "6|2|3|1 |R|312| | |\r\n";

// Content entry: a style block, the description between DESCR markers, each question's HTML
// between its QUEn markers, and a RESULT rule that test 1 reads back as mode "PROC" with grades
// {50, "pass"} and {0, "fail"}.
const char* kContent =
    "<style>s</style>[DESCR] Welcome [DESCR]\r\n[QUE1]one[QUE1]\r\n[QUE2]two[QUE2]\r\n"
    "[RESULT]PROC:50=pass:0=fail[RESULT]";

// Each fixture owns its own temporary folder; tests and work are subfolders of it, and engine
// holds the tables that startRun opens.
struct Fixture {
  testsupport::TempDir dir;
  std::string tests = dir / "TESTS";
  std::string work = dir / "WORK";
  dbf::Engine engine;
  TestingSession s;

  // The creator text goes both into the archive comment and into s.testFiles; its edition part
  // decides whether pages are preformatted (6.1 by default, 5.1 in the classic test). The comment
  // declares sections A and B with three questions each.
  Fixture(const std::string& lines = kLines, const std::string& creator = "Velmora-KD=6.1=vr10~htmdb=15.10.2021") {
    std::filesystem::create_directories(tests);
    std::filesystem::create_directories(work);
    testsupport::writeFile(dir / "plan.gif", "GIF89a");
    // A nonzero code from writing the archive fails the test before any run is started.
    EXPECT_EQ(testfiles::CREATEARHFILE(tests + "/ALG.vrd",
                                       {dir / "plan.gif",
                                        memItem("testd", packed(lines, "%DATA", "%RND0")),
                                        memItem("testc", packed(kContent, "%QUE0", "%TEST"))},
                                       false, "Algebra:" + creator + "!!1:A:3:0:5*2:B:3:0:5*").code,
              0);
    s.testFiles = {{"ALG.vrd", creator}};
    s.chosenTest = 1;
  }
  // Dereferences the selected table without a null check, so call it only after startRun returned
  // Ok.
  dbf::Table& test() { return *engine.select(kQuestionTableAlias); }
};

// Reads one numeric field from every row in the table's current order; the cursor is left at eof,
// so callers must reposition it before reading a row.
std::vector<int> column(dbf::Table& t, const char* field) {
  std::vector<int> out;
  for (t.top(); !t.eof(); t.skip()) out.push_back(static_cast<int>(t.getNumber(field)));
  return out;
}

TEST(QuestionTable, LoadingFillsRowsMediaAndContent) {
  Fixture f;
  // Both sections chosen, each declared with three questions and picking three, so all six rows
  // load.
  f.s.chosenSections = {{1, "A", 3, 3, 5, true}, {2, "B", 3, 3, 5, true}};
  // With {1, 1} the rows keep file order, as the Q_NUM check shows. The three strings are the page
  // template parts that the description page is built from.
  ASSERT_EQ(startRun(f.s, f.engine, f.tests, f.work, {1, 1}, {"<html>", "<body>", "</html>"}, velmora::testing::edition61()),
            LoadStatus::Ok);
  dbf::Table& t = f.test();
  EXPECT_EQ(f.s.questionCount, 6);
  EXPECT_EQ(column(t, "Q_NUM"), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  t.go(1);
  EXPECT_EQ(t.getTrim("A_TRUE"), "O'Neil");
  EXPECT_EQ(t.getTrim("F_WAVE"), "snd.wav");
  EXPECT_EQ(t.getTrim("F_PLAN"), "");  // a name with a folder part is no media
  // The caption keeps its leading blanks; getTrim only removes trailing ones.
  EXPECT_EQ(t.getTrim("SHOW_Q"), std::string("    Вопрос    1"_w));
  t.go(3);
  EXPECT_EQ(t.getTrim("A_TRUE"), "2=\"a,b\",c");
  EXPECT_EQ(t.getTrim("F_PLAN"), "plan.gif");
  t.go(2);
  EXPECT_EQ(t.getTrim("A_TYPE"), "");
  EXPECT_EQ(t.getNumber("Q_BALL"), 3);
  EXPECT_EQ(testsupport::readFile(f.work + "/plan.gif"), "GIF89a");
  // The description page is the first template part, the content's style, the second part, the
  // description with its surrounding blanks dropped, then the third part.
  EXPECT_EQ(testsupport::readFile(f.work + "/sh.html"), "<html><style>s</style><body>Welcome</html>");
  EXPECT_EQ(f.s.gradingMode, "PROC");
  EXPECT_EQ(f.s.grades, (std::vector<GradeEntry>{{50, "pass"}, {0, "fail"}}));
  EXPECT_FALSE(f.s.preformatted);  // a project date holding 5.1 is not edition 5.1
  // Returns the text between the QUE2 markers of the loaded content.
  EXPECT_EQ(questionHtml(f.s.testContent, 2), "two");
  // The 6.1 table has sixteen fields; the 5.1 table lacks at least Q_TXT, as the run controller
  // tests show.
  EXPECT_EQ(f.engine.select(kQuestionTableAlias)->fields().size(), 16u);
}

TEST(QuestionTable, ClassicEditionTestGetsPreformattedPages) {
  Fixture f(kLines, "Velmora-KD=5.1=vr10~htmdb");
  f.s.chosenSections = {{1, "A", 3, 3, 5, true}};
  ASSERT_EQ(startRun(f.s, f.engine, f.tests, f.work, {1, 1}, {"h", "b", "e"}, velmora::testing::edition61()), LoadStatus::Ok);
  EXPECT_TRUE(f.s.preformatted);
  // Preformatted pages append <PRE> after the body part, with the style placed between the head
  // and body parts.
  EXPECT_EQ(f.s.pageHead, "h<style>s</style>b<PRE>");
  EXPECT_EQ(f.s.questionCount, 3);  // section 2 is not chosen
}

TEST(QuestionTable, DrawnOrderInterleavesSectionsAndNumbersTheList) {
  Fixture f;
  f.s.chosenSections = {{1, "A", 3, 3, 5, true}, {2, "B", 3, 3, 5, true}};
  // section 1 order: 3, 1, 2; section 2 order: 2, 3, 1
  ScriptedDraws d({pick(3, 3), pick(1, 2), pick(2, 3), pick(2, 2)});
  // An order mode of 2 makes the scripted draws decide the order of each section.
  ASSERT_EQ(startRun(f.s, f.engine, f.tests, f.work, {1, 2}, {"", "", ""}, velmora::testing::edition61()), LoadStatus::Ok);
  dbf::Table& t = f.test();
  // Section 1 drawn as 3, 1, 2 and section 2 as questions 5, 6, 4 are taken alternately: 3, 5, 1,
  // 6, 2, 4.
  EXPECT_EQ(column(t, "Q_NUM"), (std::vector<int>{3, 5, 1, 6, 2, 4}));
  std::vector<std::string> captions;
  for (t.top(); !t.eof(); t.skip()) captions.push_back(text::trim(t.getTrim("SHOW_Q")));
  // Captions number the drawn list from 1 to 6 and do not show Q_NUM.
  EXPECT_EQ(captions.front(), std::string("Вопрос    1"_w));
  EXPECT_EQ(captions.back(), std::string("Вопрос    6"_w));
  // with the test's own numbers the same order shows Q_NUM
  EXPECT_EQ(numberQuestions(t, 3, velmora::testing::edition61()), 6);
  t.top();
  EXPECT_EQ(t.getTrim("SHOW_Q"), std::string("    Вопрос    3"_w));
}

TEST(QuestionTable, RandomSelectionKeepsPickRowsWithDistinctOrder) {
  std::string lines;
  for (int i = 1; i <= 10; ++i)
    lines += std::to_string(i) + "|1|" + std::to_string(i) + "|1 | |01| | |\r\n";
  // A selection mode of 1 keeps all ten rows; 2 keeps only the section's pick count of 4. In both
  // cases the drawn positions are distinct and lie within 1 to 10.
  for (int qSel : {1, 2}) {
    Fixture f(lines);
    f.s.chosenSections = {{1, "A", 10, 4, 0, true}};
    ASSERT_EQ(startRun(f.s, f.engine, f.tests, f.work, {qSel, 2}, {"", "", ""}, velmora::testing::edition61()), LoadStatus::Ok);
    auto order = column(f.test(), "N_RND");
    EXPECT_EQ(order.size(), qSel == 2 ? 4u : 10u);
    EXPECT_EQ(std::set<int>(order.begin(), order.end()).size(), order.size());
    for (int n : order) EXPECT_TRUE(n >= 1 && n <= 10);
  }
}

TEST(QuestionTable, SectionDeclaringMoreQuestionsThanItHasSetsNothingForTheGap) {
  Fixture f;
  f.s.chosenSections = {{1, "A", 5, 2, 5, true}};
  // the draws are fixed: left to chance, the three drops take all three
  // real rows in one run of about thirteen and leave no question at all.
  // Order 4, 2, 5, 1, 3: positions 1 and 3 name no row. Drops 5, 2, 4: two
  // name no row, one takes question 2.
  ScriptedDraws d({pick(4, 5), pick(2, 4), pick(3, 3), pick(1, 2), pick(5, 5), pick(2, 4), pick(3, 3)});
  ASSERT_EQ(startRun(f.s, f.engine, f.tests, f.work, {2, 2}, {"", "", ""}, velmora::testing::edition61()), LoadStatus::Ok);
  // The bounds hold for any draws; the exact columns checked below depend on the scripted ones.
  EXPECT_LE(f.s.questionCount, 3);
  EXPECT_GE(f.s.questionCount, 1);
  // All seven scripted draws were used, so startRun drew exactly that many times.
  EXPECT_EQ(d.left(), 0u);
  // Question 2 was dropped; questions 1 and 3 remain at drawn positions 4 and 5.
  EXPECT_EQ(column(f.test(), "Q_NUM"), (std::vector<int>{1, 3}));
  EXPECT_EQ(column(f.test(), "N_RND"), (std::vector<int>{4, 5}));
}

TEST(QuestionTable, DrawsNameTheFirstVisibleRowOfAnOrdinal) {
  // questions 1 and 2 both carry ordinal 1 of section 1
  Fixture f("1|1|1|1 | |01| | |\r\n2|1|1|1 | |01| | |\r\n3|1|2|1 | |01| | |\r\n");
  f.s.chosenSections = {{1, "A", 2, 1, 5, true}};
  // order 2, 1; the selection drops ordinal 1: the first row of it goes,
  // the second stays with no drawn position
  ScriptedDraws d({pick(2, 2), pick(1, 2)});
  ASSERT_EQ(startRun(f.s, f.engine, f.tests, f.work, {2, 1}, {"", "", ""}, velmora::testing::edition61()), LoadStatus::Ok);
  // Question 1 is the dropped row. Question 2 shares its ordinal, so it keeps N_RND 0, and
  // question 3 holds position 1.
  EXPECT_EQ(column(f.test(), "Q_NUM"), (std::vector<int>{2, 3}));
  EXPECT_EQ(column(f.test(), "N_RND"), (std::vector<int>{0, 1}));
}

TEST(QuestionTable, MissingOrDamagedEntriesStopTheStart) {
  Fixture f;
  f.s.chosenSections = {{1, "A", 3, 3, 5, true}};
  // Rewrites the archive with one entry whose data is not bzip2, so unpacking fails with BadEntry
  // and no question table is left selected.
  ASSERT_EQ(testfiles::CREATEARHFILE(f.tests + "/ALG.vrd", {memItem("testd", "not bzip2")}, false,
                                     "x").code,
            0);
  EXPECT_EQ(startRun(f.s, f.engine, f.tests, f.work, {1, 1}, {"", "", ""}, velmora::testing::edition61()), LoadStatus::BadEntry);
  EXPECT_EQ(f.engine.select(kQuestionTableAlias), nullptr);
  // A file name that does not exist in the tests folder fails earlier, at the copy step.
  f.s.testFiles[0].fileName = "NONE.vrd";
  EXPECT_EQ(startRun(f.s, f.engine, f.tests, f.work, {1, 1}, {"", "", ""}, velmora::testing::edition61()), LoadStatus::CopyFailed);
}

// The working copy holds the test file's bytes exactly, replacing a longer
// copy left by an earlier run; what is no readable regular file of at most
// a test file's size gives no copy.
TEST(QuestionTable, TheWorkingCopyIsTheTestFileByteForByte) {
  testsupport::TempDir dir;
  const std::string work = dir / "work";
  std::filesystem::create_directories(work);
  std::string bytes(300'000, '\0');
  // Every byte follows a pattern that varies along the file, so a shifted or truncated copy cannot
  // compare equal.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 131 % 251);
  testsupport::writeFile(dir / "T.VRD", bytes);
  // A symbolic link to a regular file is expected to be copied like the file itself.
  std::filesystem::create_symlink(dir / "T.VRD", dir / "LINKED.VRD");
  std::filesystem::create_directories(dir / "FOLDER.VRD");
  {
    std::ofstream(dir / "HUGE.VRD").close();
    // The file is one byte over the limit; resizing makes it sparse, so the test does not write
    // that much data.
    std::filesystem::resize_file(dir / "HUGE.VRD", testfiles::kMaxTestFileSize + 1);  // sparse
  }
  struct Case {
    const char* name;
    bool copied;
  };
  for (const Case& c : {Case{"T.VRD", true}, Case{"LINKED.VRD", true}, Case{"FOLDER.VRD", false},
                        Case{"HUGE.VRD", false}, Case{"NONE.VRD", false}}) {
    // Each case first leaves a longer file of the same name in the work folder, so a successful
    // copy must also truncate it.
    testsupport::writeFile(work + "/" + c.name, bytes + "left by an earlier run");
    const std::string copy = copyToWorkFolder(dir / c.name, work);
    // An empty result means no copy was made.
    EXPECT_EQ(copy, c.copied ? work + "/" + c.name : "") << c.name;
    if (c.copied) {
      // A whole-content comparison, so a tail left over from the earlier file would fail it.
      EXPECT_TRUE(testsupport::readFile(copy) == bytes) << c.name;
    }
  }
}

TEST(QuestionTable, MediaAreFoundWithoutRegardToCase) {
  // Built elsewhere: the entries' names differ in case from the names the
  // question line and the page use.
  Fixture f;
  f.s.chosenSections = {{1, "A", 1, 1, 0, true}};
  // This stale file with other content must be replaced by the archive's pic.gif.
  testsupport::writeFile(f.work + "/PIC.GIF", "left by an earlier run");
  // Entry names are lower case, while the question line names SND.WAV and Plan.GIF and the page
  // refers to PIC.GIF.
  ASSERT_EQ(testfiles::CREATEARHFILE(
                f.tests + "/ALG.vrd",
                {memItem("snd.wav", "RIFF"), memItem("plan.gif", "GIF89a"), memItem("pic.gif", "picture"),
                 memItem("testd", packed("1|1|1|1 | |01|SND.WAV |Plan.GIF |\r\n", "%DATA", "%RND0")),
                 memItem("testc", packed("[DESCR] d [DESCR][QUE1]<IMG src=\"PIC.GIF\">[QUE1][RESULT][RESULT]",
                                         "%QUE0", "%TEST"))},
                false, "Algebra:c!!1:A:1:1:0*").code,
            0);
  ASSERT_EQ(startRun(f.s, f.engine, f.tests, f.work, {1, 1}, {"", "", ""}, velmora::testing::edition61()), LoadStatus::Ok);
  dbf::Table& t = f.test();
  t.go(1);
  // Whatever case the table stores, the file under that name in the work folder holds the entry's
  // data.
  EXPECT_EQ(testsupport::readFile(f.work + "/" + t.getTrim("F_WAVE")), "RIFF");
  EXPECT_EQ(testsupport::readFile(f.work + "/" + t.getTrim("F_PLAN")), "GIF89a");
  EXPECT_EQ(testsupport::readFile(f.work + "/PIC.GIF"), "picture");
}

TEST(QuestionTable, ATestUnpackingBeyondTheCapsDoesNotStart) {
  Fixture f;
  f.s.chosenSections = {{1, "A", 3, 3, 5, true}};
  ASSERT_EQ(testfiles::CREATEARHFILE(
                f.tests + "/ALG.vrd",
                {memItem("testd", packed(kLines, "%DATA", "%RND0")),
                 memItem("testc", packed(std::string(testfiles::kTestEntryCap + 1, ' '), "%QUE0", "%TEST"))},
                false, "Algebra:c!!1:A:3:0:5*").code,
            0);
  EXPECT_EQ(startRun(f.s, f.engine, f.tests, f.work, {1, 1}, {"", "", ""}, velmora::testing::edition61()), LoadStatus::TooLarge);
  EXPECT_EQ(f.engine.select(kQuestionTableAlias), nullptr);
}

TEST(QuestionTable, AnswersAttemptsStatisticsAndTheEnd) {
  Fixture f;
  f.s.chosenSections = {{1, "A", 3, 3, 5, true}};
  ASSERT_EQ(startRun(f.s, f.engine, f.tests, f.work, {1, 1}, {"", "", ""}, velmora::testing::edition61()), LoadStatus::Ok);
  dbf::Table& t = f.test();
  // Two attempts per question.
  const int qRep = 2;
  t.go(2);  // the choice question, 3 points
  EXPECT_TRUE(canOpenQuestion(t, qRep));
  // A wrong first answer uses one of the two attempts, so the question can still be opened.
  recordAnswer(t, Verdict{Refusal::None, false, "0100"}, "two", velmora::questions::kRules61);
  EXPECT_TRUE(canOpenQuestion(t, qRep));
  recordAnswer(t, Verdict{Refusal::None, true, "0101"}, "two", velmora::questions::kRules61);
  EXPECT_FALSE(canOpenQuestion(t, qRep));
  // The state is 2 after a right last answer; the run controller tests show 1 for a wrong one.
  // FACT_ANS joins the given answers with a hyphen.
  EXPECT_EQ(t.getNumber("TYPE_OTVET"), 2);
  EXPECT_EQ(t.getNumber("ATT_Q"), 2);
  EXPECT_EQ(t.getTrim("FACT_ANS"), "0100-0101");
  EXPECT_EQ(t.getTrim("Q_TXT"), "two");
  EXPECT_EQ(STATIS(f.s, t, qRep).state, RunState::GoesOn);
  // Row 1 is the first row without an answer.
  EXPECT_EQ(firstUnanswered(t), 1u);

  t.go(1);
  recordAnswer(t, Verdict{Refusal::None, false, "X"}, "one", velmora::questions::kRules61);
  t.go(3);
  recordAnswer(t, Verdict{Refusal::None, true, "c"}, "three", velmora::questions::kRules61);
  Statistics st = STATIS(f.s, t, qRep);
  EXPECT_EQ(st.state, RunState::AllAnsweredMore);  // question 1 has an attempt left
  EXPECT_TRUE(f.s.allAnswered);
  EXPECT_EQ(firstUnanswered(t), 0u);
  // With a single attempt allowed, none is left over, so the state becomes AllAnswered.
  EXPECT_EQ(STATIS(f.s, t, 1).state, RunState::AllAnswered);

  RunCounts c = countRun(t);
  EXPECT_EQ(c.right, 2);
  EXPECT_EQ(c.wrong, 1);
  EXPECT_EQ(c.unanswered, 0);
  // Questions 2 and 3 are right, worth 3 and 1 points; question 1, worth 2, is wrong.
  EXPECT_EQ(c.points, 4);
  RunEnd e = finishRun(f.s, c, "Algebra", "Ivanov", velmora::testing::runTexts61());
  // 2 of 3 right, and 4 of 6 points, both give 66.7%, which reaches the 50 threshold, so the grade
  // is pass.
  EXPECT_EQ(e.grade, "pass");
  // The count is padded to four characters after the label, and the percentage to five characters
  // with one decimal inside the parentheses.
  EXPECT_EQ(statisticsCaption("x", 2, 3), "x   2 ( 66.7%)");
}

TEST(QuestionTable, QuestionTimerHoldsAt9999) {
  Fixture f;
  f.s.chosenSections = {{1, "A", 3, 3, 5, true}};
  ASSERT_EQ(startRun(f.s, f.engine, f.tests, f.work, {1, 1}, {"", "", ""}, velmora::testing::edition61()), LoadStatus::Ok);
  dbf::Table& t = f.test();
  t.go(1);
  t.setNumber("TIMER_Q", 9998);
  tickQuestionTimer(t);
  tickQuestionTimer(t);
  // The second tick does not go past 9999, and the stored text stays four digits wide.
  EXPECT_EQ(t.getNumber("TIMER_Q"), 9999);
  EXPECT_EQ(t.get("TIMER_Q"), "9999");
}

TEST(QuestionTable, RowColoursByMarking) {
  // With first argument 2 the second picks black or grey, with 3 it picks red or green, and first
  // arguments 1 and 7 both give the same blue.
  EXPECT_EQ(rowColour(1, 2), (Rgb{0, 0, 200}));
  EXPECT_EQ(rowColour(2, 0), (Rgb{0, 0, 0}));
  EXPECT_EQ(rowColour(2, 1), (Rgb{196, 196, 196}));
  EXPECT_EQ(rowColour(3, 1), (Rgb{255, 164, 164}));
  EXPECT_EQ(rowColour(3, 2), (Rgb{128, 196, 128}));
  EXPECT_EQ(rowColour(7, 1), (Rgb{0, 0, 200}));
}

}  // namespace
