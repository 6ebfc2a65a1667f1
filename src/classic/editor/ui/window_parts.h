// Pieces the classic editor windows share: the title strip drawn in place
// of the system caption, and the project choice of WinGen that the project
// operations use.
#pragma once
#include <string>

#include "classic/editor/ui/editor.h"
#include "platform/gui/window.h"

namespace velmora::classic::editor {

inline constexpr int kTitleHeight = 24;

// The strip "lblTop" across the top of the window being built, with the
// window's title; `closeButton` adds "WinClose", which releases the window.
// The strip drags the window.
void addTitleStrip(gui::Window& w, const EditorContext& c, const std::string& title, int width, bool closeButton);

// True when a project is loaded; otherwise the refusal box is shown.
bool requireProject(EditorSession& s);
// The trimmed text of the combo's chosen item ("" when the list is empty).
std::string chosenProject(const EditorSession& s);
// Chooses project `name` in the combo (adding it as the last item first
// when `add`), or the first item when it is not there; the choice loads it.
void chooseProject(EditorSession& s, const std::string& name, bool add);
// Takes project `name` out of the combo's list without loading anything.
void removeProjectItem(EditorSession& s, const std::string& name);

}  // namespace velmora::classic::editor
