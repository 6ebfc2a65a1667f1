/*
 * Exercises judgeAnswer, which takes a session, a type letter, a key and an AnswerEntry and
 * returns a Verdict holding a refusal, a right flag and the given text. Each answer kind reads its
 * own inputs: the entry's text, number, date, tile captions or list position, or the session's
 * choiceMarks, planMarker, rightItemPosition, variantAnswers and drawnVariant. The answer_keys
 * helpers are tested alongside: number masks, tile cycling, kind letters, joining answers into
 * FACT_ANS and the recorded question text. A test that relies on session state either builds a
 * fresh session per case or sets every field the kind reads before judging.
 */
#include "core/questions/judge.h"

#include <gtest/gtest.h>

#include "platform/text/literal.h"
#include "core/questions/answer_keys.h"
#include "core/questions/variants.h"
#include "core/testing/open_question.h"
#include "core/testing/scripted_draws.h"

using namespace velmora;
using namespace velmora::testing;
using namespace velmora::questions;
using namespace velmora::text::literals;
using testsupport::pick;
using testsupport::ScriptedDraws;

namespace {

// One text case: the key, the typed text, whether it is right, and the upper-cased given text.
struct TypedCase {
  const char* key;
  std::string typed;
  bool right;
  std::string given;
};

// "==" separates alternatives; case and outer blanks are ignored, and the given text is the
// trimmed answer in capitals, so typing the whole key "Париж==Лондон" matches neither alternative.
TEST(Judge, TextKeysWithAlternativesCaseAndBlanks) {
  const std::string key1 = std::string("Москва"_w);
  const std::string alts = std::string(" Париж==Лондон "_w);
  const TypedCase cases[] = {
      {key1.c_str(), std::string("  москва "_w), true, std::string("МОСКВА"_w)},
      {key1.c_str(), std::string("Мос"_w), false, std::string("МОС"_w)},
      {alts.c_str(), std::string("лондон"_w), true, std::string("ЛОНДОН"_w)},
      {alts.c_str(), std::string("ПАРИЖ"_w), true, std::string("ПАРИЖ"_w)},
      {alts.c_str(), std::string("Париж==Лондон"_w), false, std::string("ПАРИЖ==ЛОНДОН"_w)},
      // a single "=" is part of the answer, not a separator
      {"a=b", "A=B", true, "A=B"},
      {"a=b", "a", false, "A"},
      // three in a row: an empty alternative between "==" and "="
      {"x===y", "y", true, "Y"},
      {"x===y", "x", true, "X"},
      // an apostrophe in an answer is an ordinary character
      {"O'Neil", "o'neil", true, "O'NEIL"},
  };
  // One session is shared because the cases set no session state.
  TestingSession s;
  for (const auto& c : cases) {
    AnswerEntry e;
    e.text = c.typed;
    Verdict v = judgeAnswer(s, "S", c.key, e);
    EXPECT_EQ(v.refusal, Refusal::None) << c.key;
    EXPECT_EQ(v.right, c.right) << c.key << " / " << c.typed;
    EXPECT_EQ(v.given, c.given) << c.key;
  }
}

TEST(Judge, EmptyTypedAnswerIsRefusedExceptForNumbers) {
  TestingSession s;
  AnswerEntry blank;
  blank.text = "   ";
  EXPECT_EQ(judgeAnswer(s, "S", "abc", blank).refusal, Refusal::NoEntry);
  // A default entry has no date, so the date question is refused.
  EXPECT_EQ(judgeAnswer(s, "D", "01.02.2020", AnswerEntry{}).refusal, Refusal::NoEntry);
  // a number entry of 0 is an answer
  Verdict zero = judgeAnswer(s, "N", "0", AnswerEntry{});
  EXPECT_EQ(zero.refusal, Refusal::None);
  EXPECT_TRUE(zero.right);
  EXPECT_EQ(refusalMessage(Refusal::NoEntry, texts61()), std::string("Вы не ввели ответ !"_w));
}

struct NumberCase {
  const char* key;
  double entered;
  bool right;
  const char* given;
};

TEST(Judge, NumbersRangesAndDecimals) {
  // "a=b" is an inclusive range, "==" separates alternatives and a comma in the key reads as a
  // point; the given text carries the key's decimals, so 2.5 against "2.50" is recorded as "2.50".
  const NumberCase cases[] = {
      {"125", 125, true, "125"},     {"125", 12, false, "12"},   {"125", 1, false, "1"},
      {"10=20", 10, true, "10"},     {"10=20", 15, true, "15"},  {"10=20", 20, true, "20"},
      {"10=20", 21, false, "21"},    {"10=20", 9, false, "9"},   {"3.5", 3.5, true, "3.5"},
      {"3.5", 3.4, false, "3.4"},    {"3,5", 3.5, true, "3.5"},  {"2.50", 2.5, true, "2.50"},
      {"1.5==2.25", 2.25, true, "2.25"}, {"1.5==2.25", 1.49, false, "1.49"},
      {"-2=2", -1, true, "-1"},
  };
  TestingSession s;
  for (const auto& c : cases) {
    AnswerEntry e;
    e.number = c.entered;
    Verdict v = judgeAnswer(s, "N", c.key, e);
    EXPECT_EQ(v.right, c.right) << c.key << " / " << c.entered;
    EXPECT_EQ(v.given, c.given) << c.key;
  }
  // typed with a comma or a point
  EXPECT_DOUBLE_EQ(enteredNumber("3,5"), 3.5);
  EXPECT_DOUBLE_EQ(enteredNumber("3.5"), 3.5);
}

TEST(AnswerKeys, NumberMaskComesFromTheWidestBound) {
  // The mask has one more 9 than the widest integer part and as many decimals as the longest
  // fraction: "100==9.75" takes 3 + 1 = 4 nines before the point from 100 and two after from 9.75.
  const std::pair<const char*, const char*> cases[] = {
      {"12", "999"},     {"3.5", "99.9"},      {"3,25", "99.99"},   {"9=100", "9999"},
      {"0.5=12", "999.9"}, {"100==9.75", "9999.99"}, {"7", "99"},
  };
  for (const auto& [key, mask] : cases) EXPECT_EQ(numberMaskForKey(key, kRules61), mask) << key;
  EXPECT_EQ(maskDecimals("99.99"), 2);
  EXPECT_EQ(maskDecimals("999"), 0);
  // every number of the range 9..100 fits the mask
  EXPECT_GE(maskLimit(numberMaskForKey("9=100", kRules61)), 100);
}

TEST(Judge, DatesAreComparedWrittenDayMonthYear) {
  TestingSession s;
  AnswerEntry e;
  e.date = text::Date{2021, 3, 7};
  // The key is trimmed and compared with the date written as dd.mm.yyyy, so "7.3.2021" without
  // leading zeros does not match.
  EXPECT_TRUE(judgeAnswer(s, "D", " 07.03.2021 ", e).right);
  EXPECT_EQ(judgeAnswer(s, "D", "07.03.2021", e).given, "07.03.2021");
  EXPECT_FALSE(judgeAnswer(s, "D", "7.3.2021", e).right);
  EXPECT_FALSE(judgeAnswer(s, "D", "08.03.2021", e).right);
}

struct ChoiceCase {
  const char* key;
  const char* ticks;
  Refusal refusal;
  bool right;
  const char* given;
};

TEST(Judge, ChoiceComparesTheFirstPositionsOfTheKey) {
  // The nine-position tick row is compared on the first keyPositions(key) places, at most nine;
  // the given text is the ticks cut to that length, and all zeros there is refused as NoChoice,
  // even when the key holds ones past the ninth place.
  const ChoiceCase cases[] = {
      {"0101", "010100000", Refusal::None, true, "0101"},
      {"0101", "010000000", Refusal::None, false, "0100"},
      {"0101", "110100000", Refusal::None, false, "1101"},
      {"0101", "000000000", Refusal::NoChoice, false, ""},
      {" 1 ", "100000000", Refusal::None, true, "1"},
      // a key longer than the nine positions is judged on its first nine
      {"00000000011", "000000000", Refusal::NoChoice, false, ""},
      {"10000000011", "100000000", Refusal::None, true, "100000000"},
  };
  // Each case gets its own session, since choiceMarks is read from it.
  for (const auto& c : cases) {
    TestingSession s;
    s.choiceMarks = c.ticks;
    Verdict v = judgeAnswer(s, " ", c.key, AnswerEntry{});
    EXPECT_EQ(v.refusal, c.refusal) << c.key << " " << c.ticks;
    EXPECT_EQ(v.right, c.right) << c.key << " " << c.ticks;
    EXPECT_EQ(v.given, c.given) << c.key << " " << c.ticks;
  }
  EXPECT_EQ(keyPositions("00000000011"), 9);
  EXPECT_EQ(keyPositions("0101"), 4);
  // an unknown letter is a choice
  EXPECT_EQ(kindOf("Q"), AnswerKind::Choice);
  EXPECT_EQ(kindOf(" "), AnswerKind::Choice);
  // F names no kind, which matches the 5.1 edition refusing every F answer.
  EXPECT_EQ(kindOf("F"), AnswerKind::None);
}

// Only the capital letters name kinds; every lower-case letter falls back to Choice.
TEST(AnswerKeys, OnlyTheCapitalTypeLettersNameAKind) {
  const struct {
    const char* type;
    AnswerKind kind;
  } cases[] = {
      {"S", AnswerKind::Text},     {"N", AnswerKind::Number},   {"D", AnswerKind::Date},
      {"R", AnswerKind::Order},    {"I", AnswerKind::Matching}, {"P", AnswerKind::Plan},
      {"V", AnswerKind::List},     {"Z", AnswerKind::Values},   {"F", AnswerKind::None},
      {"s", AnswerKind::Choice},   {"n", AnswerKind::Choice},   {"d", AnswerKind::Choice},
      {"r", AnswerKind::Choice},   {"i", AnswerKind::Choice},   {"p", AnswerKind::Choice},
      {"v", AnswerKind::Choice},   {"z", AnswerKind::Choice},   {"f", AnswerKind::Choice},
  };
  for (const auto& c : cases) EXPECT_EQ(kindOf(c.type), c.kind) << c.type;
  // a lower-case letter is judged as a choice: its key is a row of 0 and 1
  TestingSession s;
  s.choiceMarks = "010100000";
  EXPECT_TRUE(judgeAnswer(s, "s", "0101", AnswerEntry{}).right);
}

// One caption per digit, padded with empty captions to nine tiles.
std::vector<std::string> orderCaptions(const std::string& digits) {
  std::vector<std::string> out;
  for (char c : digits) out.push_back(std::string(1, c));
  while (out.size() < 9) out.push_back("");
  return out;
}

TEST(Judge, OrderAndMatchingTiles) {
  TestingSession s;
  AnswerEntry e;
  // Order captions read left to right must spell the key.
  e.tileCaptions = orderCaptions("312");
  EXPECT_TRUE(judgeAnswer(s, "R", "312", e).right);
  EXPECT_EQ(judgeAnswer(s, "R", "312", e).given, "312");
  e.tileCaptions = orderCaptions("321");
  EXPECT_FALSE(judgeAnswer(s, "R", "312", e).right);

  // matching captions end with the target digit
  e.tileCaptions = {matchingCaption(1, 2), matchingCaption(2, 1), matchingCaption(3, 3),
                    matchingCaption(4, 1)};
  // The captions end in 2, 1, 3 and 1, spelling the key 2131.
  EXPECT_TRUE(judgeAnswer(s, "I", "2131", e).right);
  EXPECT_EQ(judgeAnswer(s, "I", "2131", e).given, "2131");
  EXPECT_FALSE(judgeAnswer(s, "I", "2132", e).right);

  // an R key of more than nine digits is judged on the nine tiles
  e.tileCaptions = orderCaptions("123456789");
  // Only the first nine digits, 123456789, are compared with the nine tiles.
  EXPECT_TRUE(judgeAnswer(s, "R", "1234567891", e).right);
}

TEST(AnswerKeys, TileCycles) {
  // order tiles of a three-digit key: 1 -> 2 -> 3 -> 1
  EXPECT_EQ(nextOrderNumber(1, 3), 2);
  EXPECT_EQ(nextOrderNumber(3, 3), 1);
  // a key longer than the nine tiles cycles 1 .. 9, never to a two-digit caption
  EXPECT_EQ(nextOrderNumber(8, 12), 9);
  EXPECT_EQ(nextOrderNumber(9, 12), 1);
  // matching tiles of key 2131 cycle up to 3
  EXPECT_EQ(largestKeyDigit("2131"), 3);
  std::string cap = matchingCaption(4, 1);
  // Captions cycle up to the key's largest digit, 3: ending 1 becomes 2, then 3, then 1 again.
  cap = nextMatchingCaption(cap, 3);
  EXPECT_EQ(cap.back(), '2');
  cap = nextMatchingCaption(nextMatchingCaption(cap, 3), 3);
  EXPECT_EQ(cap, matchingCaption(4, 1));
  // Non-digits in the key are skipped; the largest digit is 4.
  EXPECT_EQ(largestKeyDigit("1x4"), 4);
}

struct PlanCase {
  int col, row;
  bool placed;
  Refusal refusal;
  bool right;
};

TEST(Judge, PlanZoneEdgesAndMarkerOnRowTen) {
  // zone x=20 y=10 w=30 h=40: columns 20..50, rows 10..50
  const PlanCase cases[] = {
      {20, 10, true, Refusal::None, true},    // on the corner, row 10 counts once placed
      {50, 50, true, Refusal::None, true},    {51, 30, true, Refusal::None, false},
      {30, 9, true, Refusal::None, false},    {30, 51, true, Refusal::None, false},
      {10, 10, false, Refusal::NoMarker, false},
  };
  for (const auto& c : cases) {
    TestingSession s;
    // planMarker takes the row before the column, while the given text lists the column first.
    s.planMarker = {c.row, c.col, c.placed};
    // The key reads x y width height, and the zone includes its edges.
    Verdict v = judgeAnswer(s, "P", "20 10 30 40", AnswerEntry{});
    EXPECT_EQ(v.refusal, c.refusal) << c.col << "," << c.row;
    EXPECT_EQ(v.right, c.right) << c.col << "," << c.row;
    if (c.placed) {
      EXPECT_EQ(v.given, "PLAN: " + std::to_string(c.col) + " " + std::to_string(c.row));
    }
  }
}

TEST(Judge, ListRightPositionAfterTheDraw) {
  // twelve items, the right one is item 3; the draw puts it at position 12
  std::vector<double> r;
  std::vector<int> order = {1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 3};
  std::vector<int> pool = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  // Builds the scripted values the way drawPermutation consumes them: for each wanted item, its
  // place in the pool still left, with no draw for the last one.
  for (int q : order) {
    int i = static_cast<int>(std::find(pool.begin(), pool.end(), q) - pool.begin()) + 1;
    if (pool.size() > 1) r.push_back(pick(i, static_cast<int>(pool.size())));
    pool.erase(pool.begin() + (i - 1));
  }
  ScriptedDraws draws(r);
  TestingSession s;
  // VIBSPISK splits the list after "3=", keeping the quoted item whole, draws the order, and
  // stores the position of item 3 as text.
  auto shown = VIBSPISK(s, "3=a,b,\"c, with comma\",d,e,f,g,h,i,j,k,l");
  ASSERT_EQ(shown.size(), 12u);
  EXPECT_EQ(shown.back(), "\"c, with comma\"");
  EXPECT_EQ(s.rightItemPosition, "12");
  AnswerEntry e;
  e.listPosition = 1;
  e.listItem = shown[0];
  EXPECT_FALSE(judgeAnswer(s, "V", "", e).right);
  e.listPosition = 12;
  // The position picks the item; blanks around the item text are ignored and the given text is
  // trimmed.
  e.listItem = " " + shown[11] + " ";
  Verdict v = judgeAnswer(s, "V", "", e);
  EXPECT_TRUE(v.right);
  EXPECT_EQ(v.given, "\"c, with comma\"");
}

TEST(Judge, ListWhoseNumberNamesNoItemIsNeverRight) {
  TestingSession s;
  // The key 7 names no item of three, so no position is stored and every position from 0 to 3 is
  // judged wrong.
  auto shown = VIBSPISK(s, "7=a,b,c");
  EXPECT_EQ(shown.size(), 3u);
  EXPECT_EQ(s.rightItemPosition, "");
  for (int p = 0; p <= 3; ++p) {
    AnswerEntry e;
    e.listPosition = p;
    EXPECT_FALSE(judgeAnswer(s, "V", "", e).right) << p;
  }
}

TEST(Judge, ValuesQuestionInNumberAndTextBoxes) {
  TestingSession s;
  // drawnVariant selects the answer from variantAnswers; a numeric answer is judged against the
  // number box and a text answer against the text box, and an empty box is refused.
  s.variantAnswers = {"12", "3.5", "Kiev"};
  struct Case {
    int variant;
    double number;
    std::string text;
    Refusal refusal;
    bool right;
    std::string given;
  };
  const Case cases[] = {
      {1, 12, "", Refusal::None, true, "12"},      {1, 1, "", Refusal::None, false, "1"},
      {1, 0, "", Refusal::NoEntry, false, ""},     {2, 3.5, "", Refusal::None, true, "3.5"},
      {3, 0, " kiev ", Refusal::None, true, "KIEV"}, {3, 0, "", Refusal::NoEntry, false, ""},
  };
  for (const auto& c : cases) {
    s.drawnVariant = c.variant;
    AnswerEntry e;
    e.number = c.number;
    e.text = c.text;
    Verdict v = judgeAnswer(s, "Z", "ignored", e);
    EXPECT_EQ(v.refusal, c.refusal) << c.variant;
    EXPECT_EQ(v.right, c.right) << c.variant;
    EXPECT_EQ(v.given, c.given) << c.variant;
  }
  EXPECT_TRUE(valuesAnswerIsNumber("3,5"));
  // "0" and text with letters do not count as a number answer, while "3,5" does.
  EXPECT_FALSE(valuesAnswerIsNumber("0"));
  EXPECT_FALSE(valuesAnswerIsNumber("2 apples"));
}

TEST(Recording, FactAnsJoinsAnswersAndStopsAtItsWidth) {
  // A blank field takes the answer alone; otherwise it is appended after "-".
  EXPECT_EQ(joinFactAns(std::string(150, ' '), "0101", kRules61), "0101");
  EXPECT_EQ(joinFactAns("0101" + std::string(146, ' '), "0100", kRules61), "0101-0100");
  // 148 + 1 + 4 = 153 characters are cut to 150, leaving "-B".
  std::string full = joinFactAns(std::string(148, 'A'), "BCDE", kRules61);
  EXPECT_EQ(full.size(), 150u);
  EXPECT_EQ(full.substr(148), "-B");
}

TEST(Recording, QuestionTextWithoutTheHint) {
  const std::string hint(static_cast<std::string_view>("Подсказка"_w));
  std::string page = hint + " What is 2+2?\r\n" + hint + "\r\nIt is even.";
  // The hint word before the question and the hint line with the text after it are not recorded,
  // and the remaining text is trimmed.
  EXPECT_EQ(recordedQuestionText(page, kRules61), "What is 2+2?");
  EXPECT_EQ(recordedQuestionText("Plain question \r\n\t", kRules61), "Plain question");
  // A long question text is cut to 800 characters.
  EXPECT_EQ(recordedQuestionText(std::string(900, 'x'), kRules61).size(), 800u);
}

}  // namespace
