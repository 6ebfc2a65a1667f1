// A text broken into lines that fit a width on the screen, for boxes whose
// text may be longer than the screen is wide (a file name of a long typed
// name in a message).
#pragma once
#include <string>
#include <string_view>

#include "platform/gui/types.h"

namespace velmora::gui {

// `text` (windows-1251, lines parted by CR LF) with every line wider than
// `width` pixels in `font` broken into lines that fit: after the last blank
// that fits, or inside a word that is wider than `width` alone (a path, a
// long name). The new lines are parted by CR LF too; a line that fits stays
// as it is. A line always keeps at least one character.
std::string wrapToWidth(std::string_view text, const Font& font, int width);

}  // namespace velmora::gui
