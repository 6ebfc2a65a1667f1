/*
 * Opens dbf tables and turns failures into messages in the program's own words. openTable puts
 * tableNotOpenedMessage into the failed status's text while keeping its codes. reason chooses the
 * wording first from a refusal text, then from errno, then from the engine's code.
 * openTableAsAllowed retries read-only after a permission failure, and changeRefusedMessage later
 * explains why a change to such a table is refused.
 */
#include "edition61/frame/table_open.h"

#include <cerrno>

#include "core/frame/core_texts.h"
#include "core/frame/refusals.h"
#include "core/frame/table_lock.h"
#include "edition61/frame/settings_record.h"
#include "platform/text/literal.h"

namespace velmora::edition61 {

using namespace velmora::text::literals;

namespace {

std::string noAccessText() { return "Нет доступа к файлу"_s; }

std::string reason(const sys::Status& why) {
  // What stands at the table's name in place of a table it may open (a
  // link, a second name it may not write through) is named in words.
  if (const std::string refused = frame::refusalText(why); !refused.empty()) return refused;
  // errno takes precedence; only an errno of 0 falls through to the engine's codes. An unlisted
  // errno, for example 5, gives the code text ending in "5".
  switch (why.error) {
    case 0: break;
    case ENOENT:
    case ENOTDIR: return "Файл не найден"_s;
    case EACCES:
    case EPERM: return noAccessText();
    case EROFS: return frame::coreTexts61().text(frame::CoreText::NoWriteRight);
    default: return "Ошибка открытия, код "_s + std::to_string(why.error);
  }
  // When errno is 0, the engine's codes are checked in this order, and any other code is reported
  // by number.
  if (why.is(dbf::DbfCode::NotFound)) return "Файл не найден"_s;
  if (why.is(dbf::DbfCode::InUse)) return std::string(frame::tableBusyText());
  if (why.is(dbf::DbfCode::Damaged)) return frame::coreTexts61().text(frame::CoreText::TableDamaged);
  return "Ошибка открытия, код "_s + std::to_string(why.code);
}

}  // namespace

std::string tableNotOpenedMessage(std::string_view file, const sys::Status& why) {
  return frame::coreTexts61().text(frame::CoreText::TableNotOpened) + std::string(file) + "\r\n" + reason(why);
}

sys::Status openTable(dbf::Engine& engine, const std::string& file, const std::string& alias, bool shared,
                      bool readOnly) {
  if (engine.open(file, alias, shared, readOnly)) return sys::Status::success();
  sys::Status failed = engine.status();
  // Only the text is replaced; the code and errno stay as the engine set them, so callers can
  // still test them.
  failed.text = tableNotOpenedMessage(file, failed);
  return failed;
}

sys::Status openTableAsAllowed(dbf::Engine& engine, const std::string& file, const std::string& alias) {
  sys::Status opened = openTable(engine, file, alias);
  // A retry happens only when the open failed as NotOpened with EACCES, EPERM or EROFS; any other
  // failure is returned unchanged.
  if (opened || !opened.is(dbf::DbfCode::NotOpened)) return opened;
  if (opened.error != EACCES && opened.error != EPERM && opened.error != EROFS) return opened;
  // The retry opens the table shared and read-only, so a user who may only read still gets the
  // table.
  return openTable(engine, file, alias, true, true);
}

std::string changeRefusedMessage(const dbf::Table& table) {
  // A writable table means another station holds the lock; a read-only one means this user cannot
  // write the file at this path.
  if (!table.readOnly()) return std::string(lockRefusedMessage());
  return "Ошибка записи файла "_s + table.path() + "\r\n" + noAccessText();
}

}  // namespace velmora::edition61
