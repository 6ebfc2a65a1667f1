/*
 * Runs a RunController against fakes and a real test file written to a fresh temporary folder.
 * FakeView records the messages, question boxes, timer flags, page resets and shown pages;
 * FixedClock fixes the time; FixedSettings hands out settings the test may change before start;
 * CodeSink stores the edition's code for each run end; NoProtocols writes nothing. RunFixture
 * builds a one-section test of two choice questions and wires everything into the controller.
 * Timers never fire by themselves: tests call tickTest and tickQuestion, then open, answer or end
 * questions and inspect the fakes.
 */
#include "core/testing/run_controller.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/text/literal.h"
#include "core/testfiles/test_format.h"
#include "core/testing/choice.h"
#include "core/testing/question_record.h"

using namespace velmora;
using namespace velmora::testing;
using namespace velmora::text::literals;
namespace fs = std::filesystem;

namespace {

// The window as a record of what the run asked of it; the timers are flags
// the test ticks by hand.
struct FakeView : TestingView {
  std::vector<std::string> told;
  std::vector<std::string> asked;
  // Tests set 2 to decline a question box and 1 to accept it.
  int answer = 1;  // what every question box answers
  bool testTimer = false, questionTimer = false;
  std::string testClock, questionClock;
  std::vector<ShownQuestion> shown;
  std::vector<Statistics> stats;
  int resets = 0;
  std::vector<bool> pagesKept;  // each reset leaving a question: whether the page was left for the next
  std::string result;
  void tell(const std::string& m) override { told.push_back(m); }
  // Only the question text is recorded; the two other strings are ignored.
  int ask(const std::string& m, const std::string&, const std::string&) override {
    asked.push_back(m);
    return answer;
  }
  // Alarms land in told as well, so told holds both kinds of message in order.
  void alarm(const std::string& m) override { told.push_back(m); }
  void processEvents() override {}
  void setTestTimer(bool on) override { testTimer = on; }
  void setQuestionTimer(bool on) override { questionTimer = on; }
  void showTestClock(const std::string& t, bool) override { testClock = t; }
  void showQuestionClock(const std::string& t) override { questionClock = t; }
  void lightQuestionClock() override {}
  void showRunStarted(const std::string&, bool) override {}
  // Every reset is counted, but pageFollows is recorded only for resets that close the answer
  // area.
  void resetAnswerArea(bool open, const std::string&, bool pageFollows) override {
    ++resets;
    if (!open) pagesKept.push_back(pageFollows);
  }
  void showQuestionPage(const ShownQuestion& q) override { shown.push_back(q); }
  void showAnswerControl(const ShownQuestion&) override {}
  void focusAnswer() override {}
  void showAnswerRecorded(bool) override {}
  void showStatistics(const Statistics& st, int) override { stats.push_back(st); }
  void selectQuestion(uint32_t) override {}
  void closePlanWindow() override {}
  void showRunEnded(bool) override {}
  // Only the summary text is kept, for the percentage check.
  void showResult(const RunEnd& end) override { result = end.summary; }
};

struct FixedClock : RunClock {
  // The run's endTime is expected to be exactly this value.
  std::string timeOfDay() const override { return "10:20:30"; }
  text::Date today() const override { return {2026, 12, 14}; }
};

struct FixedSettings : SettingsProvider {
  frame::Settings set;
  frame::Settings current() const override { return set; }
};

// The codes the sink stores, by the edition's mapping.
struct CodeSink : ResultsSink {
  const TestingEdition edition;  // a copy: fixtures are made from editions made on the spot
  explicit CodeSink(const TestingEdition& e) : edition(e) {}
  int starts = 0;
  std::vector<results::QuestionRow> answers;
  std::vector<int> codes;
  void runStarted(const results::TestRun&) override { ++starts; }
  void questionAnswered(const results::QuestionRow& row) override { answers.push_back(row); }
  // Records one code per run end that reaches the sink, so the size of codes is the number of
  // ends; the returned text is always empty.
  std::string runEnded(const results::TestRun&, EndKind kind, int, std::string_view) override {
    codes.push_back(storedEndCode(edition, kind));
    return "";
  }
};

struct NoProtocols : RunProtocols {
  void write(const results::TestRun&, const frame::Settings&, std::string_view, int, RunView&) override {}
};

// A program folder with one test of two choice questions; pages of the
// 5.1 form ("<pre>" in the body start).
struct RunFixture {
  fs::path dir;
  TestingSession s;
  dbf::Engine engine;
  FakeView view;
  FixedClock clock;
  FixedSettings settings;
  NoProtocols protocols;
  CodeSink sink;
  RunController controller;
  RunPlace place;

  // The controller takes references to members declared before it, so it must stay declared after
  // all of them to be constructed with initialized objects.
  RunFixture(const TestingEdition& edition, int minutes, const std::string& creator = "")
      : sink(edition), controller(s, engine, settings, sink, protocols, view, edition, clock) {
    std::string tmpl = (fs::temp_directory_path() / "run-ctl-XXXXXX").string();
    // mkdtemp fills in the XXXXXX in place, which is why tmpl is a mutable string; the destructor
    // removes the whole folder.
    dir = ::mkdtemp(tmpl.data());
    fs::create_directories(dir / "TESTS");
    fs::create_directories(dir / "work");
    testfiles::WorkingTest t;
    // An empty creator gives a 6.1 creator; the foreign-test case passes its own creator.
    const std::string made = creator.empty() ? testfiles::makeCreator(testfiles::Edition::v61, {2024, 1, 1}) : creator;
    // One section, "Main", with two questions and the given minutes; 0 is used where the time
    // limit does not matter.
    t.comment = {"Sample", made, {{1, "Main", 2, 0, minutes}}};
    t.content.style = std::string(testfiles::styleBlock());
    t.content.description = "<p>About</p>";
    t.content.rule = "PROC:50=Pass:0=Fail";
    // Question 1 is worth 2 points with true answer "01"; question 2 is worth 3 with true answer
    // "10"; both have a blank type.
    t.questions = {{1, 1, 1, "2", ' ', "01", "", ""}, {2, 1, 2, "3", ' ', "10", "", ""}};
    t.content.questions = {{1, "<p>Q1</p>"}, {2, "<p>Q2</p>"}};
    EXPECT_EQ(testfiles::writeWorkingTest((dir / "TESTS" / "SAMPLE.VRD").string(), t, velmora::testfiles::Edition::v61).code, 0);
    s.testFiles = {{"SAMPLE.VRD", made}};
    s.chosenTest = 1;
    // The session's sections come from the same spec that went into the test comment and are then
    // chosen for the test.
    s.sections = parseSections("1:Main:2:0:" + std::to_string(minutes) + "*");
    applySectionChoice(s, "Sample", true);
    settings.set.Q_AUTO = false;
    // The work folder ends with a slash, and the body part opens <pre><span>, which is the 5.1
    // page form.
    place = {(dir / "TESTS").string(), (dir / "work").string() + "/",
             {"<html>", "<body>\r\n<pre><span>", "</span></pre></body></html>"}, "[hint]"};
  }
  ~RunFixture() { fs::remove_all(dir); }

  // Returns false when the test cannot be loaded; the four strings are the run's fixed identity
  // fields.
  bool start() { return controller.start(place, {"Ivanov", "G1", "Sample", "PC_user"}); }
  // Opens question `recno` and ticks the positions of `ticks`.
  void answerChoice(uint32_t recno, const std::string& ticks) {
    controller.questions()->go(recno);
    controller.openQuestion();
    // Pads the ticks with '0' to nine marks, so "01" becomes "010000000".
    s.choiceMarks = ticks + std::string(9 - ticks.size(), '0');
    controller.answer({}, "page");
  }
};

TEST(RunController, TheMinuteTimerCountsDownAndEndsTheRunByTheTimeLimit) {
  for (const TestingEdition& edition : {edition61(), edition51(questions::texts61(), runTexts61())}) {
    RunFixture r(edition, 3);
    ASSERT_TRUE(r.start());
    EXPECT_TRUE(r.view.testTimer);
    // The limit shows as three digits; each tickTest removes one minute.
    EXPECT_EQ(r.view.testClock, "003");
    r.controller.tickTest();
    EXPECT_EQ(r.view.testClock, "002");
    EXPECT_TRUE(r.view.testTimer);
    r.controller.tickTest();
    r.controller.tickTest();
    EXPECT_EQ(r.view.testClock, "000");
    // At "000" the timer stops and the run ends with TimeLimit, taking its end time from the
    // clock.
    EXPECT_FALSE(r.view.testTimer);
    EXPECT_FALSE(r.s.running);
    EXPECT_EQ(r.view.told, std::vector<std::string>{std::string("Ваше время вышло !"_w)});
    EXPECT_EQ(r.sink.codes, std::vector<int>{storedEndCode(edition, EndKind::TimeLimit)});
    EXPECT_EQ(r.s.endTime, "10:20:30");
    // a tick that was already queued changes nothing
    r.controller.tickTest();
    EXPECT_EQ(r.sink.codes.size(), 1u);
    EXPECT_EQ(r.controller.runsEnded(), 1);
  }
}

TEST(RunController, NoTimeLimitShows999AndLeavesTheTimerOff) {
  RunFixture r(edition61(), 5);
  // With T_TIME off, the clock shows 999 and the timer is never started.
  r.settings.set.T_TIME = false;
  ASSERT_TRUE(r.start());
  EXPECT_FALSE(r.view.testTimer);
  EXPECT_EQ(r.view.testClock, "999");
}

TEST(RunController, TheSecondTimerCountsOnlyWhileTheQuestionIsOpen) {
  RunFixture r(edition61(), 0);
  ASSERT_TRUE(r.start());
  r.controller.questions()->go(1);
  r.controller.openQuestion();
  ASSERT_TRUE(r.view.questionTimer);
  // Three ticks while the question is open show "003".
  for (int i = 0; i < 3; ++i) r.controller.tickQuestion();
  EXPECT_EQ(r.view.questionClock, "003");
  r.controller.setQuestionOpen(false);
  EXPECT_FALSE(r.view.questionTimer);
  // This tick comes after the question closed and is not counted, so the stored seconds stay 3.
  r.controller.tickQuestion();
  EXPECT_EQ(readQuestion(*r.controller.questions()).seconds, 3);
}

// A start shows the description page right after resetting the answer
// area, so it does not blank the page first; leaving a question during the
// run and ending the run do.
TEST(RunController, OnlyTheStartLeavesThePageForTheDescription) {
  for (const TestingEdition& e : {edition61(), edition51(questions::texts61(), runTexts61())}) {
    RunFixture r(e, 0);
    ASSERT_TRUE(r.start());
    // The start's reset is the only one that keeps the page.
    EXPECT_EQ(r.view.pagesKept, std::vector<bool>{true});
    r.controller.questions()->go(1);
    r.controller.openQuestion();
    r.controller.setQuestionOpen(false);
    r.controller.end(EndKind::Stopped);
    ASSERT_GE(r.view.pagesKept.size(), 2u);
    for (std::size_t i = 1; i < r.view.pagesKept.size(); ++i) EXPECT_FALSE(r.view.pagesKept[i]) << i;
  }
}

TEST(RunController, StoppingAsksFirstAndADeclineLeavesTheRunGoing) {
  RunFixture r(edition51(questions::texts61(), runTexts61()), 0);
  ASSERT_TRUE(r.start());
  // Declining the box leaves the run going, and no end code reaches the sink.
  r.view.answer = 2;
  r.controller.end(EndKind::Stopped);
  EXPECT_EQ(r.view.asked.size(), 1u);
  EXPECT_TRUE(r.s.running);
  EXPECT_TRUE(r.sink.codes.empty());
  r.view.answer = 1;
  r.controller.end(EndKind::Stopped);
  EXPECT_FALSE(r.s.running);
  // After the accept, 5.1 stores 0 for a stopped run.
  EXPECT_EQ(r.sink.codes, std::vector<int>{0});
}

// Every question answered, attempts left, then the stop button: nothing is
// asked; 5.1 stores the run as answered, 6.1 as stopped.
TEST(RunController, StopAfterTheLastAnswerEndsWithTheEditionsCode) {
  struct Case {
    TestingEdition edition;
    int code;
  };
  const Case cases[] = {{edition61(), 1}, {edition51(questions::texts61(), runTexts61()), 2}};
  for (const Case& c : cases) {
    RunFixture r(c.edition, 0);
    // Two attempts keep the run going after both answers, so the stop button meets a fully
    // answered run.
    r.settings.set.Q_REP = 2;
    ASSERT_TRUE(r.start());
    r.view.answer = 1;  // "go on answering"
    r.answerChoice(1, "01");
    r.answerChoice(2, "01");
    ASSERT_TRUE(r.s.running);
    ASSERT_TRUE(r.s.allAnswered);
    r.view.asked.clear();
    r.controller.end(EndKind::Stopped);
    EXPECT_TRUE(r.view.asked.empty());
    EXPECT_EQ(r.sink.codes, std::vector<int>{c.code});
  }
}

TEST(RunController, AnsweringRecordsJudgesAndEndsWhenNothingIsLeft) {
  RunFixture r(edition61(), 0);
  ASSERT_TRUE(r.start());
  EXPECT_EQ(r.sink.starts, 1);
  // nothing ticked: refused, nothing recorded, the question stays open
  r.answerChoice(1, "");
  EXPECT_EQ(r.view.told.back(), std::string("Вы не выбрали ответ !"_w));
  EXPECT_TRUE(r.controller.questionOpen());
  EXPECT_TRUE(r.sink.answers.empty());
  // The question stays open after a refusal, so the marks can be changed and the answer sent again
  // without reopening.
  r.s.choiceMarks = "010000000";
  r.controller.answer({}, "page");
  ASSERT_EQ(r.sink.answers.size(), 1u);
  // Question 1 answered "01" matches its true answer and is stored with state 2.
  EXPECT_EQ(r.sink.answers[0].state, 2);
  EXPECT_EQ(text::trimRight(r.sink.answers[0].given), "01");
  EXPECT_FALSE(r.controller.questionOpen());
  r.answerChoice(2, "01");
  ASSERT_EQ(r.sink.answers.size(), 2u);
  // Question 2 answered "01" against "10" is stored with state 1.
  EXPECT_EQ(r.sink.answers[1].state, 1);
  // the last answer: told, then the run ends as answered with 1 of 2 right
  EXPECT_EQ(r.view.told.back(), std::string("На все вопросы даны ответы"_w));
  // 6.1 stores 3 for a run that ends with every question answered.
  EXPECT_EQ(r.sink.codes, std::vector<int>{3});
  // The 50% matches 1 of 2 questions right; the points would give 2 of 5.
  EXPECT_NE(r.view.result.find(std::string("Процент  -    50%"_w)), std::string::npos) << r.view.result;
}

TEST(RunController, AQuestionWithoutAttemptsLeftDoesNotOpen) {
  RunFixture r(edition61(), 0);
  ASSERT_TRUE(r.start());
  r.answerChoice(1, "01");
  const std::size_t shown = r.view.shown.size();
  r.controller.questions()->go(1);
  r.controller.openQuestion();
  // Question 1's only attempt is used, so opening it again shows no page and tells the view why.
  EXPECT_EQ(r.view.shown.size(), shown);
  EXPECT_EQ(r.view.told.back(), std::string("На этот вопрос все попытки выбраны !"_w));
}

TEST(RunController, AStartOfEdition51BuildsItsTableAndFramesForeignTests) {
  const TestingEdition e51 = edition51(questions::texts61(), runTexts61());
  {
    RunFixture r(e51, 0);
    ASSERT_TRUE(r.start());
    dbf::Table* q = r.controller.questions();
    // The 5.1 table has no Q_TXT field.
    EXPECT_EQ(q->fieldIndex(qfield::Q_TXT), -1);
    // fifteen wide: the caption of a three-place number and a blank
    EXPECT_EQ(q->get(qfield::SHOW_Q), std::string("    Вопрос   1 "_w));
    EXPECT_FALSE(r.s.foreignTest);
    // A test of the program's own kind keeps the <pre><span> body start; a foreign creator drops
    // <pre>.
    EXPECT_NE(r.s.pageHead.find("<pre><span>"), std::string::npos);
  }
  {
    RunFixture r(e51, 0, "Other=1.0=x");
    ASSERT_TRUE(r.start());
    EXPECT_TRUE(r.s.foreignTest);
    EXPECT_EQ(r.s.pageHead.find("<pre>"), std::string::npos);
  }
}

// A question whose markers are missing from the test content: edition 5.1
// opens it with an empty page, edition 6.1 shows the stop box and opens nothing.
TEST(RunController, AQuestionWithoutItsMarkersOpensEmptyIn51Only) {
  const TestingEdition e51 = edition51(questions::texts61(), runTexts61());
  struct Case {
    const TestingEdition* edition;
    bool opens;
  };
  for (const Case& c : {Case{&e51, true}, Case{&edition61(), false}}) {
    RunFixture r(*c.edition, 0);
    ASSERT_TRUE(r.start());
    // Removes both QUE2 markers, so question 2 has no page text.
    r.s.testContent = text::replaceAll(r.s.testContent, "[QUE2]", "");
    r.controller.questions()->go(2);
    r.controller.openQuestion();
    EXPECT_EQ(r.controller.questionOpen(), c.opens);
    if (c.opens) {
      EXPECT_TRUE(r.view.told.empty()) << r.view.told.front();
      ASSERT_EQ(r.view.shown.size(), 1u);
      EXPECT_EQ(r.view.shown[0].page, "");
      EXPECT_EQ(r.view.shown[0].positions, 2) << "the answer control of its kind is built";
    } else {
      // 6.1 tells the PageDamaged text instead of opening the question.
      EXPECT_EQ(r.view.told, std::vector<std::string>{r.controller.edition().texts->text(RunText::PageDamaged)});
      EXPECT_TRUE(r.view.shown.empty());
    }
  }
}

TEST(RunController, ADamagedTestIsToldAndNoRunStarts) {
  RunFixture r(edition61(), 0);
  // Truncating the file to 40 bytes damages it, so start fails, no run start reaches the sink, and
  // exactly one message is told.
  fs::resize_file(r.dir / "TESTS" / "SAMPLE.VRD", 40);
  EXPECT_FALSE(r.start());
  EXPECT_FALSE(r.s.running);
  EXPECT_EQ(r.sink.starts, 0);
  ASSERT_EQ(r.view.told.size(), 1u);
}

}  // namespace
