/*
 * Checks a typed password against a stored value whose form is chosen by its shape. All digits
 * means a decimal CRC-32 of the trimmed password; anything else is a crypt hash, re-created with
 * the stored value as its setting. New non-empty passwords are stored as yescrypt hashes.
 */
#include "core/common/password_check.h"

#include <crypt.h>
#include <zlib.h>

#include <charconv>
#include <cstring>

#include "platform/text/strings.h"

namespace velmora::common {

bool isNumericPasswordForm(std::string_view stored) {
  if (stored.empty()) return false;
  for (char c : stored)
    if (c < '0' || c > '9') return false;
  return true;
}

std::string passwordCrcText(std::string_view password) {
  const std::string p = text::trim(password);
  // The inner call gives zlib's starting value; the result is printed as unsigned decimal.
  const uLong crc =
      crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(p.data()), static_cast<uInt>(p.size()));
  return std::to_string(static_cast<unsigned long>(crc));
}

namespace {

bool hashMatches(const std::string& stored, const std::string& password) {
  struct crypt_data data;
  std::memset(&data, 0, sizeof data);
  // Using the stored hash as the setting reuses its method, salt and cost, so only a matching
  // password reproduces it exactly.
  const char* out = crypt_r(password.c_str(), stored.c_str(), &data);
  // A failed hash starts with '*', which no stored value does.
  return out && out[0] != '*' && stored == out;
}

}  // namespace

bool checkPassword(std::string_view storedRaw, std::string_view typed) {
  const std::string stored = text::trimAll(storedRaw);
  if (stored.empty()) return true;
  const std::string password = text::trim(typed);
  if (isNumericPasswordForm(stored)) {
    // Compare as numbers, so leading zeros or an out-of-range value never
    // match by accident of spelling.
    unsigned long long value = 0;
    const auto [ptr, ec] = std::from_chars(stored.data(), stored.data() + stored.size(), value);
    if (ec != std::errc{} || ptr != stored.data() + stored.size()) return false;
    // "0123" parses to 123 and is compared as "123"; digits beyond the unsigned long long range
    // fail the parse and reject.
    return std::to_string(value) == passwordCrcText(password);
  }
  return hashMatches(stored, password);
}

std::optional<std::string> makePasswordValue(std::string_view passwordRaw) {
  const std::string password = text::trim(passwordRaw);
  if (password.empty()) return std::string();
  char salt[CRYPT_GENSALT_OUTPUT_SIZE];
  // Cost 0 asks for the method's default, and the null byte source lets libxcrypt draw the salt
  // itself.
  if (!crypt_gensalt_rn("$y$", 0, nullptr, 0, salt, sizeof salt)) return std::nullopt;
  struct crypt_data data;
  std::memset(&data, 0, sizeof data);
  const char* out = crypt_r(password.c_str(), salt, &data);
  if (!out || out[0] == '*') return std::nullopt;
  return std::string(out);
}

}  // namespace velmora::common
