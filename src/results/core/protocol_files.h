// File services of the protocol writers: whole-file reads, replacement by a
// temporary file and rename, names found without regard to case, the
// read-only attribute, and a lock that serialises stations updating one
// shared document.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace velmora::results {

namespace fs = std::filesystem;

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

// A byte-range lock on a lock file, held while the object lives. Tries
// `attempts` times `pauseMs` apart.
class FileLock {
 public:
  FileLock(const fs::path& lockFile, int attempts = 500, int pauseMs = 20);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  bool held() const { return held_; }

 private:
  int fd_ = -1;
  bool held_ = false;
};

}  // namespace velmora::results
