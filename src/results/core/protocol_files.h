// File services of the protocol writers, on std::filesystem paths. Each
// forwards to the program's one rule for it in platform/sys.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/sys/file_lock.h"

namespace velmora::results {

namespace fs = std::filesystem;

// Largest template or protocol file read: a list protocol gains a row of
// about a kilobyte per run, so this holds some hundred thousand runs.
inline constexpr std::uintmax_t kMostProtocolBytes = std::uintmax_t{128} << 20;

// A regular file of at most kMostProtocolBytes bytes (sys::readWholeFile).
std::optional<std::string> readWholeFile(const fs::path& file);

// Writes `bytes` to a temporary file in the target's folder and renames it
// over the target (a read-only target is replaced as well). False on failure,
// leaving the target as it was.
bool replaceFile(const fs::path& target, std::string_view bytes);

// Creates `file` empty when no file of that name exists; false when one does
// (or it can't be made). Used to claim a numbered name among stations.
bool claimNewFile(const fs::path& file);

// Read-only: the write bits cleared; otherwise owner and group may write.
void setReadOnly(const fs::path& file, bool readOnly);

// The entry of `folder` whose name equals `name` (windows-1251) without
// regard to case, else folder / name as given.
fs::path findNoCase(const fs::path& folder, std::string_view name);
bool existsNoCase(const fs::path& folder, std::string_view name);

// A byte-range lock on a lock file, held while the object lives.
using FileLock = sys::FileLock;

}  // namespace velmora::results
