// SETLOGIN with its windows: the form "Установка пароля" (two password
// boxes) and the message boxes for entries that differ, a refused lock or a
// value that cannot be stored.
#pragma once
#include <string_view>

#include "platform/dbf/dbf.h"

namespace velmora::edition61 {

// Sets or removes the administrator password; the settings table `sett` is
// open. Returns whether a new value was stored.
bool changeAdminPassword(dbf::Table& sett, std::string_view appName);

}  // namespace velmora::edition61
