// The title strip of the classic windows that have no system caption: a
// picture strip, the title in white (dragging it moves the window), a white
// line under it, an optional close button and an optional frame.
#pragma once
#include <string>

namespace velmora::gui {
class Window;
}

namespace velmora::edition51 {

// The strip's height: a window's own controls start below it.
inline constexpr int kWindowTopHeight = 26;

// Adds the strip to a window being built, before its own controls; the
// title takes the focus. The close button closes (ends the run of) the
// window.
void addWindowTop(gui::Window& window, const std::string& title, bool closeButton = false, bool frame = true);
// SETWINTOP: adds the title strip to a window.
void SETWINTOP(gui::Window& window, const std::string& title, bool closeButton = false, bool frame = true);

}  // namespace velmora::edition51
