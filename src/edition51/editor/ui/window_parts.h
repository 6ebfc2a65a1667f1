// Pieces the classic editor windows share: the height of the title strip
// drawn in place of the system caption (SETWINTOP), and the project choice of WinGen that the project
// operations use.
#pragma once
#include <string>

#include "edition51/editor/ui/editor.h"
#include "edition51/ui/window_top.h"
#include "platform/gui/window.h"

namespace velmora::edition51::editor {

inline constexpr int kTitleHeight = kWindowTopHeight;

// True when a project is loaded; otherwise the refusal box is shown.
bool requireProject(EditorSession& s);
// The trimmed text of the combo's chosen item ("" when the list is empty).
std::string chosenProject(const EditorSession& s);
// Chooses project `name` in the combo (adding it as the last item first
// when `add`), or the first item when it is not there; the choice loads it.
void chooseProject(EditorSession& s, const std::string& name, bool add);
// Takes project `name` out of the combo's list without loading anything.
void removeProjectItem(EditorSession& s, const std::string& name);

}  // namespace velmora::edition51::editor
