// The administrator password prompt of the editor and the settings dialog.
#pragma once
#include <string_view>

#include "platform/dbf/dbf.h"

namespace velmora::edition61 {

// LOGIN with its windows: the form "Вход с паролем" (one password box) and
// the message box for a wrong password. 2 when admitted, 0 otherwise. The
// settings table `sett` is open.
int askAdminPassword(const dbf::Table& sett, std::string_view appName);

}  // namespace velmora::edition61
