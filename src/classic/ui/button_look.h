// Which style row each owner-drawn button of the classic windows is painted
// with. Every launcher and settings window button asks here, so the
// edition's own style table can be put in at this one place.
#pragma once
#include <string>
#include <string_view>

namespace velmora::classic {

// The "Cargo" text that names the button's style row for the painter:
// buttons listed by window and control name get their row, every other
// button the first row ("").
std::string classicButtonCargo(std::string_view window, std::string_view control);

}  // namespace velmora::classic
