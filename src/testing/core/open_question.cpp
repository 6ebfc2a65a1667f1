/*
 * Connects the testing session to the questions library. For judging, it gathers the session's
 * open-question state: the ticked positions, plan marker, right list position and drawn value
 * answer. It also stores what the draws of list and value questions produce back into the session.
 */
#include "testing/core/open_question.h"

#include "questions/draws.h"
#include "questions/variants.h"

namespace velmora::testing {

questions::OpenQuestion openQuestion(const TestingSession& s) {
  return {s.ABUTOT, s.ARCZONA, s.COTVSPIS, drawnValuesAnswer(s)};
}

questions::Verdict judgeAnswer(const TestingSession& s, std::string_view aType, std::string_view aTrue,
                               const questions::AnswerEntry& entry) {
  // The question kind comes from the answer-type text, and judging uses kQuestionRules.
  return questions::judgeAnswer(questions::kindOf(aType), aTrue, entry, openQuestion(s), kQuestionRules);
}

std::vector<std::string> drawAnswerList(TestingSession& s, std::string_view aTrue) {
  questions::ListDraw d = questions::drawList(aTrue);
  // The right item's shown position is kept so judging can compare the person's pick with it.
  s.COTVSPIS = d.rightPosition;
  return d.shown;
}

void drawValuesQuestion(TestingSession& s, std::string_view aTrue) {
  questions::ValuesDraw d = questions::drawValues(aTrue);
  s.AOTVZSEL = d.answers;
  s.RNDZ = d.variant;
  // TEXTQUE is rewritten with the drawn values, so it must hold the question's HTML before this
  // call. AOTVZSEL and RNDZ are kept for drawnValuesAnswer.
  s.TEXTQUE = questions::substituteValues(s.TEXTQUE, d.values);
}

std::string drawnValuesAnswer(const TestingSession& s) { return questions::drawnAnswer(s.AOTVZSEL, s.RNDZ); }

// VIBSPISK: draws the list of a list question.
std::vector<std::string> VIBSPISK(TestingSession& s, std::string_view aTrue) { return drawAnswerList(s, aTrue); }

std::string SHOW_Q(int shownNumber) { return questions::questionCaption(shownNumber, kQuestionRules, questionTexts()); }

}  // namespace velmora::testing
