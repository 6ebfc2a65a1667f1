// The open question of a testing session: the draws made when it opens and
// its judging, with the session's state as the question library's inputs.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/questions/judge.h"
#include "core/questions/rules.h"
#include "core/testing/session.h"

namespace velmora::testing {

// The rules of the questions this testing mode runs.
inline constexpr const questions::QuestionRules& kQuestionRules = questions::kRules61;
// The texts of the questions this testing mode shows.
inline const questions::QuestionTexts& questionTexts() { return questions::texts61(); }

// What the session holds of the open question (ABUTOT, ARCZONA, COTVSPIS and
// the drawn Z answer).
questions::OpenQuestion openQuestionOf(const TestingSession& s);

// Judges the open question (its A_TYPE and A_TRUE) against the entry.
questions::Verdict judgeAnswer(const TestingSession& s, std::string_view aType, std::string_view aTrue,
                               const questions::AnswerEntry& entry);

// Draws the list of the open V question, keeps the right item's shown
// position in COTVSPIS and gives the list to show.
std::vector<std::string> drawAnswerList(TestingSession& s, std::string_view aTrue);
// VIBSPISK: draws the list of a list question (drawAnswerList).
std::vector<std::string> VIBSPISK(TestingSession& s, std::string_view aTrue);
// Draws the variant of the open Z question: AOTVZSEL and RNDZ of the
// session, values substituted into TEXTQUE.
void drawValuesQuestion(TestingSession& s, std::string_view aTrue);
// The right answer of the drawn variant, trimmed ("" when out of range).
std::string drawnValuesAnswer(const TestingSession& s);

// SHOW_Q: the caption of a question in the list.
std::string SHOW_Q(int shownNumber);

}  // namespace velmora::testing
