/*
 * Links the testing session to the question library. The draws made when a question opens keep
 * their results in the session: the right item's position, the variant answers, the drawn variant
 * and the substituted page. Judging reads them back through openQuestionOf, so a question's draw
 * must happen before its answer is judged.
 */
#include "core/testing/open_question.h"

#include "core/questions/draws.h"
#include "core/questions/variants.h"

namespace velmora::testing {

questions::OpenQuestion openQuestionOf(const TestingSession& s) {
  return {s.choiceMarks, s.planMarker, s.rightItemPosition, drawnValuesAnswer(s)};
}

questions::Verdict judgeAnswer(const TestingSession& s, std::string_view aType, std::string_view aTrue,
                               const questions::AnswerEntry& entry) {
  // This always judges by the 6.1 rules, unlike judgeInEdition, which takes the edition's rules.
  return questions::judgeAnswer(questions::kindOf(aType), aTrue, entry, openQuestionOf(s), kQuestionRules);
}

std::vector<std::string> drawAnswerList(TestingSession& s, std::string_view aTrue) {
  questions::ListDraw d = questions::drawList(aTrue);
  s.rightItemPosition = d.rightPosition;
  return d.shown;
}

void drawValuesQuestion(TestingSession& s, std::string_view aTrue) {
  questions::ValuesDraw d = questions::drawValues(aTrue);
  s.variantAnswers = d.answers;
  s.drawnVariant = d.variant;
  // The values are written into the page the session already holds, so questionPage must hold the
  // question's text before this call.
  s.questionPage = questions::substituteValues(s.questionPage, d.values);
}

std::string drawnValuesAnswer(const TestingSession& s) { return questions::drawnAnswer(s.variantAnswers, s.drawnVariant); }

// VIBSPISK: draws the list of a list question.
std::vector<std::string> VIBSPISK(TestingSession& s, std::string_view aTrue) { return drawAnswerList(s, aTrue); }

std::string SHOW_Q(int shownNumber) { return questions::questionCaption(shownNumber, kQuestionRules, questionTexts()); }

}  // namespace velmora::testing
