/*
 * Gives the protocol writers their file services. Whole-file reads capped at kMostProtocolBytes,
 * whole-file replacement, claiming a new name and case-blind lookups each pass straight to the
 * platform/sys disk calls. Only setReadOnly changes permission bits itself, through stat and
 * chmod.
 */
#include "results/core/protocol_files.h"

#include <sys/stat.h>

#include "platform/sys/files.h"
#include "platform/text/cp1251.h"

namespace velmora::results {

std::optional<std::string> readWholeFile(const fs::path& file) {
  return sys::disk::readWholeFile(file, kMostProtocolBytes);
}

bool replaceFile(const fs::path& target, std::string_view bytes) {
  return sys::disk::writeWholeFile(target, bytes);
}

bool claimNewFile(const fs::path& file) { return sys::disk::claimNewFile(file); }

void setReadOnly(const fs::path& file, bool readOnly) {
  struct stat st {};
  // A file that can't be stat'ed is left as it is, and no fault is reported.
  if (::stat(file.c_str(), &st) != 0) return;
  // Only the permission bits are kept, so the file-type bits of st_mode never reach chmod. For
  // example, 0644 made read-only gives 0444, and 0444 made writable again gives 0664.
  mode_t mode = st.st_mode & 07777;
  mode = readOnly ? (mode & ~mode_t(0222)) : (mode | S_IWUSR | S_IWGRP);
  ::chmod(file.c_str(), mode);
}

fs::path findNoCase(const fs::path& folder, std::string_view name) {
  std::optional<std::string> found = sys::disk::findNoCase(folder, name);
  // When no entry matches, the name is converted to UTF-8 and joined to the folder, so a caller
  // can still create the file under that spelling.
  return found ? fs::path(*found) : folder / text::toUtf8(name);
}

bool existsNoCase(const fs::path& folder, std::string_view name) {
  return sys::disk::findNoCase(folder, name).has_value();
}

}  // namespace velmora::results
