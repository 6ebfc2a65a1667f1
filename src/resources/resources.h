// The pictures and texts compiled into the program. init() registers them
// once; a library that shows them calls it before its first window.
#pragma once

namespace velmora::resources {

void init();

}  // namespace velmora::resources
