/*
 * Asks the administrator password in a one-field form and lets checkAdminPassword judge it against
 * the settings table, reporting through a message box under the program's name.
 */
#include "edition61/frame/ui/login.h"

#include "edition61/frame/admin_password.h"
#include "core/frame/ui/dialogs.h"
#include "platform/text/literal.h"

namespace velmora::edition61 {

using frame::askRecord;
using frame::showMessage;
using frame::passwordField;

using namespace velmora::text::literals;

int askAdminPassword(const dbf::Table& sett, std::string_view appName) {
  const std::string name(appName);
  auto prompt = []() -> std::optional<std::string> {
    auto v = askRecord("Вход с паролем"_w, {passwordField(std::string("Пароль"_w))}, 1,
                      {"Ok", std::string("Отмена"_w)});
    // Cancelling the form gives nullopt; otherwise the single field's text is handed back.
    if (!v) return std::nullopt;
    return (*v)[0].text;
  };
  auto message = [name](std::string_view text) { showMessage(name, text); };
  return checkAdminPassword(sett, prompt, message);
}

}  // namespace velmora::edition61
