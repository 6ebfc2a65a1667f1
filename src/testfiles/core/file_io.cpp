/*
 * Holds the editor's test-file helpers. They convert between windows-1251 text and file-system
 * paths, read and write whole files through platform/sys, and give a file's modification date.
 * They also check whether a name can be stored in a question line, and search a folder case-blind
 * for an existing plain file.
 */
#include "testfiles/core/file_io.h"

#include <sys/stat.h>

#include <ctime>
#include <system_error>

#include "platform/sys/files.h"
#include "platform/text/cp1251.h"
#include "testfiles/core/container.h"

namespace velmora::testfiles {

namespace fs = std::filesystem;

fs::path diskPath(std::string_view cp1251) { return fs::path(text::toUtf8(cp1251)); }

std::string textPath(const fs::path& p) { return text::fromUtf8(p.string()); }

std::optional<std::string> readWholeFile(const fs::path& p, std::uint64_t maxBytes) {
  return sys::disk::readWholeFile(p, maxBytes);
}

bool writeFileReplacing(const fs::path& target, std::string_view bytes) {
  return sys::disk::writeWholeFile(target, bytes);
}

text::Date fileDate(const fs::path& p) {
  struct stat st {};
  // A file that can't be stat'ed gives a default Date.
  if (::stat(p.c_str(), &st) != 0) return {};
  std::tm tm{};
  localtime_r(&st.st_mtime, &tm);
  // tm_year counts from 1900 and tm_mon from 0, so tm_year 124 with tm_mon 2 gives year 2024,
  // month 3.
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

bool isPlainFileName(std::string_view name) {
  // The question line cannot carry "|" or quotes.
  return isPlainEntryName(name) && name.find_first_of("|\"'") == std::string_view::npos;
}

std::optional<fs::path> findInFolder(const fs::path& folder, std::string_view name) {
  std::optional<std::string> found = sys::disk::findNoCase(folder, name);
  // A case-blind match that plainFileExists rejects counts as not found.
  if (!found || !sys::disk::plainFileExists(*found)) return std::nullopt;
  return fs::path(*found);
}

}  // namespace velmora::testfiles
