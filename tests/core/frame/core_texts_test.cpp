/*
 * Checks the built-in catalogue of core messages: that no id lacks text, that key messages keep
 * their exact bytes, and that HTML built from a catalogue takes its words from whichever catalogue
 * it is given.
 */
#include "core/frame/core_texts.h"

#include <gtest/gtest.h>

#include "core/frame/html_blocks.h"
#include "platform/text/literal.h"

namespace velmora::frame {
namespace {

using namespace velmora::text::literals;

TEST(CoreTexts61, EveryMessageHasItsText) {
  // Walks every id from 0 up to kCoreTextCount - 1 through the cast.
  for (int i = 0; i < kCoreTextCount; ++i)
    EXPECT_FALSE(coreTexts61().text(CoreText(i)).empty()) << "id " << i;
}

TEST(CoreTexts61, KeyMessagesKeepTheirBytes) {
  struct Case {
    CoreText id;
    std::string_view text;
  };
  const Case cases[] = {
      {CoreText::HintButton, "Подсказка"_w},
      {CoreText::TestTooLarge, "Тест слишком велик и не может быть загружен !"_w},
      {CoreText::RefusedProjectName, "Недопустимое имя проекта: "_w},
      {CoreText::EndNotWritten, "Итоги тестирования не записаны в таблицу результатов (тестирование "_w},
      {CoreText::ProtocolNotWritten, "Протокол не записан: "_w},
      {CoreText::TemplateMissing, "Файл шаблона протокола не найден"_w},
      // Blanks belong to the words: protocol columns line up on them.
      {CoreText::AnswerOpen, "        "},
      {CoreText::AnswerRight, "Верно   "_w},
  };
  for (const Case& c : cases) EXPECT_EQ(coreTexts61().text(c.id), c.text) << int(c.id);
}

// A catalogue that changes one word, as another edition's would.
class OtherHintWord : public CoreTexts {
 public:
  // Overrides only the hint caption and hands every other id to the built-in catalogue, so any
  // difference in the HTML comes from that one word.
  std::string text(CoreText id) const override {
    return id == CoreText::HintButton ? "Hint" : coreTexts61().text(id);
  }
};

TEST(CoreTexts61, TheHintButtonTakesItsCaptionFromTheCatalogue) {
  const std::string ours = hintButtonHtml(velmora::frame::coreTexts61());
  const std::string other = hintButtonHtml(OtherHintWord());
  // The caption sits between the SIZE=1 font tag and its closing tag.
  EXPECT_NE(ours.find("SIZE=1>" + std::string("Подсказка"_w) + "</FONT>"), std::string::npos);
  EXPECT_NE(other.find("SIZE=1>Hint</FONT>"), std::string::npos);
  // The built-in word must not appear at all, so the HTML holds no fixed copy of the caption.
  EXPECT_EQ(other.find("Подсказка"_w), std::string::npos);
}

}  // namespace
}  // namespace velmora::frame
