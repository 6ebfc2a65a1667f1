/*
 * Maps the run's and the question code's text identifiers onto entries of this edition's interface
 * tables. Listed identifiers come from the loaded texts, so a language file replaces them. Any
 * other identifier falls back to runTexts61 or texts61.
 */
#include "classic/testing/testing_texts.h"

namespace velmora::classic {

using testing::RunText;

std::string TestingTexts::text(RunText id) const {
  // Returns a copy of the entry. An index past the end of a table yields the empty text, as
  // InterfaceTexts::at gives.
  auto at = [&](TextTable table, std::size_t i) { return texts_.at(table, i); };
  switch (id) {
    case RunText::Yes: return at(TextTable::Buttons, 1);
    case RunText::No: return at(TextTable::Buttons, 2);
    case RunText::StopQuestion: return at(TextTable::TestingMsg, 10);
    case RunText::TimeIsUp: return at(TextTable::TestingMsg, 9);
    case RunText::AttemptsUsed: return at(TextTable::TestingMsg, 5);
    case RunText::AllAnswered: return at(TextTable::TestingMsg, 8);
    case RunText::AttemptsLeft: return at(TextTable::Testing, 17);
    case RunText::GoOnAnswering: return at(TextTable::Testing, 18);
    case RunText::StartRun: return at(TextTable::Testing, 2);
    case RunText::StopRun: return at(TextTable::Testing, 3);
    case RunText::QuestionCount: return at(TextTable::Testing, 6);
    case RunText::BarRight: return at(TextTable::Testing, 8);
    case RunText::BarWrong: return at(TextTable::Testing, 7);
    case RunText::BarLeft: return at(TextTable::Testing, 9);
    case RunText::PlanMarker: return at(TextTable::Testing, 12);
    case RunText::HintWord: return at(TextTable::Nouns, 10);
    // The summary identifiers reuse the same entries as the bar labels and the question count.
    // They add the separator that goes before the value, e.g. Testing 8 followed by " - ".
    case RunText::SummaryQuestions: return at(TextTable::Testing, 6) + " ";
    case RunText::SummaryRight: return at(TextTable::Testing, 8) + " - ";
    case RunText::SummaryWrong: return at(TextTable::Testing, 7) + " - ";
    case RunText::SummaryLeft: return at(TextTable::Testing, 9) + " - ";
    case RunText::SummaryPercent: return at(TextTable::Nouns, 18) + " - ";
    // Only the points label starts with " &nbsp;", an HTML non-breaking space, so this text is
    // meant for HTML output.
    case RunText::SummaryPoints: return " &nbsp;" + at(TextTable::Nouns, 17) + " - ";
    default: break;
  }
  return testing::runTexts61().text(id);
}

std::string TestingTexts::text(questions::QuestionText id) const {
  switch (id) {
    // Only these three question texts come from the tables; the rest fall through to texts61.
    case questions::QuestionText::NoEntry: return texts_.at(TextTable::TestingMsg, 6);
    case questions::QuestionText::NoChoice: return texts_.at(TextTable::TestingMsg, 7);
    case questions::QuestionText::QuestionWord: return texts_.at(TextTable::Nouns, 3);
    default: break;
  }
  return questions::texts61().text(id);
}

}  // namespace velmora::classic
