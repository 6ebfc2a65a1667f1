/*
 * Holds edition 6.1's built-in catalogue of core messages and turns a write error code into a
 * message, using whichever catalogue is passed in. The catalogue is one static object returned by
 * reference. Each text call builds a new string from a switch over the message ids.
 */
#include "core/frame/core_texts.h"

#include <cerrno>
#include <string_view>

#include "core/frame/table_lock.h"
#include "platform/text/literal.h"

namespace velmora::frame {

using namespace velmora::text::literals;

namespace {

// The catalogue holds no state; every text comes from the switch in lookup.
class BuiltInCoreTexts61 : public CoreTexts {
 public:
  std::string text(CoreText id) const override { return std::string(lookup(id)); }

 private:
  // Each CoreText has its own case. The list-protocol busy text comes from tableBusyText, so it
  // matches the table lock's own wording.
  static std::string_view lookup(CoreText id) {
    switch (id) {
      case CoreText::HintButton: return "Подсказка"_w;
      case CoreText::TestTooLarge: return "Тест слишком велик и не может быть загружен !"_w;
      case CoreText::RefusedProjectName: return "Недопустимое имя проекта: "_w;
      case CoreText::RefusedFileName: return "Недопустимое имя файла: "_w;
      case CoreText::PlanTooBig: return "Большой размер для плана"_w;
      case CoreText::PlanTooSmall: return "Маленький размер для плана"_w;
      case CoreText::EndNotWritten: return "Итоги тестирования не записаны в таблицу результатов (тестирование "_w;
      case CoreText::EndNotWrittenTail: return "). Сообщите администратору."_w;
      case CoreText::ProtocolNotWritten: return "Протокол не записан: "_w;
      case CoreText::NoDiskSpace: return "Нет места на диске"_w;
      case CoreText::FileTooLarge: return "Превышен допустимый размер файла"_w;
      case CoreText::NameTooLong: return "Слишком длинное имя файла"_w;
      case CoreText::NoWriteRight: return "Нет права записи в папку"_w;
      case CoreText::WriteErrorCode: return "Ошибка записи, код "_w;
      case CoreText::TemplateMissing: return "Файл шаблона протокола не найден"_w;
      case CoreText::OrderByNumber: return "По номерам в тесте"_w;
      case CoreText::OrderMixedNumbered: return "Перемешано с нумерацией по порядку"_w;
      case CoreText::OrderMixedTestNumbers: return "Перемешано с нумерацией по тесту"_w;
      case CoreText::MarkNone: return "Без индикации"_w;
      case CoreText::MarkAnswered: return "Отвеченный вопрос"_w;
      case CoreText::MarkRightWrong: return "Правильно - неправильно"_w;
      case CoreText::SwitchedOn: return "Включено"_w;
      case CoreText::SwitchedOff: return "Отключено"_w;
      // Eight blanks, the same number of characters as the padded right and wrong texts, so the
      // three answer states line up in the protocol.
      case CoreText::AnswerOpen: return "        ";
      case CoreText::AnswerWrong: return "Неверно "_w;
      case CoreText::AnswerRight: return "Верно   "_w;
      case CoreText::ListProtocolBusy: return tableBusyText();
      case CoreText::ProtocolNotRead: return "Файл протокола не прочитан"_w;
      case CoreText::ProtocolNoMarker: return "В файле протокола нет метки %%%"_w;
      case CoreText::TableNotOpened: return "Таблица не открыта: "_w;
      case CoreText::TableDamaged: return "Файл поврежден"_w;
      case CoreText::RefusedLink: return "Недопустимая символическая ссылка: "_w;
      case CoreText::RefusedFifo: return "Недопустимый именованный канал: "_w;
      case CoreText::RefusedDevice: return "Недопустимый файл устройства: "_w;
      case CoreText::RefusedSocket: return "Недопустимый сокет: "_w;
      case CoreText::RefusedFolder: return "Недопустимая папка на месте файла: "_w;
      case CoreText::RefusedHardLink: return "Недопустимый файл с несколькими именами (жесткая ссылка): "_w;
      case CoreText::RefusedEntry: return "Недопустимый файл (не обычный файл): "_w;
    }
    // A value outside the enumerators skips every case and gets an empty text.
    return "";
  }
};

}  // namespace

const CoreTexts& coreTexts61() {
  // The local static is built once on the first call. The returned reference stays valid for the
  // rest of the program.
  static const BuiltInCoreTexts61 texts;
  return texts;
}

// Codes are grouped into a few reasons. ENOSPC and EDQUOT both mean no room. EACCES, EPERM and
// EROFS all mean no right to write. Any other code, for example 5, gives the WriteErrorCode text
// followed by "5".
std::string writeFailureReason(int error, const CoreTexts& texts) {
  switch (error) {
    case ENOSPC:
    case EDQUOT: return texts.text(CoreText::NoDiskSpace);
    case EFBIG: return texts.text(CoreText::FileTooLarge);
    case ENAMETOOLONG: return texts.text(CoreText::NameTooLong);
    case EACCES:
    case EPERM:
    case EROFS: return texts.text(CoreText::NoWriteRight);
    default: return texts.text(CoreText::WriteErrorCode) + std::to_string(error);
  }
}

}  // namespace velmora::frame
