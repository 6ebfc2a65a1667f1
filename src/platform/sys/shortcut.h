// Desktop shortcuts as freedesktop launchers: <desktop>/<base name>.desktop.
#pragma once
#include <string>
#include <vector>

namespace velmora::sys {

struct Shortcut {
  std::string target;                  // program file to start
  std::vector<std::string> arguments;  // its arguments
  std::string icon;                    // icon file, "" for none
  std::string description;
  std::string workingFolder;           // "" for none
};

// $XDG_DESKTOP_DIR, else ~/Desktop (no trailing "/").
std::string desktopFolder();

// The launcher file's text (UTF-8, as the desktop reads it).
std::string desktopEntryText(const std::string& baseName, const Shortcut& s);

// Writes <folder>/<baseName>.desktop (folder "" = desktopFolder(), created
// when missing), executable so the desktop trusts it. False on failure.
bool createShortcut(const std::string& baseName, const Shortcut& s, const std::string& folder = "");

}  // namespace velmora::sys
