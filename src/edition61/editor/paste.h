// What the paste button puts into the editable page. A copy made with the
// editor's own copy button pastes with its formatting; text from elsewhere
// pastes as HTML made from its lines, with active content taken out.
#pragma once
#include <string>
#include <string_view>

namespace velmora::edition61 {

// The clipboard state of the editor session.
struct ClipboardState {
  bool ownCopy = false;  // LCLBOARD: true after the copy button, until the next paste
  std::string copiedText;  // CLBOARD: the clipboard text seen at the last paste of the editor's own copy
};

struct PasteStep {
  bool pasteCommand = false;  // the page's own "Paste" (keeps the copied formatting)
  std::string html;           // otherwise this HTML goes over the selection
};

// The step for the clipboard's text `clip` (lines ending in CR LF).
PasteStep pasteStep(ClipboardState& state, std::string_view clip);

// Foreign text as it goes into the page: every line end a "<br>", "<", ">"
// and "&" keeping their HTML meaning, but script elements, event-handler
// attributes and script addresses removed.
std::string foreignPasteHtml(std::string_view clip);

}  // namespace velmora::edition61
