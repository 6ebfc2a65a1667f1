// The classic editor window WinGen: the RTF projects of the projects folder,
// the chosen project's questions, sections and grading rule, the preview of
// its description or of one question, and the tool bar of the project
// operations. The builder and the RTF question editor are reached through
// the seams of the context, which the program sets.
#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "edition51/editor/core/loaded_project.h"
#include "edition51/frame/text_tables.h"
#include "core/common/colour.h"

namespace velmora::gui {
class Window;
}
namespace velmora::web {
class Browser;
}

namespace velmora::edition51::editor {

struct EditorSession;

// What the program gives the editor.
struct EditorContext {
  std::string programFolder;   // PATHAPP, ending with "/"
  std::string projectsFolder;  // PATHPROJECT, ending with "/"
  // The station's private working folder (ending with "/"): the preview
  // page is written there, so stations sharing the program folder never
  // overwrite each other's page.
  std::string workFolder;
  InterfaceTexts texts = builtInTexts();
  std::string appName = "Velmora-KD";                 // CNAMEAPP
  std::array<common::Colour, 3> colours{{{198, 215, 238}, {140, 170, 210}, {60, 90, 140}}};  // light, medium, dark
  double widthScale = 1, heightScale = 1;
  int font8 = 8, font9 = 9, font10 = 10, font12 = 12;
  bool centre = true;  // the window-size setting asks for a centred window

  // The RTF question editor on a project file at question n (0 = none):
  // true when it saved the file at least once.
  std::function<bool(const std::string& projectFile, int question)> editQuestions;
  // The builder of the working test file, on the project as loaded.
  std::function<void(EditorSession& session)> build;
  // Opens the help file (the program's document viewer by default).
  std::function<void(const std::string& helpFile)> openHelp;
  // Makes the keyboard layout of the program's start active again; run
  // before each conversion of RTF to HTML.
  std::function<void()> restoreKeyboardLayout;
};

// The editor session state: lives while WinGen is open.
struct EditorSession {
  EditorSession() = default;
  EditorSession(const EditorSession&) = delete;
  EditorSession& operator=(const EditorSession&) = delete;
  ~EditorSession();  // releases the window when it is still open

  const EditorContext* ctx = nullptr;
  gui::Window* WinGen = nullptr;
  web::Browser* browser = nullptr;       // OBROWSER: the preview page
  std::vector<std::string> projectNames;  // APROJECT: the projects when the window opened
  // ACLRRGB: the theme's light, medium and dark as red + 256 * green + 65536 * blue
  std::array<int, 3> themeRgb{};
  EditorProject project;     // ATEMA: the loaded project (empty until one is loaded)
  int previewed = 0;         // the question shown in the preview, 0 = the description
  // SHOWWAVE, SHOWPLAN: full paths of the previewed question's sound and plan
  std::string previewSound, previewPlan;
  std::string previewFile;            // the preview page in the working folder
  // Grid1's rows as loaded: {number, points, section}; a header click
  // sorts the grid itself.
  std::vector<std::vector<std::string>> questionRows;
  ConversionProgress previewProgress;  // of the conversions of the description and the previews
};

// The progress of a conversion in the window: the keyboard layout of the
// start made active first, then the countdown in LblGen, which is made
// visible when `visible` (the builder) and stays hidden otherwise (loading
// and previews).
ConversionProgress conversionProgress(EditorSession& s, bool visible);

// Opens the editor and returns once its window has closed; the preview page
// is gone afterwards.
void runEditorWindow(const EditorContext& ctx);
// GENER: opens the editor window and returns once it has closed.
inline void GENER(const EditorContext& ctx) { runEditorWindow(ctx); }

// The window shown without waiting (GENER and the tests).
std::unique_ptr<EditorSession> openEditor(const EditorContext& ctx);

// The window's operations.
void loadChosenProject(EditorSession& s);
// PROJECTCHANGE: loads the project chosen in the project list.
inline void PROJECTCHANGE(EditorSession& s) { loadChosenProject(s); }
void previewChosenQuestion(EditorSession& s);
// PREQUE: previews the question of the chosen row.
inline void PREQUE(EditorSession& s) { previewChosenQuestion(s); }
// The question number of Grid1's chosen row; 0 when none is chosen.
int chosenQuestion(const EditorSession& s);
void showQuestionObject(EditorSession& s, const std::string& control);  // "bPlan" or "bWave"
// SHOWOBJ: shows the previewed question's plan picture or sound.
inline void SHOWOBJ(EditorSession& s, const std::string& control) { showQuestionObject(s, control); }
void newProjectFromForm(EditorSession& s);
// NEWTEMA: makes a new project from the input form.
inline void NEWTEMA(EditorSession& s) { newProjectFromForm(s); }
void editLoadedProject(EditorSession& s);
// EDITTEST: opens the RTF question editor on the loaded project.
inline void EDITTEST(EditorSession& s) { editLoadedProject(s); }
void deleteLoadedProject(EditorSession& s);
// DELTEMA: deletes the loaded project with its media folder.
inline void DELTEMA(EditorSession& s) { deleteLoadedProject(s); }
void copyLoadedProject(EditorSession& s);
// COPYTEMA: copies the loaded project with its media folder.
inline void COPYTEMA(EditorSession& s) { copyLoadedProject(s); }
void importOlderProject(EditorSession& s);  // the import of an older project
// IMPORTTEMA: imports an older project.
inline void IMPORTTEMA(EditorSession& s) { importOlderProject(s); }
void buildWorkingTest(EditorSession& s);   // the builder on the loaded project
// BUILDTEMA: builds the working test file from the loaded project.
inline void BUILDTEMA(EditorSession& s) { buildWorkingTest(s); }

// The question transfer window WinMer over the projects of `projects`: true
// when the target was saved at least once.
bool transferQuestions(const EditorContext& ctx, const std::vector<std::string>& projects);
// MERGETEST: the window that copies questions between projects.
inline bool MERGETEST(const EditorContext& ctx, const std::vector<std::string>& projects) {
  return transferQuestions(ctx, projects);
}

}  // namespace velmora::edition51::editor
