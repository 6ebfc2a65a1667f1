/*
 * Builds parts the editor's dialogs share: a fixed-height, draggable title label across a window
 * and owner-button descriptions whose cargo joins the window name and the control name.
 */
#include "classic/question_editor/window_parts.h"

#include "frame/ui/dialogs.h"

namespace velmora::classic::question_editor {

namespace {
constexpr int kStripHeight = 22;
}

int titleStrip(gui::Window& w, const std::string& title, const common::Colour& back) {
  // The mouse-down handler keeps this pointer to the window and passes it to MOVEACTIVEWINDOW when
  // the strip is pressed.
  gui::Window* self = &w;
  w.add({.name = "lblTop", .kind = gui::Kind::Label, .x = 0, .y = 0, .width = w.width(), .height = kStripHeight,
         .caption = title, .fore = gui::Color{255, 255, 255}, .back = frame::guiColour(back),
         .font = {"Arial", 10, true}, .on = {.mouseDown = [self] { frame::MOVEACTIVEWINDOW(self); }}});
  return kStripHeight;
}

gui::ControlDesc ownerButton(const gui::Window& w, std::string name, int x, int y, int width, int height,
                             std::string caption, gui::Handler click) {
  gui::ControlDesc d{.name = std::move(name), .kind = gui::Kind::OwnerButton, .x = x, .y = y, .width = width,
                     .height = height, .caption = std::move(caption)};
  // Cargo is the window name, then the control name. For example, window "WinTest" with button
  // "Start" gives "WinTestStart".
  d.cargo = w.name() + d.name;
  d.on.click = std::move(click);
  return d;
}

}  // namespace velmora::classic::question_editor
