/*
 * Checks what a ClassicCoreTexts built from interface tables gives for each CoreText id. Every id
 * has a non-empty text. Ids drawn from the tables follow a change to their entry, and the ids
 * checked last match coreTexts61.
 */
#include "edition51/frame/core_texts.h"

#include <gtest/gtest.h>

#include "platform/text/literal.h"

namespace velmora::edition51 {
namespace {

using frame::CoreText;
using namespace velmora::text::literals;

TEST(ClassicCoreTexts, EveryMessageHasItsText) {
  const ClassicCoreTexts texts(builtInTexts());
  // Ids run from 0 to kCoreTextCount - 1 and are cast from int.
  for (int i = 0; i < frame::kCoreTextCount; ++i) EXPECT_FALSE(texts.text(CoreText(i)).empty()) << "id " << i;
}

// Messages the tables hold come from them; a language file that changes an
// entry changes the message, and the others keep the shared wording.
TEST(ClassicCoreTexts, TheTablesGiveTheirWords) {
  struct Case {
    CoreText id;
    TextTable table;
    std::size_t index;
    std::string_view builtIn;
  };
  const Case cases[] = {
      {CoreText::HintButton, TextTable::Nouns, 10, "Подсказка"_w},
      {CoreText::PlanTooBig, TextTable::Editor, 36, "Большой размер для плана"_w},
      {CoreText::TemplateMissing, TextTable::Protocol, 7, "Файл шаблона протокола не найден"_w},
      {CoreText::OrderMixedNumbered, TextTable::Protocol, 2, "Перемешано с нумерацией по порядку"_w},
      {CoreText::SwitchedOff, TextTable::Protocol, 9, "Отключено"_w},
      {CoreText::AnswerOpen, TextTable::Testing, 17, "Есть еще попытки"_w},
      {CoreText::AnswerRight, TextTable::Testing, 8, "Верно   "_w},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ClassicCoreTexts(builtInTexts()).text(c.id), c.builtIn) << int(c.id);
    InterfaceTexts language = builtInTexts();
    // Case indices count from 1, so entry index - 1 is replaced. The built-in text was checked
    // first against an unchanged copy.
    language.tables[static_cast<std::size_t>(c.table)][c.index - 1] = "Other words";
    EXPECT_EQ(ClassicCoreTexts(language).text(c.id), "Other words") << int(c.id);
  }

  const ClassicCoreTexts texts(builtInTexts());
  // These ids give the same text as coreTexts61.
  for (CoreText id : {CoreText::TestTooLarge, CoreText::RefusedFileName, CoreText::ProtocolNotWritten,
                      CoreText::EndNotWrittenTail})
    EXPECT_EQ(texts.text(id), frame::coreTexts61().text(id)) << int(id);
}

}  // namespace
}  // namespace velmora::edition51
