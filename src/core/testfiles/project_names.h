// The names a project may have: a plain folder name in the projects folder.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "core/frame/core_texts.h"

namespace velmora::testfiles {

// The trimmed name when it is a plain folder name; nothing otherwise (empty,
// "." or "..", or holding "/", "\", ":" or ".").
std::optional<std::string> plainProjectName(std::string_view typed);
// The message for a refused project name.
std::string refusedNameMessage(std::string_view typed, const frame::CoreTexts& texts);

}  // namespace velmora::testfiles
