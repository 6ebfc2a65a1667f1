// The classic editor as the launcher's editor mode: its context taken from
// the program-wide state, and its builder seam, which builds the working
// test file from the project the editor has loaded.
#pragma once
#include "classic/editor/ui/editor.h"
#include "classic/ui/launcher.h"

namespace velmora::classic {

// The editor's context for the program-wide state: folders, texts, colours,
// screen scale and the build seam. The question editor is not given, so the
// editor says it is not available.
editor::EditorContext classicEditorContext(const ClassicState& st);

// The build of the session's loaded project: a problem of the project as a
// whole is shown in a message box; an existing test file is replaced only
// when the author answers the "generated before" question with "go on";
// otherwise the build log is shown in the editor's browser.
void buildLoadedProject(const ClassicState& st, editor::EditorSession& s);

// The editor window (GENER) on the program-wide state; returns when it closes.
void runClassicEditor(ClassicApp& app);

}  // namespace velmora::classic
