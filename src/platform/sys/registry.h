// A small key/value store in place of the Windows registry: one file
// ($XDG_CONFIG_HOME or ~/.config) + "/Velmora/registry", one value a line:
// key TAB value name TAB data. Keys are backslash paths as on Windows.
#pragma once
#include <optional>
#include <string>

#include "platform/sys/status.h"

namespace velmora::sys {

std::string registryFile();

bool registryKeyExists(const std::string& key);
std::optional<std::string> registryRead(const std::string& key, const std::string& name);
// Writes one value (creating its key). Refused when a part holds a tab or a
// line break; a failure with its errno when the store cannot be written.
Status registryWrite(const std::string& key, const std::string& name, const std::string& data);

}  // namespace velmora::sys
