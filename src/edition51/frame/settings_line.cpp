#include "edition51/frame/settings_line.h"

#include <sys/stat.h>

#include <cerrno>
#include <string>
#include <vector>

#include "core/common/password_check.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"
#include "platform/sys/shared_file.h"
#include "platform/text/strings.h"

namespace velmora::edition51 {

namespace {

// A settings line is a few hundred bytes; anything far larger is not one.
constexpr std::size_t kMaxSettingsFile = 64 * 1024;

// Leading decimal digits, 0 when there are none.
long leadingNumber(std::string_view s) {
  long value = 0;
  for (char c : s) {
    if (c < '0' || c > '9') break;
    if (value < 100000000L) value = value * 10 + (c - '0');
  }
  return value;
}

// Blanks alone are dropped at both ends of the unscrambled line.
std::string_view trimBlanks(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

std::string join(const std::vector<std::string>& values) {
  std::string out;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i) out += ',';
    out += values[i];
  }
  return out;
}

std::string groupsText(const SettingsLine& line) {
  std::vector<std::string> start{line.password.empty() ? std::string(kNoPasswordEntry) : line.password,
                                 line.savedAt, std::to_string(line.recordResults),
                                 std::to_string(line.windowSize), std::to_string(line.constant)};
  std::vector<std::string> testing, protocol;
  for (long v : line.testing) testing.push_back(std::to_string(v));
  for (long v : line.protocol) protocol.push_back(std::to_string(v));
  return join(start) + '*' + join(testing) + '*' + join(protocol);
}

// A read or write of the shared file that gave up waiting for another
// station's lock tells Busy; any other failure stays as it is.
sys::Status heldAsBusy(sys::Status failed) {
  if (failed.is(sys::SysCode::Failed) && (failed.error == EAGAIN || failed.error == EWOULDBLOCK))
    failed.code = static_cast<int>(SettingsCode::Busy);
  return failed;
}

std::string valueAt(const std::vector<std::string>& values, std::size_t i) {
  return i < values.size() ? values[i] : std::string();
}

}  // namespace

std::uint32_t settingsChecksum(std::string_view text) {
  const std::size_t n = text.size();
  std::uint32_t sum = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint32_t b = static_cast<unsigned char>(text[i]);
    const std::uint32_t next = i + 1 < n ? static_cast<unsigned char>(text[i + 1]) : 0;
    sum = (sum + b + 256 * next) & 0xFFFFFFu;
  }
  return static_cast<std::uint32_t>((n % 256) << 24) + sum;
}

std::string scrambleSettings(std::string_view text, std::string_view key) {
  std::string out(text);
  if (key.empty()) return out;
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<char>(out[i] ^ key[i % key.size()]);
  return out;
}

std::string formatSettingsLine(const SettingsLine& line) {
  const std::string groups = groupsText(line);
  return groups + '-' + std::to_string(settingsChecksum(groups));
}

std::optional<SettingsLine> parseSettingsLine(std::string_view plain) {
  const std::string_view text = trimBlanks(plain);
  if (text::trimAll(text).empty()) return std::nullopt;
  const std::vector<std::string> parts = text::tokens(text, "-");
  if (parts.empty()) return std::nullopt;
  const std::string& groups = parts[0];
  const std::string sumText = parts.size() > 1 ? parts[1] : std::string();
  // The stored checksum is compared by value: the digits it begins with.
  std::uint64_t stored = 0;
  for (char c : sumText) {
    if (c < '0' || c > '9') break;
    stored = stored * 10 + static_cast<unsigned>(c - '0');
    if (stored > 0xFFFFFFFFull) return std::nullopt;
  }
  if (stored != settingsChecksum(groups)) return std::nullopt;

  const std::vector<std::string> g = text::tokens(groups, "*");
  const std::vector<std::string> start = text::tokens(valueAt(g, 0), ",");
  const std::vector<std::string> testing = text::tokens(valueAt(g, 1), ",");
  const std::vector<std::string> protocol = text::tokens(valueAt(g, 2), ",");

  SettingsLine line;
  const std::string entry = valueAt(start, 0);
  line.password = entry.rfind(kNoPasswordEntry, 0) == 0 ? std::string() : entry;
  line.savedAt = valueAt(start, 1);
  line.recordResults = leadingNumber(valueAt(start, 2));
  line.windowSize = leadingNumber(valueAt(start, 3));
  line.constant = leadingNumber(valueAt(start, 4));
  for (std::size_t i = 0; i < line.testing.size(); ++i) line.testing[i] = leadingNumber(valueAt(testing, i));
  for (std::size_t i = 0; i < line.protocol.size(); ++i) line.protocol[i] = leadingNumber(valueAt(protocol, i));
  return line;
}

SettingsLine defaultSettings(std::string savedAt) {
  SettingsLine line;
  line.savedAt = std::move(savedAt);
  return line;
}

sys::Status readSettingsFile(const std::string& path, std::string_view key, SettingsLine& line) {
  struct stat st {};
  const std::string disk = sys::diskName(path);
  if (::lstat(disk.c_str(), &st) != 0) return sys::Status::systemFailure("the settings file cannot be examined", errno);
  if (!S_ISREG(st.st_mode) || static_cast<std::size_t>(st.st_size) > kMaxSettingsFile)
    return sys::Status::failure(SettingsCode::Damaged, "the settings file is no settings line");
  std::string bytes;
  // Under the lock of a station that writes the line in place meanwhile.
  if (sys::Status read = sys::readSharedFile(disk, kMaxSettingsFile, bytes); !read) return heldAsBusy(std::move(read));
  std::optional<SettingsLine> parsed = parseSettingsLine(scrambleSettings(bytes, key));
  if (!parsed) return sys::Status::failure(SettingsCode::Damaged, "the settings line fails its checksum");
  line = std::move(*parsed);
  return sys::Status::success();
}

std::optional<SettingsLine> readSettingsFile(const std::string& path, std::string_view key) {
  SettingsLine line;
  if (!readSettingsFile(path, key, line)) return std::nullopt;
  return line;
}

sys::Status writeSettingsFile(const std::string& path, std::string_view key, const SettingsLine& line) {
  // A new line is made read-only (on the new file, before it takes its
  // name); an existing file keeps its mode, which gives the other stations'
  // users the right to write it (they could not give it back, the file being
  // another user's).
  return heldAsBusy(
      sys::writeSharedFile(sys::diskName(path), scrambleSettings(formatSettingsLine(line), key), true, true));
}

bool settingsPasswordAdmits(std::string_view entry, std::string_view typed) {
  if (entry.empty()) return true;
  const std::string password = text::trim(typed);
  // Hashed entries carry their method after a leading "$"; anything else was
  // stored as the password itself by an earlier installation.
  if (entry.front() == '$') return common::checkPassword(entry, password);
  return password == entry;
}

}  // namespace velmora::edition51
