/*
 * Asks the new administrator password twice in one form and passes both entries to
 * changeStoredPassword, which works with the settings table to decide what is stored and reports
 * through a message box.
 */
#include "edition61/frame/ui/set_password.h"

#include "edition61/frame/admin_password.h"
#include "core/frame/ui/dialogs.h"
#include "platform/text/literal.h"

namespace velmora::edition61 {

using frame::askRecord;
using frame::showMessage;
using frame::passwordField;

using namespace velmora::text::literals;

bool changeAdminPassword(dbf::Table& sett, std::string_view appName) {
  // The name is copied, so the message lambda holds its own string and does not keep the caller's
  // view.
  const std::string name(appName);
  auto prompt = []() -> std::optional<std::pair<std::string, std::string>> {
    auto v = askRecord("Установка пароля"_w,
                      {passwordField(std::string("Новый пароль"_w)), passwordField(std::string("Повторить пароль"_w))},
                      1, {"Ok", std::string("Отмена"_w)});
    if (!v) return std::nullopt;
    return std::pair{(*v)[0].text, (*v)[1].text};
  };
  auto message = [name](std::string_view text) { showMessage(name, text); };
  return changeStoredPassword(sett, prompt, message);
}

}  // namespace velmora::edition61
