// The pictures and texts compiled into the program. init() registers them
// once; a library that shows them calls it before its first window.
#pragma once
#include <optional>
#include <string>

namespace velmora::resources {

void init();

// The bytes of the compiled-in file ":/<path>", or none.
std::optional<std::string> read(const std::string& path);

}  // namespace velmora::resources
