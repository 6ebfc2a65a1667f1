/*
 * Wraps reading text resources, setting window opacity and setting the cross cursor as free
 * functions on platform windows and controls. resourceText initialises the resource store before
 * each read and cuts the data at its first zero byte.
 */
#include "core/frame/ui/window_services.h"

#include <algorithm>

#include "core/resources/resources.h"

namespace velmora::frame {

std::string resourceText(std::string_view name, std::string_view type) {
  resources::init();
  std::string data = resources::read(std::string(type) + "/" + std::string(name)).value_or("");
  if (auto zero = data.find('\0'); zero != std::string::npos) data.resize(zero);
  return data;
}

// GETRESTEXT: gives the text of a resource compiled into the program.
std::string GETRESTEXT(std::string_view name, std::string_view type) { return resourceText(name, type); }

void setWindowOpacity(gui::Window& window, int opacity) {
  // Values outside 0 to 255 are clamped, then scaled to 0 to 1; for example, 128 gives about
  // 0.502.
  window.setOpacity(std::clamp(opacity, 0, 255) / 255.0);
}

void SETCROSSCURSOR(gui::Window& window) { window.setCursor(gui::Cursor::Cross); }
void SETCROSSCURSOR(gui::Control& control) { control.setCursor(gui::Cursor::Cross); }

}  // namespace velmora::frame
