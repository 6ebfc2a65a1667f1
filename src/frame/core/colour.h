// The colour triple and the program's colour theme, shared by both editions,
// under the names the frame's code uses.
#pragma once
#include "common/colour.h"

namespace velmora::frame {

using common::CLR_DARK;
using common::CLR_LIGHT;
using common::CLR_MEDIUM;
using common::Colour;

}  // namespace velmora::frame
