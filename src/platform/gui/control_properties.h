// A control's properties read and set by name, as a test or benchmark names
// them: value, text, caption, enabled, visible, x, y, width, height,
// fontname, fontsize, fontbold, forecolor, backcolor ("r,g,b"), items
// (joined by CR LF), itemcount, itemwidths (a status bar's parts as shown,
// joined by ","), cargo, picture, readonly, interval, focused,
// rowcount, caret (a text box's cursor position). Names are taken in any
// case; unknown names read "" and refuse to be set. Part of the test-only
// library velmora_gui_testing: the program uses Control's typed calls.
#pragma once
#include <optional>
#include <string>

#include "platform/gui/types.h"
#include "platform/gui/window.h"

namespace velmora::gui {

std::string property(const Control& c, const std::string& name);
bool setProperty(Control& c, const std::string& name, const std::string& value);

// "r,g,b" as the colour properties read and take it.
std::string colorText(Color c);
std::optional<Color> parseColor(const std::string& s);

}  // namespace velmora::gui
