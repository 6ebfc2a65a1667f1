// The administrator password that guards the editor and the settings
// dialog. Its check value lives in PW_32 of the settings record: empty for
// no password, a decimal CRC-32 (an older form, still accepted, never
// written), or a salted yescrypt hash with its parameters (what is written).
// The windows are the caller's: it passes the prompt and the message box in.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/dbf/dbf.h"

namespace velmora::frame {

// Whether a stored check value admits the typed password (blanks around it
// are cut first). An empty value admits everyone.
bool checkPassword(std::string_view stored, std::string_view typed);

// The numeric form: digits only.
bool isNumericPasswordForm(std::string_view stored);
// CRC-32 of the trimmed password bytes, as unsigned decimal text.
std::string passwordCrcText(std::string_view password);

// The value to store for a new password: empty for an empty password, else
// a yescrypt hash with a fresh random salt. nullopt when hashing fails.
std::optional<std::string> makePasswordValue(std::string_view password);

// Prompt for one password; nullopt when cancelled.
using PasswordPrompt = std::function<std::optional<std::string>()>;
// Prompt for the new password and its repetition; nullopt when cancelled.
using NewPasswordPrompt = std::function<std::optional<std::pair<std::string, std::string>>()>;
// Shows a message (windows-1251) titled with the application name.
using ShowMessage = std::function<void(std::string_view)>;

// 2 when admitted (without any prompt when no password is set), 0 when the
// password is wrong (after the message) or the prompt was cancelled.
int LOGIN(const dbf::Table& sett, const PasswordPrompt& prompt, const ShowMessage& message);

// Sets or removes the password: entries that differ, a refused lock and a
// value wider than the PW_32 field are reported and change nothing; a write
// that fails is reported too. Returns whether a value was stored.
bool SETLOGIN(dbf::Table& sett, const NewPasswordPrompt& prompt, const ShowMessage& message);

}  // namespace velmora::frame
