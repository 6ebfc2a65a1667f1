/*
 * Checks and replaces the administrator password kept in the PW_32 field of the settings table.
 * checkAdminPassword compares what the caller's prompt returns with the stored value through
 * common::checkPassword. changeStoredPassword builds a new value with common::makePasswordValue
 * and writes it under a whole-table lock. The caller supplies every window as the prompt and
 * message callbacks.
 */
#include "edition61/frame/admin_password.h"

#include "core/common/password_check.h"
#include "edition61/frame/settings_record.h"
#include "edition61/frame/table_open.h"
#include "platform/text/literal.h"
#include "platform/text/strings.h"

namespace velmora::edition61 {

using namespace velmora::text::literals;

int checkAdminPassword(const dbf::Table& sett, const PasswordPrompt& prompt, const ShowMessage& message) {
  const std::string stored = text::trimAll(sett.getTrim("PW_32"));
  // The stored value is trimmed of all spaces first; an empty one means no password is set, so the
  // result is 2 without any prompt.
  if (stored.empty()) return 2;
  const std::optional<std::string> typed = prompt();
  if (!typed) return 0;
  if (common::checkPassword(stored, *typed)) return 2;
  message("Неверно введен пароль!"_w);
  return 0;
}

// LOGIN: asks for the administrator's password when one is set.
int LOGIN(const dbf::Table& sett, const PasswordPrompt& prompt, const ShowMessage& message) {
  return checkAdminPassword(sett, prompt, message);
}

bool changeStoredPassword(dbf::Table& sett, const NewPasswordPrompt& prompt, const ShowMessage& message) {
  const auto entries = prompt();
  if (!entries) return false;
  // Both entries are trimmed before the comparison, so entries that differ only in what trim
  // removes count as the same.
  const std::string first = text::trim(entries->first), second = text::trim(entries->second);
  if (first != second) {
    message("Ошибка подтверждения пароля"_w);
    return false;
  }
  const std::optional<std::string> value = common::makePasswordValue(first);
  const int index = sett.fieldIndex("PW_32");
  // A table without a PW_32 field gives index -1 and so width 0, which refuses any non-empty value
  // as too long.
  const int width = index < 0 ? 0 : sett.fields()[index].width;
  if (!value) {
    message("Пароль не сохранен"_w);
    return false;
  }
  if (static_cast<int>(value->size()) > width) {
    // A cut value would lock everybody out; keep the old one.
    message("Пароль не сохранен: поле пароля в таблице настроек слишком короткое"_w);
    return false;
  }
  // A refused lock goes through changeRefusedMessage, which tells a read-only table apart from one
  // held by another station.
  if (!sett.lockTable()) {
    message(changeRefusedMessage(sett));
    return false;
  }
  const bool written = sett.set("PW_32", *value);
  // commit runs even when set failed; the lock is always freed, and the result counts as saved
  // only when both steps succeeded.
  const bool saved = sett.commit() && written;
  sett.unlock();
  if (!saved) message("Пароль не сохранен"_w);
  return saved;
}

// SETLOGIN: asks for a new administrator's password and stores it.
bool SETLOGIN(dbf::Table& sett, const NewPasswordPrompt& prompt, const ShowMessage& message) {
  return changeStoredPassword(sett, prompt, message);
}

}  // namespace velmora::edition61
