/*
 * Edition 6.1's run texts come from one static instance of a private RunTexts implementation.
 * TooLarge is built from the core's test-format message over the 6.1 core texts. Every other id
 * maps through a switch to a fixed literal taken through the _w literal.
 */
#include "core/testing/run_texts.h"

#include "core/frame/core_texts.h"
#include "core/testfiles/test_format.h"
#include "platform/text/literal.h"

namespace velmora::testing {

using namespace velmora::text::literals;

namespace {

class BuiltInRunTexts61 : public RunTexts {
 public:
  // TooLarge is answered before the lookup, because the switch only breaks for it and would
  // otherwise fall through to the empty string.
  std::string text(RunText id) const override {
    if (id == RunText::TooLarge) return testfiles::testTooLargeMessage(frame::coreTexts61());
    return std::string(lookup(id));
  }

 private:
  // Each enumerator has a case; the final empty string is reached only by TooLarge or a value
  // outside the enum.
  static std::string_view lookup(RunText id) {
    switch (id) {
      case RunText::Yes: return "Да"_w;
      case RunText::No: return "Нет"_w;
      case RunText::StopQuestion: return "Вы хотите прервать тестирование ?"_w;
      case RunText::TimeIsUp: return "Ваше время вышло !"_w;
      case RunText::AttemptsUsed: return "На этот вопрос все попытки выбраны !"_w;
      case RunText::AllAnswered: return "На все вопросы даны ответы"_w;
      case RunText::AttemptsLeft: return "Есть еще попытки"_w;
      case RunText::GoOnAnswering: return "Ввод ответа"_w;
      case RunText::StartRun: return "Старт тест"_w;
      case RunText::StopRun: return "Стоп тест"_w;
      case RunText::QuestionCount: return "Вопросов"_w;
      // The three bar captions are padded with blanks to the same length of eight characters.
      case RunText::BarRight: return "Верно   "_w;
      case RunText::BarWrong: return "Неверно "_w;
      case RunText::BarLeft: return "Осталось"_w;
      case RunText::PlanMarker: return "Установка маркера на плане"_w;
      case RunText::HintWord: return "Подсказка"_w;
      case RunText::SummaryQuestions: return "Вопросов "_w;
      // The summary labels before a count are padded to eleven characters, dash included.
      case RunText::SummaryRight: return "Верно    - "_w;
      case RunText::SummaryWrong: return "Неверно  - "_w;
      case RunText::SummaryLeft: return "Осталось - "_w;
      case RunText::SummaryPercent: return "Процент  - "_w;
      // This text holds an HTML non-breaking space entity, so the result summary it joins is HTML.
      case RunText::SummaryPoints: return " &nbsp; Балл - "_w;
      case RunText::NotCopied: return "Тест не скопирован в рабочую папку !"_w;
      case RunText::MediaFailed: return "Не удалось извлечь файлы теста !"_w;
      case RunText::Damaged: return "Файл теста поврежден !"_w;
      case RunText::TooLarge: break;  // the core's message, as every reader of a test gives it
      case RunText::PageDamaged: return "Текст вопроса поврежден"_w;
      case RunText::NoName: return "Отсутствует Фамилия И О"_w;
      case RunText::NoTestChosen: return "Не выбран тест !"_w;
      case RunText::NoSectionChosen: return "Не выбран раздел"_w;
      case RunText::StartsUsed: return "Вы выбрали все попытки на тест:"_w;
      case RunText::TryAgain: return "Повторите..."_w;
    }
    return "";
  }
};

}  // namespace

// The function-local static is built on the first call, and that initialisation is thread-safe.
// The returned reference stays valid for the program's lifetime.
const RunTexts& runTexts61() {
  static const BuiltInRunTexts61 texts;
  return texts;
}

}  // namespace velmora::testing
