// The administrator password prompt of the classic edition, asked before
// the settings window and the editor open.
#pragma once

#include "edition51/app/classic_state.h"

namespace velmora::edition51 {

// 2 when no password is set or the typed one (blanks around it cut) is
// admitted by the stored entry; 0 when the prompt is cancelled or the
// password refused (then a message says so). One attempt per call.
int askClassicAdminPassword(const ClassicState& st);
// LOGIN: asks for the administrator's password when one is set.
int LOGIN(const ClassicState& st);

}  // namespace velmora::edition51
