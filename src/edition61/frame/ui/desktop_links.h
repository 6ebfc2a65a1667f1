// The three desktop launchers the settings dialog offers: the whole
// program, testing only ("t") and the editor only ("g"), written as
// freedesktop launchers with the base names below.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "edition61/frame/program_state.h"

namespace velmora::edition61 {

struct DesktopLink {
  std::string checkBox;   // the dialog's check box
  std::string caption;    // its caption
  std::string baseName;   // launcher file name without ".desktop"
  std::vector<std::string> arguments;
};
const std::array<DesktopLink, 3>& desktopLinks();

// The launcher file of a link in `folder` (the desktop folder when "").
std::string desktopLinkFile(const DesktopLink& link, const std::string& folder = "");

// Writes one launcher <folder>/<baseName>.desktop: target and icon,
// arguments, description and working folder. False when it could not be
// written.
// MAKESHORTCUT.
bool makeDesktopShortcut(const std::string& folder, const std::string& baseName, const std::string& target,
                  const std::vector<std::string>& arguments, const std::string& icon,
                  const std::string& description, const std::string& workingFolder);

// For each link in order: ticked and missing - written; ticked and present -
// left as it is; not ticked - deleted (a missing file is no error). Returns
// the base names of the links that could not be written or deleted.
std::vector<std::string> updateDesktopLinks(const ProgramState& st, const std::array<bool, 3>& ticked,
                                            const std::string& folder = "");
// CREATESHORTCUTS: writes or deletes the ticked desktop launchers.
std::vector<std::string> CREATESHORTCUTS(const ProgramState& st, const std::array<bool, 3>& ticked,
                                         const std::string& folder = "");

}  // namespace velmora::edition61
