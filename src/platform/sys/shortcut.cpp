#include "platform/sys/shortcut.h"

#include <sys/stat.h>

#include "platform/sys/files.h"
#include "platform/sys/paths.h"

namespace velmora::sys {
namespace {

// Escapes of a string value of a desktop entry.
std::string entryValue(const std::string& utf8) {
  std::string r;
  for (char c : utf8) {
    switch (c) {
      case '\\': r += "\\\\"; break;
      case '\n': r += "\\n"; break;
      case '\t': r += "\\t"; break;
      case '\r': r += "\\r"; break;
      default: r += c;
    }
  }
  return r;
}

// One argument of the Exec key: quoted, with the characters that stay
// special inside quotes escaped, and "%" doubled (field codes).
std::string execArgument(const std::string& utf8) {
  std::string r = "\"";
  for (char c : utf8) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') r += '\\';
    if (c == '%') r += '%';
    r += c;
  }
  return r + "\"";
}

}  // namespace

std::string desktopFolder() {
  std::string d = envValue("XDG_DESKTOP_DIR");
  if (!d.empty()) return programName(d);
  return joinPath(homeFolder(), "Desktop");
}

std::string desktopEntryText(const std::string& baseName, const Shortcut& s) {
  std::string exec = execArgument(diskName(s.target));
  for (const std::string& a : s.arguments) exec += " " + execArgument(diskName(a));
  std::string t = "[Desktop Entry]\nType=Application\nVersion=1.0\n";
  t += "Name=" + entryValue(diskName(baseName)) + "\n";
  if (!s.description.empty()) t += "Comment=" + entryValue(diskName(s.description)) + "\n";
  t += "Exec=" + entryValue(exec) + "\n";
  if (!s.icon.empty()) t += "Icon=" + entryValue(diskName(s.icon)) + "\n";
  if (!s.workingFolder.empty()) t += "Path=" + entryValue(diskName(s.workingFolder)) + "\n";
  t += "Terminal=false\n";
  return t;
}

bool createShortcut(const std::string& baseName, const Shortcut& s, const std::string& folder) {
  std::string dir = folder.empty() ? desktopFolder() : folder;
  if (!makeFolder(dir)) return false;
  std::string file = joinPath(dir, baseName + ".desktop");
  if (!writeWholeFile(file, desktopEntryText(baseName, s))) return false;
  return ::chmod(diskName(file).c_str(), 0755) == 0;
}

}  // namespace velmora::sys
