#include "platform/sys/shortcut.h"



#include "platform/sys/files.h"
#include "platform/sys/held_folder.h"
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

// The home folder as the disk spells it.
std::string homeOnDisk() {
  std::string home = envValue("HOME");
  return home.empty() ? diskName(homeFolder()) : home;
}

}  // namespace

std::optional<std::string> desktopFromUserDirs(std::string_view text, std::string_view home) {
  std::optional<std::string> found;
  constexpr std::string_view kKey = "XDG_DESKTOP_DIR=\"";
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    if (line.substr(0, kKey.size()) != kKey) continue;
    line.remove_prefix(kKey.size());
    // The quoted value; a backslash takes the next character as it is.
    std::string value;
    bool closed = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
      if (line[i] == '\\' && i + 1 < line.size()) {
        value += line[++i];
      } else if (line[i] == '"') {
        closed = true;
        break;
      } else {
        value += line[i];
      }
    }
    if (!closed) continue;
    constexpr std::string_view kHome = "$HOME";
    if (value.compare(0, kHome.size(), kHome) == 0 &&
        (value.size() == kHome.size() || value[kHome.size()] == '/'))
      value = std::string(home) + value.substr(kHome.size());
    else if (value.empty() || value.front() != '/')
      continue;  // only "$HOME/..." and absolute paths are valid
    while (value.size() > 1 && value.back() == '/') value.pop_back();
    found = value;
  }
  return found;
}

std::string desktopFolder() {
  std::string d = envValue("XDG_DESKTOP_DIR");
  if (!d.empty()) return programName(d);
  const std::string home = homeOnDisk();
  std::string config = envValue("XDG_CONFIG_HOME");
  if (config.empty() || config.front() != '/') config = home + "/.config";
  // The folder list is a few lines; a larger file is not one.
  if (std::string text; disk::readWholeFile(config + "/user-dirs.dirs", 64 * 1024, text))
    if (auto folder = desktopFromUserDirs(text, home)) return programName(*folder);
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

Status createShortcut(const std::string& baseName, const Shortcut& s, const std::string& folder) {
  std::string dir = folder.empty() ? desktopFolder() : folder;
  if (Status made = makeFolder(dir); !made) return made;
  Status held;
  const HeldFolder desktop = HeldFolder::of(diskName(dir), &held);
  if (!desktop.ok()) return held;
  // A launcher is executable, given so on the new file before it takes its name.
  HeldFolder::Replace how;
  how.mode = 0755;
  return desktop.replace(diskName(baseName + ".desktop"), desktopEntryText(baseName, s), how);
}

}  // namespace velmora::sys
