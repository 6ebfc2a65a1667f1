/*
 * Converts names between program text (windows-1251) and the disk's UTF-8 where they meet the
 * system. It also splits, joins and locates paths by looking only at '/' bytes in the text.
 */
#include "platform/sys/paths.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

#include "platform/text/cp1251.h"

namespace velmora::sys {

std::string diskName(std::string_view cp1251) { return text::toUtf8(cp1251); }
std::string programName(std::string_view utf8) { return text::fromUtf8(utf8); }

Path Path::fromText(std::string_view cp1251) { return Path(std::filesystem::path(diskName(cp1251))); }
std::string Path::text() const { return programName(native()); }

std::string folderOf(std::string_view path) {
  auto p = path.rfind('/');
  // The trailing slash is kept: "/a/b/c.txt" gives "/a/b/", and "/c" gives "/".
  return p == std::string_view::npos ? std::string() : std::string(path.substr(0, p + 1));
}

std::string baseNameOf(std::string_view path) {
  auto p = path.rfind('/');
  return std::string(p == std::string_view::npos ? path : path.substr(p + 1));
}

std::string joinPath(std::string_view folder, std::string_view name) {
  std::string r(folder);
  while (!name.empty() && name.front() == '/') name.remove_prefix(1);
  if (!r.empty() && r.back() != '/') r += '/';
  r += name;
  return r;
}

std::string envValue(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

std::string homeFolder() {
  std::string home = envValue("HOME");
  if (home.empty()) {
    // An empty HOME counts as unset, and the password entry is used instead.
    if (const passwd* pw = getpwuid(geteuid())) home = pw->pw_dir;
  }
  return programName(home);
}

}  // namespace velmora::sys
