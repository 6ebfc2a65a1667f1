// The player bar of a sound shown in a view window: play and stop buttons
// and the position display, kept up to date while the window is open. Both
// editors' object views show a sound with it.
#pragma once
#include <string>

#include "platform/gui/window.h"

namespace velmora::frame {

// Adds the bar "Play1" (310 x 30) at (x, y) of the window being built, with
// the controls "Play1Play", "Play1Stop", "Play1Pos" and the timer "Play1Timer".
void addSoundBar(gui::Window& w, const std::string& file, int x, int y);

}  // namespace velmora::frame
