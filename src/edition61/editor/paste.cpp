/*
 * Chooses between the page's own paste and HTML built from the clipboard text, keeping in
 * ClipboardState whether the editor's own copy is pending and what text it pasted.
 */
#include "edition61/editor/paste.h"

#include "platform/web/html_sanitise.h"

namespace velmora::edition61 {

PasteStep pasteStep(ClipboardState& state, std::string_view clip) {
  PasteStep step;
  if (state.ownCopy) {
    step.pasteCommand = true;
    state.copiedText = std::string(clip);
    state.ownCopy = false;
  } else if (std::string_view(state.copiedText).substr(0, clip.size()) == clip) {
    step.pasteCommand = true;
  } else {
    step.html = foreignPasteHtml(clip);
  }
  return step;
}

std::string foreignPasteHtml(std::string_view clip) {
  std::string html;
  for (std::size_t i = 0; i < clip.size(); ++i) {
    char c = clip[i];
    if (c == '\r' || c == '\n') {
      // CR LF, or a lone CR or LF, is one line end.
      if (c == '\r' && i + 1 < clip.size() && clip[i + 1] == '\n') ++i;
      // "a\r\nb\nc" gives "a<br>b<br>c" before sanitising.
      html += "<br>";
    } else {
      html += c;
    }
  }
  return web::sanitisePastedHtml(html);
}

}  // namespace velmora::edition61
