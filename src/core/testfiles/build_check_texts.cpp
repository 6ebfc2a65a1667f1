/*
 * Builds edition 6.1's catalogue of check words into the program: a private subclass of
 * BuildCheckTexts answers each BuildCheckText with a fixed literal, and buildCheckTexts61 hands
 * every caller the same instance.
 */
#include "core/testfiles/build_check_texts.h"

#include <string_view>

#include "platform/text/literal.h"

namespace velmora::testfiles {

using namespace velmora::text::literals;

namespace {

class BuiltInBuildCheckTexts61 : public BuildCheckTexts {
 public:
  // Each call returns a fresh copy of the literal.
  std::string text(BuildCheckText id) const override { return std::string(lookup(id)); }

 private:
  static std::string_view lookup(BuildCheckText id) {
    switch (id) {
      case BuildCheckText::HeaderError: return "Ошибка заголовка файла"_w;
      case BuildCheckText::TitleForbidden: return "Заголовок теста не может содержать \":\" и \"!\""_w;
      case BuildCheckText::NoSeparator: return "Отсутствует разделитель "_w;
      case BuildCheckText::Section: return "Раздел"_w;
      case BuildCheckText::Missing: return "Отсутствует"_w;
      case BuildCheckText::SectionNameForbidden: return "Название раздела не может содержать \"!\""_w;
      case BuildCheckText::PickOverTotal: return "Выбрать > Всего"_w;
      case BuildCheckText::BadAnswerFormat: return "Неверный формат ответа"_w;
      case BuildCheckText::NotTheAnswer: return "Не соответствует ответу"_w;
      case BuildCheckText::WrongRange: return "Неверно выбран диапазон "_w;
      case BuildCheckText::NoList: return "Отсутствует список"_w;
      case BuildCheckText::NoRightAnswer: return "Отсутствует правильный ответ"_w;
      case BuildCheckText::NoValues: return "Отсутствует Значения ответы"_w;
      case BuildCheckText::NoQuestion: return "Отсутствует вопрос"_w;
      case BuildCheckText::NoAnswerInfo: return "Отсутствует информация об ответе"_w;
      case BuildCheckText::NoSectionNumber: return "Отсутствует раздел N "_w;
    }
    // Reached only for a value outside the enumerators, such as an integer cast to BuildCheckText;
    // it gives an empty word.
    return "";
  }
};

}  // namespace

const BuildCheckTexts& buildCheckTexts61() {
  // A function-local static, built on the first call and kept to program end, so the returned
  // reference never dangles.
  static const BuiltInBuildCheckTexts61 texts;
  return texts;
}

}  // namespace velmora::testfiles
