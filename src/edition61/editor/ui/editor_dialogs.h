// The message boxes and forms of the project operations, made with the
// program's dialog toolkit.
#pragma once
#include "edition61/builder/project_management.h"

namespace velmora::edition61 {

struct ProgramState;

// Boxes titled with the application name; the new-project form "Новый
// проект" and the copy form.
ProjectDialogs projectDialogs(const ProgramState& st);

}  // namespace velmora::edition61
