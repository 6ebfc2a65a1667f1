// The administrator password that guards the editor and the settings
// dialog. Its check value lives in PW_32 of the settings record, in one of
// the forms of common/password_check.h.
// The windows are the caller's: it passes the prompt and the message box in.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/dbf/dbf.h"

namespace velmora::edition61 {

// Prompt for one password; nullopt when cancelled.
using PasswordPrompt = std::function<std::optional<std::string>()>;
// Prompt for the new password and its repetition; nullopt when cancelled.
using NewPasswordPrompt = std::function<std::optional<std::pair<std::string, std::string>>()>;
// Shows a message (windows-1251) titled with the application name.
using ShowMessage = std::function<void(std::string_view)>;

// 2 when admitted (without any prompt when no password is set), 0 when the
// password is wrong (after the message) or the prompt was cancelled.
int checkAdminPassword(const dbf::Table& sett, const PasswordPrompt& prompt, const ShowMessage& message);
// LOGIN: asks for the administrator's password when one is set.
int LOGIN(const dbf::Table& sett, const PasswordPrompt& prompt, const ShowMessage& message);

// Sets or removes the password: entries that differ, a refused lock and a
// value wider than the PW_32 field are reported and change nothing; a write
// that fails is reported too. Returns whether a value was stored.
bool changeStoredPassword(dbf::Table& sett, const NewPasswordPrompt& prompt, const ShowMessage& message);
// SETLOGIN: asks for a new administrator's password and stores it.
bool SETLOGIN(dbf::Table& sett, const NewPasswordPrompt& prompt, const ShowMessage& message);

}  // namespace velmora::edition61
