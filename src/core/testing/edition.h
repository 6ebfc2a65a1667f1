// What sets one edition's testing apart from the other's, as parameters of
// the one testing core: the question rules and texts, the question table's
// shape, the stored end codes, how the pages of a test built elsewhere are
// framed, which plan pictures open, and how kinds the edition does not know
// are shown and judged.
#pragma once
#include <string>
#include <string_view>

#include "core/questions/judge.h"
#include "core/questions/rules.h"
#include "core/questions/texts.h"
#include "core/testing/end_kind.h"
#include "core/testing/question_record.h"
#include "core/testing/run_texts.h"

namespace velmora::testing {

// The code a run's results row stores for each way it ended.
struct EndCodes {
  int stopped = 1;
  int timeLimit = 2;
  int allAnswered = 3;
};

// How the pages of a test are framed by the creator string of the test.
enum class PageRule {
  // Edition 6.1: a test whose creator's second "="-field is "5.1" shows as
  // preformatted text ("<PRE>" after the body start).
  PreformatEdition51Tests,
  // Edition 5.1: the body start wraps every page in "<pre><span>"; a test
  // not made by this application ("foreign") loses every "<pre>" of it, and
  // its question texts are not recorded.
  WrapOwnTests,
};

struct TestingEdition {
  const questions::QuestionRules* rules = &questions::kRules61;
  const questions::QuestionTexts* questionTexts = nullptr;
  const RunTexts* texts = nullptr;
  QuestionTableShape table = kTableShape61;
  EndCodes endCodes;
  // The stop button pressed when no question is left unanswered ends the
  // run as answered (5.1) instead of as stopped (6.1).
  bool stopWhenAllAnsweredIsAnswered = false;
  PageRule pages = PageRule::PreformatEdition51Tests;
  bool gifPlansOnly = false;   // plan pictures of another format open no plan window
  // A plan answer without a marker is refused (6.1), or judged at the
  // marker's reset point (5.1).
  bool planNeedsMarker = true;
  // Keys compared as written (5.1): choice keys whole, so one of more than
  // nine characters never matches, and V and Z questions (unknown kinds)
  // shown as choices never match unless the ticks spell the whole key; F
  // refuses every answer; a number key matches only the typed number
  // written in the key's shape, so "007" or a range "10=20" never matches.
  bool strictKeys = false;
  // A question whose markers are missing from the test content opens with
  // an empty page (5.1) instead of the stop box of a damaged page (6.1).
  bool missingPageOpensEmpty = false;
};

// Edition 6.1.
const TestingEdition& edition61();
// Edition 5.1 with its catalogues (taken from its text tables).
TestingEdition edition51(const questions::QuestionTexts& questionTexts, const RunTexts& texts);

// The code stored for an end.
int storedEndCode(const TestingEdition& e, EndKind kind);
// The end the stop button makes: Stopped, or AllAnswered where the edition
// says so and no question is left unanswered.
EndKind stopEnd(const TestingEdition& e, bool allAnswered);

// The kind a question is shown and judged as (V and Z as choice where the
// edition does not know them).
questions::AnswerKind shownKind(const TestingEdition& e, questions::AnswerKind kind);
// The entry mask of a number key.
std::string numberMaskIn(const TestingEdition& e, std::string_view aTrue);
// Judges an answer by the edition's rules.
questions::Verdict judgeInEdition(const TestingEdition& e, std::string_view aType, std::string_view aTrue,
                                  const questions::AnswerEntry& entry, const questions::OpenQuestion& open);

// The application name every test built by either edition carries in its
// creator string.
inline constexpr std::string_view kApplicationName = "Velmora-KD";
// A test not built by this application (its creator lacks the name).
bool foreignTest(std::string_view creator);

// The start of a run's pages after the style block, by the creator string.
struct PageFrame {
  std::string bodyStart;      // the body start, "<PRE>" or "<pre>" applied
  bool preformatted = false;  // LPRE: question pages get "<PRE>" in front
  bool foreign = false;       // LEXETEST: question texts are not recorded
};
PageFrame pageFrame(const TestingEdition& e, std::string_view creator, std::string_view htmlBody);

// Whether a plan picture with these first bytes opens the plan window.
bool planPictureOpens(const TestingEdition& e, std::string_view headerBytes);

}  // namespace velmora::testing
