/*
 * Maps the shared core's message ids to entries of the classic interface tables held in texts_.
 * Any id without a case here falls through to the shared wording from coreTexts61().
 */
#include "edition51/frame/core_texts.h"

namespace velmora::edition51 {

using frame::CoreText;

std::string ClassicCoreTexts::text(CoreText id) const {
  // The lambda's parameter shadows the outer id; it takes a table id and looks it up in texts_.
  auto at = [&](TextId id) { return texts_.at(id); };
  switch (id) {
    case CoreText::HintButton: return at(NounText::Hint);
    case CoreText::PlanTooBig: return at(EditorText::PlanTooLarge);
    case CoreText::PlanTooSmall: return at(EditorText::PlanTooSmall);
    case CoreText::TemplateMissing: return at(ProtocolText::TemplateNotFound);
    case CoreText::OrderByNumber: return at(ProtocolText::OrderAsInTest);
    case CoreText::OrderMixedNumbered: return at(ProtocolText::ShuffledNumberedInOrder);
    case CoreText::OrderMixedTestNumbers: return at(ProtocolText::ShuffledNumberedAsInTest);
    case CoreText::MarkNone: return at(ProtocolText::NoMarking);
    case CoreText::MarkAnswered: return at(ProtocolText::AnsweredQuestion);
    case CoreText::MarkRightWrong: return at(ProtocolText::RightWrong);
    case CoreText::SwitchedOn: return at(ProtocolText::On);
    case CoreText::SwitchedOff: return at(ProtocolText::Off);
    // An answer with attempts left is still open.
    case CoreText::AnswerOpen: return at(TestingText::AttemptsLeft);
    case CoreText::AnswerWrong: return at(TestingText::Wrong);
    case CoreText::AnswerRight: return at(TestingText::Right);
    default: break;
  }
  // Reached only for ids without a case above, through the default branch.
  return frame::coreTexts61().text(id);
}

}  // namespace velmora::edition51
