// Checking a typed password against its stored check value, and making the
// value to store: empty for no password, a decimal CRC-32 (an older form,
// still accepted, never written), or a salted yescrypt hash with its
// parameters (what is written). Where the value is stored is the edition's.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace velmora::common {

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

}  // namespace velmora::common
