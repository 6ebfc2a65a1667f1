// The mode the program runs: the one chosen on the launcher or asked for by
// the first command-line argument.
#pragma once

namespace velmora::common {

enum class StartMode { None, Testing, Editor };

}  // namespace velmora::common
