/*
 * Builds the draggable title strip across the top of a classic editor window, with an optional
 * close button at its right end.
 */
#include "classic/editor/ui/window_parts.h"

#include "frame/ui/dialogs.h"

namespace velmora::classic::editor {

void addTitleStrip(gui::Window& w, const EditorContext& c, const std::string& title, int width, bool closeButton) {
  // The handlers capture a pointer to the window, so they act on the window itself rather than on
  // a copy.
  gui::Window* self = &w;
  w.add({.name = "lblTop", .kind = gui::Kind::Label, .x = 0, .y = 0, .width = width, .height = kTitleHeight,
         .caption = "  " + title, .fore = gui::Color{255, 255, 255}, .back = frame::guiColour(c.ACLR[2]),
         .font = {"Arial", 10, true}, .on = {.mouseDown = [self] { frame::MOVEACTIVEWINDOW(self); }}});
  if (!closeButton) return;
  // The button sits 26 px from the right edge, 2 px down and 4 px shorter than the strip, which
  // keeps it inside the strip.
  w.add({.name = "WinClose", .kind = gui::Kind::OwnerButton, .x = width - 26, .y = 2, .width = 22,
         .height = kTitleHeight - 4, .caption = "X", .font = {"Arial", 9, true}, .cargo = w.name() + "WinClose",
         .on = {.click = [self] { self->close(0); }}});
}

}  // namespace velmora::classic::editor
