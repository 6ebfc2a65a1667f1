#include "testfiles/core/file_io.h"

#include <sys/stat.h>

#include <ctime>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/text/cp1251.h"
#include "testfiles/core/atomic_file.h"
#include "testfiles/core/container.h"

namespace velmora::testfiles {

namespace fs = std::filesystem;

fs::path diskPath(std::string_view cp1251) { return fs::path(text::toUtf8(cp1251)); }

std::string textPath(const fs::path& p) { return text::fromUtf8(p.string()); }

std::optional<std::string> readWholeFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

bool writeFileReplacing(const fs::path& target, std::string_view bytes) {
  AtomicFile file(target.string());
  return file.write(bytes) && file.commit();
}

text::Date fileDate(const fs::path& p) {
  struct stat st {};
  if (::stat(p.c_str(), &st) != 0) return {};
  std::tm tm{};
  localtime_r(&st.st_mtime, &tm);
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

bool isPlainFileName(std::string_view name) {
  // The question line cannot carry "|" or quotes.
  return isPlainEntryName(name) && name.find_first_of("|\"'") == std::string_view::npos;
}

std::optional<fs::path> findInFolder(const fs::path& folder, std::string_view name) {
  std::error_code ec;
  fs::path exact = folder / diskPath(name);
  if (fs::is_regular_file(exact, ec)) return exact;
  std::string wanted = text::upper(name);
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (text::upper(textPath(it->path().filename())) != wanted) continue;
    if (fs::is_regular_file(it->path(), ec)) return it->path();
  }
  return std::nullopt;
}

}  // namespace velmora::testfiles
