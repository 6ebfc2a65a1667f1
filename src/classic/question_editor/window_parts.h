// Pieces the editor's dialogs share: the title strip of a window without a
// caption bar and the owner-drawn buttons named by window and control.
#pragma once
#include <string>

#include "common/colour.h"
#include "platform/gui/window.h"

namespace velmora::classic::question_editor {

// A strip across the top of a captionless window showing `title`; dragging
// it moves the window. Returns the strip's height.
int titleStrip(gui::Window& w, const std::string& title, const common::Colour& back);

// An owner-drawn button whose painter finds its style by window and control name.
gui::ControlDesc ownerButton(const gui::Window& w, std::string name, int x, int y, int width, int height,
                             std::string caption, gui::Handler click);

}  // namespace velmora::classic::question_editor
