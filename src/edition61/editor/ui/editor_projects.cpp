// The project operations and the builder run from the editor's buttons and
// project list.
#include "edition61/editor/ui/build_log_window.h"
#include "edition61/editor/ui/editor.h"
#include "edition61/frame/program_state.h"
#include "platform/gui/window.h"
#include "platform/sys/launch.h"
#include "platform/web/browser.h"
#include "edition61/builder/builder.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"

namespace velmora::edition61 {

void showWelcome(EditorSession& s);

namespace {

// The list shows the rows of projects again with the chosen one selected,
// and the chosen project is opened; with no row left the welcome page is
// shown and nothing can be edited or saved.
void afterListChange(EditorSession& s) {
  gui::Control* grid = s.WinGen->control("Grid1");
  std::vector<std::string> names;
  for (const auto& row : s.projects.projects) names.push_back(row.name);
  grid->setItems(names);
  if (s.projects.openRow == 0) {
    showWelcome(s);
    return;
  }
  grid->setNumber(s.projects.openRow);
  projectChange(s);
}

}  // namespace

bool projectSave(EditorSession& s) {
  const ProjectRow* row = s.chosen();
  if (!row || !s.browser) return false;
  std::optional<std::string> html = s.browser->bodyInnerHtml();
  if (!html) return false;
  if (const sys::Status saved = saveProject(*row, *html); !saved) {
    // The edits stay unsaved.
    s.dialogs.message(saved.text);
    return false;
  }
  s.pageAsSaved = std::move(*html);
  return true;
}

void projectChange(EditorSession& s) {
  if (!s.WinGen) return;
  // The page's edits are dropped from here on, also when the project cannot
  // be read and the page stays as it was (the list's row is then no longer
  // the page's project, so the page must never be saved into it).
  s.pageAsSaved.reset();
  gui::Control* grid = s.WinGen->control("Grid1");
  int row = grid->number();
  if (row > 0)
    for (const char* name : {"ToolBar_1", "cboFont", "cboSize"}) s.WinGen->control(name)->setEnabled(false);
  std::optional<OpenedProject> opened = openProjectRow(s.projects, row, s.dialogs);
  if (!opened) return;
  s.WinGen->control("lblTema")->setCaption(opened->label);
  showProjectPage(s, opened->text);
  if (s.WinGen) grid->setFocus();
  s.searchRange = {};
}

void newProject(EditorSession& s) {
  // The new project is opened in place of the page: its edits are asked about first.
  if (settlePageEdits(s) && makeNewProject(s.projects, s.dialogs)) afterListChange(s);
}

void deleteProject(EditorSession& s) {
  if (s.projects.openRow > 0 && deleteChosenProject(s.projects, s.dialogs)) afterListChange(s);
}

void copyProject(EditorSession& s) {
  // The copy is made of the project file: the page's edits are asked about
  // first, so that "Да" puts them into the copy too.
  if (s.projects.openRow > 0 && settlePageEdits(s) && copyChosenProject(s.projects, s.dialogs)) afterListChange(s);
}

void buildTest(EditorSession& s) {
  const ProjectRow* row = s.chosen();
  if (!row) return;
  BuildRequest request;
  request.name = row->name;
  request.projectFolder = row->folder;
  request.testsFolder = sys::Path::fromText(s.st->testsFolder);
  request.programFolder = sys::Path::fromText(s.st->appFolder);
  request.webAddress = s.st->siteAddress;
  gui::processEvents();  // the window repaints before the build blocks it
  BuildResult result = buildTestFile(request, s.dialogs.confirm);
  // The heading counts the questions of the project as built, which may
  // differ from the count when it was opened.
  if (std::optional<std::string> heading = savedProjectHeading(*row); heading && s.WinGen)
    s.WinGen->control("lblTema")->setCaption(*heading);
  if (result.outcome == testfiles::BuildOutcome::Stopped) s.dialogs.message(result.message);
  if (!result.logFailure.empty()) {
    // The file holds an earlier build's log, if any: this build's is shown
    // from memory.
    s.dialogs.message(result.logFailure);
    showBuildLog(std::string(kBuildLogFile), result.logText);
    return;
  }
  if (result.log.empty()) return;
  if (sys::openTextFile(sys::Path(result.log).text()).ok()) return;
  // No viewer on this desktop: the log is shown all the same.
  showBuildLog(result.log.filename().string(), result.logText);
}

}  // namespace velmora::edition61
