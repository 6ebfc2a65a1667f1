// With VELMORA_SHOTS set to a folder, a window test saves the screen there
// (a run under a virtual display and a window manager, to look at the
// windows as a person sees them); without it nothing happens.
#pragma once
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/gui/application.h"

namespace velmora::testutil {

inline void screenShot(const char* name) {
  const char* dir = std::getenv("VELMORA_SHOTS");
  if (!dir) return;
  // The page engine paints in its own time.
  for (int i = 0; i < 50; ++i) {
    gui::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  std::system(("import -window root '" + std::string(dir) + "/" + name + ".png'").c_str());
}

}  // namespace velmora::testutil
