/*
 * Compares the 5.1 edition with 6.1 through the edition-aware helpers: answer judging, the kind an
 * answer is shown as, number masks, stored end codes, page framing by the creator string, which
 * plan pictures open, the question table layout, captions and the run summary. e51() builds the
 * 5.1 edition from the 6.1 question and run texts and keeps it in a function-local static, so all
 * tests share one object. The table-driven tests loop over case arrays and tag each failure with
 * the case name or its input, so a failing row can be found.
 */
#include "core/testing/edition.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/text/literal.h"
#include "core/questions/draws.h"
#include "core/testing/grading.h"

using namespace velmora;
using namespace velmora::testing;
using namespace velmora::text::literals;
using questions::Refusal;

namespace {

// Built on the first call; later calls return the same static object.
const TestingEdition& e51() {
  static const TestingEdition e = edition51(questions::texts61(), runTexts61());
  return e;
}

// One judging case: the type letter and key, a typed or tile entry, the tick row to set (empty
// leaves the OpenQuestion's own ticks), and the expected refusal, right flag and given text.
struct JudgeCase {
  const char* name;
  std::string type, key;
  questions::AnswerEntry entry;
  std::string ticks;
  Refusal refusal;
  bool right;
  std::string given;
};

// Fills the text and the parsed number from the same string, so one entry serves both text and
// number kinds.
questions::AnswerEntry typed(const std::string& t) {
  questions::AnswerEntry e;
  e.text = t;
  e.number = questions::enteredNumber(t);
  return e;
}

questions::AnswerEntry tiles(std::vector<std::string> captions) {
  questions::AnswerEntry e;
  e.tileCaptions = std::move(captions);
  return e;
}

TEST(Edition51, JudgesByItsOwnKeys) {
  // Under 5.1 a ten-position choice key, a number key with leading zeros and a number range never
  // match, a plan without a marker is judged as if placed at 10,10, a list shown as a choice is
  // not matched by ticks, and F refuses every answer.
  const JudgeCase cases[] = {
      {"choice 0101, 2 and 4 ticked", " ", "0101", {}, "010100000", Refusal::None, true, "0101"},
      {"choice 0101, only 2 ticked", " ", "0101", {}, "010000000", Refusal::None, false, "0100"},
      {"choice, nothing ticked", " ", "0101", {}, "000000000", Refusal::NoChoice, false, ""},
      {"choice key of ten never matches", " ", "0100000001", {}, "010000000", Refusal::None, false, "010000000"},
      {"S with == either word", "S", "Cat==Dog", typed(" dog "), "", Refusal::None, true, "DOG"},
      {"S without == the whole text", "S", "Cat Dog", typed("cat"), "", Refusal::None, false, "CAT"},
      {"N 125 exact", "N", "125", typed("125"), "", Refusal::None, true, "125"},
      {"N 0 is judged", "N", "125", typed("0"), "", Refusal::None, false, "0"},
      {"N 007 never matched", "N", "007", typed("7"), "", Refusal::None, false, "7"},
      {"N range never matched", "N", "10=20", typed("15"), "", Refusal::None, false, "15"},
      {"N 12.5 in its shape", "N", "12.5", typed("12.5"), "", Refusal::None, true, "12.5"},
      {"R 312", "R", "312", tiles({"3", "1", "2"}), "", Refusal::None, true, "312"},
      {"P without a marker judged at 10,10", "P", "0 0 50 50", {}, "", Refusal::None, true, "PLAN: 10 10"},
      {"V shown as choice, ticks are not its key", "V", "2=Oak=Elm", {}, "100000000", Refusal::None, false,
       "100000000"},
      {"Z whose key the ticks spell", "Z", "01", {}, "010000000", Refusal::None, true, "01"},
      {"F refuses every answer", "F", "01", {}, "010000000", Refusal::NoChoice, false, ""},
  };
  for (const JudgeCase& c : cases) {
    questions::OpenQuestion open;
    // Ticks are only set when the case gives them, so non-choice cases judge with the default open
    // question.
    if (!c.ticks.empty()) open.ticks = c.ticks;
    const questions::Verdict v = judgeInEdition(e51(), c.type, c.key, c.entry, open);
    EXPECT_EQ(v.refusal, c.refusal) << c.name;
    EXPECT_EQ(v.right, c.right) << c.name;
    EXPECT_EQ(v.given, c.given) << c.name;
  }
}

// The same answers under 6.1 keep its own judging.
TEST(Edition61, KeepsItsJudging) {
  questions::OpenQuestion open;
  open.ticks = "010000000";
  EXPECT_TRUE(judgeInEdition(edition61(), "N", "007", typed("7"), open).right);
  EXPECT_TRUE(judgeInEdition(edition61(), "N", "10=20", typed("15"), open).right);
  EXPECT_TRUE(judgeInEdition(edition61(), " ", "0100000001", {}, open).right);
  // Where 5.1 judged the markerless plan at 10,10, 6.1 refuses it.
  EXPECT_EQ(judgeInEdition(edition61(), "P", "0 0 50 50", {}, open).refusal, Refusal::NoMarker);
}

TEST(Edition, KindsShownAndNumberMasks) {
  using questions::AnswerKind;
  // 5.1 shows list and values questions as choices; 6.1 keeps the list as a list.
  EXPECT_EQ(shownKind(e51(), AnswerKind::List), AnswerKind::Choice);
  EXPECT_EQ(shownKind(e51(), AnswerKind::Values), AnswerKind::Choice);
  EXPECT_EQ(shownKind(edition61(), AnswerKind::List), AnswerKind::List);
  // Each digit of the key becomes 9 and the decimal point stays, so the 5.1 mask matches the key's
  // own shape.
  EXPECT_EQ(numberMaskIn(e51(), "125"), "999");
  EXPECT_EQ(numberMaskIn(e51(), "12.5"), "99.9");
}

TEST(Edition, EndCodes) {
  struct Case {
    const TestingEdition* edition;
    EndKind kind;
    int code;
  };
  // For each end kind the 5.1 code is one less than the 6.1 code.
  const Case cases[] = {
      {&edition61(), EndKind::Stopped, 1}, {&edition61(), EndKind::TimeLimit, 2},
      {&edition61(), EndKind::AllAnswered, 3}, {&e51(), EndKind::Stopped, 0},
      {&e51(), EndKind::TimeLimit, 1},     {&e51(), EndKind::AllAnswered, 2},
  };
  for (const Case& c : cases) EXPECT_EQ(storedEndCode(*c.edition, c.kind), c.code);
  // With the flag set, stopping counts as all answered in 5.1 but stays Stopped in 6.1.
  EXPECT_EQ(stopEnd(edition61(), true), EndKind::Stopped);
  EXPECT_EQ(stopEnd(e51(), true), EndKind::AllAnswered);
  EXPECT_EQ(stopEnd(e51(), false), EndKind::Stopped);
}

TEST(Edition, PagesFramedByTheCreator) {
  const std::string body = "<body>\r\n<pre><span>";
  struct Case {
    const TestingEdition* edition;
    std::string creator;
    std::string bodyStart;
    bool preformatted, foreign;
  };
  // 6.1 adds "<PRE>" and marks the page preformatted only for a 5.1 creator; 5.1 keeps the plain
  // body for both known creators, and for an unknown creator drops "<pre>" from the body and flags
  // the page foreign.
  const Case cases[] = {
      {&edition61(), "Velmora-KD=5.1=vr10~htmdb", body + "<PRE>", true, false},
      // a 6.1 test whose date holds "5.1" is not a 5.1 test
      {&edition61(), "Velmora-KD=6.1=vr10~htmdb=15.10.2024", body, false, false},
      {&e51(), "Velmora-KD=6.1=vr10~htmdb=15.10.2024", body, false, false},
      {&e51(), "Velmora-KD=5.1=vr10~htmdb", body, false, false},
      {&e51(), "Other=4.0=x", "<body>\r\n<span>", false, true},
  };
  for (const Case& c : cases) {
    const PageFrame f = pageFrame(*c.edition, c.creator, body);
    EXPECT_EQ(f.bodyStart, c.bodyStart) << c.creator;
    EXPECT_EQ(f.preformatted, c.preformatted) << c.creator;
    EXPECT_EQ(f.foreign, c.foreign) << c.creator;
  }
}

TEST(Edition, PlanPicturesOf51AreGifOnly) {
  struct Case {
    const TestingEdition* edition;
    std::string header;
    bool opens;
  };
  // 5.1 opens a plan picture only when its header starts with GIF87a or GIF89a; the other headers
  // and the empty one fail, while 6.1 opens a header that 5.1 refuses.
  const Case cases[] = {
      {&e51(), "GIF89a\x10\x00", true},  {&e51(), "GIF87a", true},           {&e51(), "\x89PNG\r\n\x1a\n", false},
      {&e51(), "\xFF\xD8\xFF\xE0", false}, {&e51(), "", false},              {&edition61(), "\x89PNG\r\n", true},
  };
  for (const Case& c : cases) EXPECT_EQ(planPictureOpens(*c.edition, c.header), c.opens) << c.header;
}

TEST(Edition, QuestionTableOf51) {
  // The 5.1 layout has 15 fields and 6.1 has 16: Q_TXT is missing from 5.1 and SHOW_Q comes last.
  const auto fields = questionTableLayout(*e51().rules, e51().table);
  ASSERT_EQ(fields.size(), 15u);
  // Returns -1 for a field the layout does not hold.
  auto width = [&](std::string_view name) {
    for (const auto& f : fields)
      if (f.name == name) return f.width;
    return -1;
  };
  EXPECT_EQ(width(qfield::A_TRUE), 100);
  EXPECT_EQ(width(qfield::FACT_ANS), 100);
  EXPECT_EQ(width(qfield::F_WAVE), 30);
  EXPECT_EQ(width(qfield::F_PLAN), 30);
  EXPECT_EQ(width(qfield::SHOW_Q), 15);
  EXPECT_EQ(width(qfield::Q_TXT), -1);
  EXPECT_EQ(fields.back().name, qfield::SHOW_Q);
  EXPECT_EQ(questionTableLayout(questions::kRules61, velmora::testing::kTableShape61).size(), 16u);
}

TEST(Edition, CaptionsOf51ShowThreePlaces) {
  struct Case {
    int number;
    std::string caption;
  };
  // 5.1 captions hold three places, so 1000 does not fit and is shown as stars.
  const Case cases[] = {{7, std::string("    Вопрос   7"_w)},
                        {125, std::string("    Вопрос 125"_w)},
                        {1000, std::string("    Вопрос ***"_w)}};
  for (const Case& c : cases)
    EXPECT_EQ(questions::questionCaption(c.number, *e51().rules, questions::texts61()), c.caption);
}

TEST(Edition, SummaryOf51ShowsTheRoundedPercentAndGradesUnrounded) {
  TestingSession s;
  s.questionCount = 3;
  s.gradingMode = "PROC";
  s.grades = {{67, "Good"}, {0, "Poor"}};
  // Two right of three gives 66.67 percent, shown rounded as 67.
  RunCounts c{0, 1, 2, 5};
  const RunEnd end = finishRun(s, c, "Title", "Name", velmora::testing::runTexts61());
  EXPECT_NE(end.summary.find("   67%"), std::string::npos) << end.summary;
  EXPECT_EQ(end.grade, "Poor");  // 66.66... does not reach 67
}

}  // namespace
