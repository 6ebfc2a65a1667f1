// The message boxes and forms of the project operations, made with the
// program's dialog toolkit.
#pragma once
#include "edition61/builder/project_management.h"

namespace velmora::frame {
struct ProgramState;
}

namespace velmora::editor {

// Boxes titled with the application name; the new-project form "Новый
// проект" and the copy form.
testfiles::ProjectDialogs projectDialogs(const frame::ProgramState& st);

}  // namespace velmora::editor
