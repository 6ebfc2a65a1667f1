// Small window services: a text resource of the program, a see-through
// window and the cross cursor.
#pragma once
#include <string>
#include <string_view>

#include "platform/gui/window.h"

namespace velmora::frame {

// The program's resource `name` of `type` (compiled in as ":/<type>/<name>")
// up to its first zero byte; "" when the program has no such resource.
std::string resourceText(std::string_view name, std::string_view type);
// GETRESTEXT: gives the text of a resource compiled into the program.
std::string GETRESTEXT(std::string_view name, std::string_view type);

// The window drawn with a constant opacity of 0 (invisible) to 255 (opaque).
// SETTRANSPARENT.
void setWindowOpacity(gui::Window& window, int opacity);

// The cross cursor over the window, or over one control of it.
void SETCROSSCURSOR(gui::Window& window);
void SETCROSSCURSOR(gui::Control& control);

}  // namespace velmora::frame
