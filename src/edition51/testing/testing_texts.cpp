/*
 * Answers the shared run and question text requests with this edition's own texts. Each id handled
 * here maps to an entry of the edition's text table, some with separators added for summary lines.
 * Any other id falls back to the common text sets.
 */
#include "edition51/testing/testing_texts.h"

#include "core/testfiles/test_format.h"
#include "edition51/frame/core_texts.h"

namespace velmora::edition51 {

using testing::RunText;

std::string TestingTexts::text(RunText id) const {
  // The run ids are translated into the edition's text ids and read from the edition's text table.
  auto at = [&](TextId id) { return texts_.at(id); };
  switch (id) {
    case RunText::Yes: return at(ButtonText::Yes);
    case RunText::No: return at(ButtonText::No);
    case RunText::StopQuestion: return at(TestingMsg::StopQuestion);
    case RunText::TimeIsUp: return at(TestingMsg::TimeIsUp);
    case RunText::AttemptsUsed: return at(TestingMsg::AttemptsUsed);
    case RunText::AllAnswered: return at(TestingMsg::AllAnswered);
    case RunText::AttemptsLeft: return at(TestingText::AttemptsLeft);
    case RunText::GoOnAnswering: return at(TestingText::EnterAnswer);
    case RunText::StartRun: return at(TestingText::StartTest);
    case RunText::StopRun: return at(TestingText::StopTest);
    case RunText::QuestionCount: return at(TestingText::Questions);
    case RunText::BarRight: return at(TestingText::Right);
    case RunText::BarWrong: return at(TestingText::Wrong);
    case RunText::BarLeft: return at(TestingText::Left);
    case RunText::PlanMarker: return at(TestingText::PlanMarker);
    case RunText::HintWord: return at(NounText::Hint);
    // The summary entries carry their own separators so a count can follow directly. For example,
    // SummaryRight gives the Right text followed by " - ".
    case RunText::SummaryQuestions: return at(TestingText::Questions) + " ";
    case RunText::SummaryRight: return at(TestingText::Right) + " - ";
    case RunText::SummaryWrong: return at(TestingText::Wrong) + " - ";
    case RunText::SummaryLeft: return at(TestingText::Left) + " - ";
    case RunText::SummaryPercent: return at(NounText::Percent) + " - ";
    // Starts with a space and an HTML non-breaking space, so the points stay apart from the
    // previous item on the result page.
    case RunText::SummaryPoints: return " &nbsp;" + at(NounText::Points) + " - ";
    case RunText::NoTestChosen: return at(TestingMsg::NoTestChosen);
    case RunText::NoSectionChosen: return at(TestingMsg::NoSectionChosen);
    // The message is built by the shared test-format code from this edition's texts, wrapped as
    // core texts.
    case RunText::TooLarge: return testfiles::testTooLargeMessage(ClassicCoreTexts(texts_));
    default: break;
  }
  // Ids without a case here use the common run texts.
  return testing::runTexts61().text(id);
}

std::string TestingTexts::text(questions::QuestionText id) const {
  switch (id) {
    case questions::QuestionText::NoEntry: return texts_.at(TestingMsg::NoAnswerTyped);
    case questions::QuestionText::NoChoice: return texts_.at(TestingMsg::NoAnswerChosen);
    case questions::QuestionText::QuestionWord: return texts_.at(NounText::Question);
    default: break;
  }
  // Only the three ids above use this edition's own entries; any other question text comes from
  // the common set.
  return questions::texts61().text(id);
}

}  // namespace velmora::edition51
