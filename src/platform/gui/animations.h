// Windows that grow as they show and fade as they close (Window::animateShow,
// Window::closeFading), and the setting that turns this off: without
// animations a window shows at once at its full size and a fading close
// closes at once. The program leaves animations on; the test driver turns
// them off, so a test sees each window in its final state at once.
#pragma once

namespace velmora::gui {

void setAnimationsOff(bool off);
bool animationsOff();

}  // namespace velmora::gui
