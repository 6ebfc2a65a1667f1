// Text on the system clipboard.
#pragma once
#include <string>

namespace velmora::gui {

std::string clipboardText();
void setClipboardText(const std::string& t);
// Empties the clipboard; false when it still holds something afterwards.
bool clearClipboard();

}  // namespace velmora::gui
