#include "classic/ui/button_look.h"

#include <array>
#include <utility>

namespace velmora::classic {

std::string classicButtonCargo(std::string_view window, std::string_view control) {
  // Window name followed by control name, and its style row.
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 3> listed{{
      {"WinSplbtnWWW", "2"},  // the launcher's link looks like a link on the launcher's own colour
      {"WinTestStart", "1"},  // the testing window's start and stop button
      {"WinTestWinClose", "3,WC"},  // the testing window's close button
  }};
  const std::string key = std::string(window) + std::string(control);
  for (const auto& [name, style] : listed)
    if (name == key) return std::string(style);
  return "";
}

}  // namespace velmora::classic
