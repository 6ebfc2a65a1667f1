// Pieces the editor's dialogs share: the owner-drawn buttons named by window
// and control. Their title strips are the edition's SETWINTOP.
#pragma once
#include <string>

#include "platform/gui/window.h"

namespace velmora::edition51::question_editor {

// An owner-drawn button whose painter finds its style by window and control name.
gui::ControlDesc ownerButton(const gui::Window& w, std::string name, int x, int y, int width, int height,
                             std::string caption, gui::Handler click);

}  // namespace velmora::edition51::question_editor
