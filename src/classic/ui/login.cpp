/*
 * Gates administrator access on the settings password. It returns 2 when access is admitted and 0
 * when it is refused.
 */
#include "classic/ui/login.h"

#include "frame/ui/dialogs.h"
#include "platform/text/strings.h"

namespace velmora::classic {

int askClassicAdminPassword(const ClassicState& st) {
  // When no password is set, access is admitted at once and no dialog is shown.
  if (st.settings.password.empty()) return 2;
  const auto typed = frame::askRecord(st.text(TextTable::Start, 8),
                                      {frame::passwordField(st.text(TextTable::Start, 9))}, 1,
                                      {"Ok", st.text(TextTable::Buttons, 4)});
  // Cancelling, an empty record or an empty field all refuse silently. Only a wrongly typed
  // password shows a message. The typed text is trimmed before it is checked.
  if (!typed || typed->empty() || !(*typed)[0].hasValue()) return 0;
  if (settingsPasswordAdmits(st.settings.password, text::trim((*typed)[0].text))) return 2;
  frame::MSGMY(st.appName, st.text(TextTable::Start, 10) + "\r\n" + st.text(TextTable::Start, 11));
  return 0;
}

int LOGIN(const ClassicState& st) { return askClassicAdminPassword(st); }

}  // namespace velmora::classic
