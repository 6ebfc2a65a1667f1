// The main of a test program whose windows and page engine run on a desktop
// of their own (desktop_engine_main.cpp): an X server with the window
// manager, or offscreen when no X server can be started.
#pragma once
#include "desktop_session.h"

namespace velmora::testing {

// The program's desktop, made before the first test runs.
extern DesktopSession* desktop;

}  // namespace velmora::testing
