// The test editor: the window WinGen with the project list and the editing
// panel whose page shows a read-only preview or the editable project text.
#pragma once
#include <memory>
#include <string_view>

#include "edition61/editor/ui/editor_session.h"

namespace velmora::edition61 {

// Opens the editor and returns when its window has closed. The settings
// table SETT is open in `engine`; every table of it is closed at the end.
void runEditorMode(ProgramState& st, dbf::Engine& engine);
// GENER: opens the editor and waits until its window closes.
void GENER(ProgramState& st, dbf::Engine& engine);

// The editor's window shown without waiting for it to close (runEditorMode and the
// tests): the session lives until closeEditor or the window goes.
std::unique_ptr<EditorSession> openEditor(ProgramState& st, dbf::Engine& engine);

// The commands of the window.
void showProjectPage(EditorSession& s, std::string_view projectText);
// SHOWTESTNOEDIT: shows the chosen project's page, not editable.
void SHOWTESTNOEDIT(EditorSession& s, std::string_view projectText);
void startEditingProject(EditorSession& s);
// The edited page shown again in a fresh page, its content kept, so that a
// picture file replaced under the same name is read anew (the page engine
// keeps the pictures a page has shown).
void reloadEditPage(EditorSession& s);
// SHOWTESTEDIT: makes the chosen project's page editable.
void SHOWTESTEDIT(EditorSession& s);
void pasteClipboard(EditorSession& s);
// INSCLIP: pastes the clipboard into the page.
void INSCLIP(EditorSession& s);
void editKeyPressed(EditorSession& s, char key);
// RETDELDOWN: breaks the line (Enter) or clears the selection (Delete).
void RETDELDOWN(EditorSession& s, char key);  // 'R' Enter, 'D' Delete
// PRINTPRJ: prints the open project (nothing when none is open).
void printOpenProject(EditorSession& s);
void forgetEditorWindow(EditorSession& s);
// EDITORCLOSE: forgets the closed editor window and closes its tables.
void EDITORCLOSE(EditorSession& s);

// The project operations on the window: each runs the operation and opens
// the chosen project again where the operation changed the list.
// PROJECTSAVE: writes the page as the project file; false when it was
// refused (the author is told why).
bool projectSave(EditorSession& s);
// PROJECTCHANGE: opens the project of the list's chosen row, dropping what
// the page holds (the callers asked about unsaved edits where they had to).
void projectChange(EditorSession& s);
// A double click in the list: asks about unsaved edits, then opens the row.
void openChosenProject(EditorSession& s);
void newProject(EditorSession& s);
void deleteProject(EditorSession& s);
void copyProject(EditorSession& s);
// Whether the editable page holds edits that were not saved.
bool pageHasUnsavedEdits(EditorSession& s);
// Before the page's edits would be dropped: with unsaved edits asks
// "Сохранить изменения ?". True when the caller goes on ("Да" saved them, or
// "Нет"), false when it stays (the save was refused, or the question closed).
bool settlePageEdits(EditorSession& s);
// The window's own closing (its close button, the desktop's close): asks
// about unsaved edits, then closes the window.
void closeEditorWindow(EditorSession& s);

// "Создать": builds the chosen project's test and opens the build log.
void buildTest(EditorSession& s);


}  // namespace velmora::edition61
