// Desktop shortcuts as freedesktop launchers: <desktop>/<base name>.desktop.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sys/status.h"

namespace velmora::sys {

struct Shortcut {
  std::string target;                  // program file to start
  std::vector<std::string> arguments;  // its arguments
  std::string icon;                    // icon file, "" for none
  std::string description;
  std::string workingFolder;           // "" for none
};

// The desktop folder the user's desktop shows (no trailing "/"):
// $XDG_DESKTOP_DIR, else the one named in the user's folder list
// ($XDG_CONFIG_HOME or ~/.config, file user-dirs.dirs), else ~/Desktop.
std::string desktopFolder();

// XDG_DESKTOP_DIR of a user-dirs.dirs text (UTF-8): "$HOME/..." with the
// home folder put in, or an absolute path; the last valid line counts.
// None when no line names it.
std::optional<std::string> desktopFromUserDirs(std::string_view text, std::string_view home);

// The launcher file's text (UTF-8, as the desktop reads it).
std::string desktopEntryText(const std::string& baseName, const Shortcut& s);

// Writes <folder>/<baseName>.desktop (folder "" = desktopFolder(), created
// when missing), executable so the desktop trusts it. A failure carries the
// errno of the step that failed.
Status createShortcut(const std::string& baseName, const Shortcut& s, const std::string& folder = "");

}  // namespace velmora::sys
