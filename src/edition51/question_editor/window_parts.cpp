/*
 * Builds the description of an owner-drawn button whose cargo joins the window's name and the
 * control's name, which the painter uses to find its style.
 */
#include "edition51/question_editor/window_parts.h"

namespace velmora::edition51::question_editor {

gui::ControlDesc ownerButton(const gui::Window& w, std::string name, int x, int y, int width, int height,
                             std::string caption, gui::Handler click) {
  gui::ControlDesc d{.name = std::move(name), .kind = gui::Kind::OwnerButton, .x = x, .y = y, .width = width,
                     .height = height, .caption = std::move(caption)};
  // d.name is read here because `name` has already been moved into d.
  d.cargo = w.name() + d.name;
  d.on.click = std::move(click);
  return d;
}

}  // namespace velmora::edition51::question_editor
