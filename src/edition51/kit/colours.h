// The classic edition's colours: its theme {light, medium, dark} and the
// launcher's background, which the link button's style takes as its fill.
// The program state starts from these and the button sets are built on them.
#pragma once
#include <array>

#include "core/common/colour.h"

namespace velmora::edition51::kit {

inline constexpr std::array<common::Colour, 3> ACLR{{{220, 230, 255}, {180, 200, 230}, {36, 91, 193}}};
inline constexpr common::Colour CLRBTIT{40, 100, 190};

}  // namespace velmora::edition51::kit
