// The keyboard layout in force, as the X server's keyboard extension keeps
// it: a layout group 0-3 of the keymap. Where layouts cannot be read or
// switched (no X display: offscreen, Wayland) none is known and nothing is
// switched.
#pragma once
#include <optional>

namespace velmora::gui {

// The group in force on the display of the application (the DISPLAY
// variable before one exists); none without an X display.
std::optional<int> keyboardLayout();

// Locks the given group; false where layouts cannot be switched. A keymap of
// one layout keeps it whatever group is asked.
bool activateKeyboardLayout(int group);

}  // namespace velmora::gui
