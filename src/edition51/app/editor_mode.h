// The classic editor as the launcher's editor mode: its context taken from
// the program-wide state, and its builder seam, which builds the working
// test file from the project the editor has loaded.
#pragma once
#include "edition51/editor/ui/editor.h"
#include "edition51/question_editor/question_editor.h"
#include "edition51/ui/launcher.h"

namespace velmora::edition51 {

// The editor's context for the program-wide state: folders, texts, colours,
// screen scale, the question editor and the build seam.
editor::EditorContext classicEditorContext(const ClassicState& st);

// The question editor's context for a project file opened at question n
// (0 none): the program's texts, colours and screen, and the project's
// sections as the file holds them.
question_editor::QuestionEditorContext questionEditorContext(const ClassicState& st, const std::string& projectFile,
                                                              int question);
// The RTF question editor on the project file: true when it saved at least
// once, so the editor window reloads the project.
bool editProjectQuestions(const ClassicState& st, const std::string& projectFile, int question);

// The build of the session's loaded project: a problem of the project as a
// whole is shown in a message box; an existing test file is replaced only
// when the author answers the "generated before" question with "go on";
// otherwise the build log is shown in the editor's browser.
void buildLoadedProject(const ClassicState& st, editor::EditorSession& s);

// The editor window (GENER) on the program-wide state; returns when it closes.
void runClassicEditor(ClassicApp& app);

}  // namespace velmora::edition51
