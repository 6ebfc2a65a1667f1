// The settings of the classic edition: one line of text in the program
// folder, scrambled with the installation's six-byte key. The plain line is
// the start group, "*", the testing group, "*", the protocol group, "-" and a
// checksum of everything before the "-"; groups are values joined by ",".
// A line that fails its checksum is refused, and the program does not start.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/sys/status.h"

namespace velmora::edition51 {

struct SettingsLine {
  // Start group.
  std::string password;  // stored entry; empty = no password ("vrkd" in the line)
  std::string savedAt;   // "dd.mm.yyyy  hh:mm:ss" of the last save
  long recordResults = 0;
  long windowSize = 1;   // 1 800x600, 2 1024x768, 3 1280x720, 4 the screen
  long constant = 1;     // always written as 1
  // Testing group: order, marking, choice, time limit, attempts, next
  // question, hints, statistics, sections.
  std::array<long, 9> testing{1, 1, 1, 0, 1, 0, 0, 0, 0};
  // Protocol group: individual, list, their template numbers, read-only.
  std::array<long, 5> protocol{0, 0, 1, 2, 0};
};

// The settings file in the program folder.
inline constexpr std::string_view kSettingsFile = "Velmora.ini";

// The entry written for "no password".
inline constexpr std::string_view kNoPasswordEntry = "vrkd";

// (length mod 256) * 2^24 + (sum of b[i] + 256 * b[i+1], b[n] = 0) mod 2^24.
std::uint32_t settingsChecksum(std::string_view text);

// Exclusive or of byte i with key byte i mod key length; its own inverse.
std::string scrambleSettings(std::string_view text, std::string_view key);

// The plain line: groups, "-", checksum.
std::string formatSettingsLine(const SettingsLine& line);

// Reads a plain line (already unscrambled). nullopt when the checksum does
// not match, and for an empty or blank text, which would otherwise pass
// with a checksum of 0 and drop the administrator password.
std::optional<SettingsLine> parseSettingsLine(std::string_view plain);

// The default settings, saved now (`savedAt` given by the caller).
SettingsLine defaultSettings(std::string savedAt);

// Why the settings file was not read or written, beside the file services'
// own codes.
enum class SettingsCode : int {
  Damaged = -441,  // not a regular file, too large, or a line that fails its checksum
  Busy = -442,     // another station held the file's lock for longer than the wait
};

// The settings file read and unscrambled into `line`: missing (a Failed
// status with ENOENT), Damaged, Busy (another station keeps it locked:
// readSharedFile waits a few seconds first), or Failed with the errno.
// `line` is left as it was on failure.
sys::Status readSettingsFile(const std::string& path, std::string_view key, SettingsLine& line);
// The same, nullopt on any failure.
std::optional<SettingsLine> readSettingsFile(const std::string& path, std::string_view key);

// Writes the scrambled line through a temporary file renamed over the old
// one; a crash or a full disk leaves the old line. Where the program folder
// refuses the replace (it is the administrator's), the line is written in
// place under the file's lock (sys::writeSharedFile), as readSettingsFile
// reads it. A new file is made read-only; a save never changes the mode of
// a file that is there. A failure, with its errno, when the file could not
// be written; Busy when another station kept the file locked for longer
// than the wait of an in-place write.
sys::Status writeSettingsFile(const std::string& path, std::string_view key, const SettingsLine& line);

// Password entries: a salted hash (what is written now), or a password that
// an earlier installation stored as such, compared as it is.
bool settingsPasswordAdmits(std::string_view entry, std::string_view typed);

}  // namespace velmora::edition51
