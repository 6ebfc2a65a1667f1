/*
 * Checks how the end of a run is recorded: recordRunEnd counts the answers in the question table,
 * passes the run and its end kind to a results sink, builds the result page, and tells the view
 * whatever the sink returns as a failure. A recording sink, view and protocol writer note what
 * they receive. A fixture builds three questions with one right answer, one wrong and one left
 * open.
 */
#include "core/testing/run_records.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/testing/question_record.h"
#include "core/testing/question_table.h"

using namespace velmora;
using namespace velmora::testing;

namespace {

// Notes each end kind it is given and keeps the last run; runEnded returns `failure`, so the tests
// choose whether the end counts as written.
struct RecordingSink : ResultsSink {
  std::vector<EndKind> ends;
  results::TestRun ended;
  std::string failure;
  void runStarted(const results::TestRun&) override {}
  void questionAnswered(const results::QuestionRow&) override {}
  std::string runEnded(const results::TestRun& run, EndKind kind, int, std::string_view) override {
    ends.push_back(kind);
    ended = run;
    return failure;
  }
};

struct RecordingView : RunView {
  std::vector<std::string> told;
  void tell(const std::string& message) override { told.push_back(message); }
};

// The protocols an edition would write, noted instead.
struct NotedProtocols : RunProtocols {
  // Counts write calls, so a test can check that no protocol was asked for.
  int written = 0;
  void write(const results::TestRun&, const frame::Settings&, std::string_view, int, RunView&) override { ++written; }
};

// Three questions worth 2, 3 and 1 points (the fourth field, as resultsRow reads back 3 for
// question 2). Question 1 is answered right, question 2 wrong and question 3 is left open.
struct EndedRunFixture {
  dbf::Engine engine;
  dbf::Table* test = nullptr;
  TestingSession s;
  results::TestRun run;
  EndedRunFixture() {
    test = CREATEDBFTESTMEM(engine);
    fillQuestionTable(*test, {{1, 1, 1, 2, "S", "a", "", ""}, {2, 1, 2, 3, " ", "01", "", ""},
                              {3, 1, 3, 1, "S", "b", "", ""}});
    s.questionCount = numberQuestions(*test, 1, velmora::testing::edition61());
    // go selects the record that recordAnswer writes into, so each answer lands on its own
    // question.
    test->go(1);
    recordAnswer(*test, {questions::Refusal::None, true, "A"}, "one", velmora::questions::kRules61);
    test->go(2);
    recordAnswer(*test, {questions::Refusal::None, false, "10"}, "two", velmora::questions::kRules61);
    // The padding around the title line is trimmed away on the page.
    s.titleLine = "  Algebra (Section: 1 ) ";
    run.person = "Ivanov";
    s.endTime = "10:11:12";
  }
};

TEST(RunRecords, TheEndCountsAndWritesThroughTheSinkWithItsKind) {
  for (EndKind kind : {EndKind::Stopped, EndKind::TimeLimit, EndKind::AllAnswered}) {
    EndedRunFixture r;
    RecordingSink sink;
    RecordingView view;
    NotedProtocols protocols;
    RunEnd end = recordRunEnd(r.s, *r.test, r.run, kind, frame::Settings{}, protocols, sink, view, runTexts61());
    EXPECT_EQ(protocols.written, 0);  // the settings ask for no protocol
    ASSERT_EQ(sink.ends, std::vector<EndKind>{kind});
    // One right, one wrong, one open: the counts come from the table, not from the sink.
    EXPECT_EQ(sink.ended.right, 1);
    EXPECT_EQ(sink.ended.wrong, 1);
    EXPECT_EQ(sink.ended.open, 1);
    EXPECT_EQ(sink.ended.endTime, "10:11:12");
    // Only the right answer scores: question 1's 2 points, while question 2's 3 points are not
    // counted.
    EXPECT_EQ(end.points, 2);
    // An empty failure from the sink leaves the person untold.
    EXPECT_TRUE(view.told.empty());
    // the page names the person and the title line of the run's state
    EXPECT_NE(end.page.find("Algebra (Section: 1 )<br>"), std::string::npos);
    EXPECT_NE(end.page.find("<b>Ivanov</b>"), std::string::npos);
  }
  // Pins the numbers of the end kinds, so reordering them breaks this test.
  EXPECT_EQ(static_cast<int>(EndKind::Stopped), 1);
  EXPECT_EQ(static_cast<int>(EndKind::TimeLimit), 2);
  EXPECT_EQ(static_cast<int>(EndKind::AllAnswered), 3);
}

TEST(RunRecords, AnEndNotWrittenIsToldToThePerson) {
  EndedRunFixture r;
  RecordingSink sink;
  // A non-empty string from runEnded is shown to the person word for word.
  sink.failure = "run row left open";
  RecordingView view;
  NotedProtocols protocols;
  recordRunEnd(r.s, *r.test, r.run, EndKind::AllAnswered, frame::Settings{}, protocols, sink, view, runTexts61());
  EXPECT_EQ(view.told, std::vector<std::string>{"run row left open"});
}

TEST(RunRecords, ResultsRowOfAQuestionRecord) {
  EndedRunFixture r;
  // Question 2 is the one answered wrong with "10".
  r.test->go(2);
  results::QuestionRow row = resultsRow(readQuestion(*r.test));
  EXPECT_EQ(row.num, 2);
  EXPECT_EQ(row.shownNumber, 2);
  EXPECT_EQ(row.points, 3);
  EXPECT_EQ(row.state, 1);
  EXPECT_EQ(row.attempts, 1);
  EXPECT_EQ(row.text, "two");
  // the answers given stay as stored: the results writers trim or pad them
  EXPECT_EQ(row.given.size(), 150u);
  EXPECT_EQ(row.given.substr(0, 3), "10 ");
}

}  // namespace
