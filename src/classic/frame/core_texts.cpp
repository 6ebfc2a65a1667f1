/*
 * Answers each core text the shared frame asks for with an entry from the classic edition's own
 * text tables. Any text it does not map falls through to the 6.1 edition's core texts.
 */
#include "classic/frame/core_texts.h"

namespace velmora::classic {

using frame::CoreText;

std::string ClassicCoreTexts::text(CoreText id) const {
  // Every mapped text is read by table and index from the texts this object holds.
  auto at = [&](TextTable table, std::size_t i) { return texts_.at(table, i); };
  switch (id) {
    case CoreText::HintButton: return at(TextTable::Nouns, 10);
    case CoreText::PlanTooBig: return at(TextTable::Editor, 36);
    case CoreText::PlanTooSmall: return at(TextTable::Editor, 37);
    case CoreText::TemplateMissing: return at(TextTable::Protocol, 7);
    case CoreText::OrderByNumber: return at(TextTable::Protocol, 1);
    case CoreText::OrderMixedNumbered: return at(TextTable::Protocol, 2);
    case CoreText::OrderMixedTestNumbers: return at(TextTable::Protocol, 3);
    case CoreText::MarkNone: return at(TextTable::Protocol, 4);
    case CoreText::MarkAnswered: return at(TextTable::Protocol, 5);
    case CoreText::MarkRightWrong: return at(TextTable::Protocol, 6);
    case CoreText::SwitchedOn: return at(TextTable::Protocol, 8);
    case CoreText::SwitchedOff: return at(TextTable::Protocol, 9);
    // An answer with attempts left is still open.
    case CoreText::AnswerOpen: return at(TextTable::Testing, 17);
    case CoreText::AnswerWrong: return at(TextTable::Testing, 7);
    case CoreText::AnswerRight: return at(TextTable::Testing, 8);
    default: break;
  }
  // Any id without a case above, including ones added later to CoreText, gets the 6.1 edition's
  // text instead of a classic one.
  return frame::coreTexts61().text(id);
}

}  // namespace velmora::classic
