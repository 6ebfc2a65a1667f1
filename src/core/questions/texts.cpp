/*
 * Supplies edition 6.1's built-in wording for each QuestionText id; texts61 hands out one shared
 * instance.
 */
#include "core/questions/texts.h"

#include "platform/text/literal.h"

namespace velmora::questions {

using namespace velmora::text::literals;

namespace {
class BuiltInTexts61 : public QuestionTexts {
 public:
  std::string text(QuestionText id) const override {
    switch (id) {
      case QuestionText::NoEntry: return std::string("Вы не ввели ответ !"_w);
      case QuestionText::NoChoice: return std::string("Вы не выбрали ответ !"_w);
      case QuestionText::NoMarker: return std::string("Не установлен маркер!"_w);
      case QuestionText::QuestionWord: return std::string("Вопрос"_w);
    }
    // Reached only for an id outside the enum.
    return "";
  }
};
}  // namespace

const QuestionTexts& texts61() {
  // A function-local static, built on the first call only, also when first calls come from several
  // threads.
  static const BuiltInTexts61 texts;
  return texts;
}

}  // namespace velmora::questions
