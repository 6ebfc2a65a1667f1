/*
 * Asks once for the administrator password and answers 2 to admit or 0 to refuse; with no stored
 * password it admits at once, without a prompt.
 */
#include "edition51/ui/login.h"

#include "core/frame/ui/dialogs.h"
#include "platform/text/strings.h"

namespace velmora::edition51 {

int askClassicAdminPassword(const ClassicState& st) {
  if (st.settings.password.empty()) return 2;
  const auto typed = frame::askRecord(st.text(StartText::PasswordLogin),
                                      {frame::passwordField(st.text(StartText::Password))}, 1,
                                      {"Ok", st.text(ButtonText::Cancel)});
  // A cancelled prompt, an empty result or an empty field refuses quietly, with no message.
  if (!typed || typed->empty() || !(*typed)[0].hasValue()) return 0;
  if (settingsPasswordAdmits(st.settings.password, text::trim((*typed)[0].text))) return 2;
  frame::showMessage(st.appName, st.text(StartText::WrongPassword) + "\r\n" + st.text(StartText::AccessDenied));
  return 0;
}

int LOGIN(const ClassicState& st) { return askClassicAdminPassword(st); }

}  // namespace velmora::edition51
