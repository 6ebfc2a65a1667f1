// What the descriptor layer (held_folder.h) needs of its table of guarded
// folders besides the calls held_folder.h gives everyone.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmora::sys {

// The steps of a "/"-separated path, without empty ones and ".".
std::vector<std::string> stepsOf(std::string_view below);

// `folder` without its final "/" ("/" stays).
std::string withoutFinalSlash(std::string folder);

// The guarded folder that holds `path` (the outermost, so that a guarded
// folder inside another never stands in for the walk from the outer one),
// and the rest of the path below it; none when no guarded folder holds it.
// Both are compared spelled out in full (spelledOut).
std::optional<std::pair<std::string, std::string>> guardedPart(const std::string& path);

}  // namespace velmora::sys
