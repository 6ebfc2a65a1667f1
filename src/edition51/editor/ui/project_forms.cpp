// The tool bar's project operations on WinGen: the forms and boxes they show
// and the reload of the chosen project afterwards.
#include "edition51/editor/core/project_operations.h"
#include "edition51/editor/ui/editor.h"
#include "edition51/editor/ui/window_parts.h"
#include "edition51/testfiles/old_project_import.h"
#include "edition51/testfiles/rtf_project.h"
#include "core/frame/launcher_common.h"
#include "core/frame/ui/dialogs.h"
#include "platform/gui/file_dialog.h"
#include "platform/gui/window.h"
#include "platform/text/literal.h"
#include "platform/text/strings.h"

namespace velmora::edition51::editor {

namespace {

using namespace text::literals;

// Empty text shows nothing, so an operation without a message stays silent.
void say(const EditorSession& s, const std::string& text) {
  if (!text.empty()) frame::showMessage(s.ctx->appName, text);
}

// An operation whose part this build lacks (its seam is empty) says so
// rather than doing nothing.
void unavailable(const EditorSession& s, std::string_view operation) {
  say(s, frame::modeUnavailableMessage(text::trim(operation)));
}

std::vector<std::string> saveCancel(const InterfaceTexts& t) {
  return {t.at(ButtonText::Save), t.at(ButtonText::Cancel)};
}

// The base name of the loaded project's file.
std::string loadedName(const EditorSession& s) {
  // E.g. "/p/Test.rtf" gives "Test"; with no dot, rfind gives npos and substr keeps the whole
  // base.
  const std::string& file = s.project.projectFile;
  const std::size_t slash = file.find_last_of('/');
  const std::string base = slash == std::string::npos ? file : file.substr(slash + 1);
  return base.substr(0, base.rfind('.'));
}

}  // namespace

// Asks for the six fields of a new project: 1 section, 25 questions and a "-" separator by
// default. Any other answer size, cancel included, returns; the result's message is shown whether
// or not creation succeeded.
void newProjectFromForm(EditorSession& s) {
  const InterfaceTexts& t = s.ctx->texts;
  const auto v = frame::askRecord(t.at(GeneratorText::NewProject),
                                  {
                                      frame::textField(t.at(GeneratorText::TestName), "", 70),
                                      frame::textField(t.at(GeneratorText::TestDescription), "", 300),
                                      frame::numberField(t.at(GeneratorText::SectionCount), 1, "99"),
                                      frame::numberField(t.at(GeneratorText::QuestionCount), 25, "999"),
                                      frame::textField(t.at(GeneratorText::QuestionSeparator), "-", 40),
                                      frame::textField(t.at(GeneratorText::ProjectFile), "", 40),
                                  },
                                  1, saveCancel(t));
  if (!v || v->size() != 6) return;
  NewProjectValues values;
  values.title = (*v)[0].text;
  values.description = (*v)[1].text;
  // The form's numbers are narrowed to int.
  values.sections = static_cast<int>((*v)[2].number);
  values.questions = static_cast<int>((*v)[3].number);
  values.separator = (*v)[4].text;
  values.fileName = (*v)[5].text;
  const OperationResult r = createProject(s.ctx->projectsFolder, values, t);
  say(s, r.message);
  // The new project is added as the last combo item and chosen, which loads it.
  if (r.done) chooseProject(s, r.project, true);
}

void editLoadedProject(EditorSession& s) {
  if (!requireProject(s)) return;
  // Read before the seam check so the question editor opens at the question chosen in the window.
  const int question = chosenQuestion(s);
  if (!s.ctx->editQuestions) {
    unavailable(s, s.ctx->texts.at(GeneratorText::OpenProject));
    return;
  }
  // The project is reloaded only when the editor reports true.
  if (s.ctx->editQuestions(s.project.projectFile, question)) loadChosenProject(s);
}

void deleteLoadedProject(EditorSession& s) {
  if (!requireProject(s)) return;
  const InterfaceTexts& t = s.ctx->texts;
  const std::string name = loadedName(s);
  // Only button 1, Continue, goes on to the deletion.
  if (frame::showMessage(s.ctx->appName, t.at(GeneratorText::DeleteProject) + " " + name,
                         {t.at(ButtonText::Continue), t.at(ButtonText::Cancel)}) != 1)
    return;
  const OperationResult r = deleteProject(s.project.projectFile);
  say(s, r.message);
  if (!r.done) return;
  removeProjectItem(s, chosenProject(s));
  // An empty name is not in the list, so the first remaining item is chosen and loaded.
  chooseProject(s, "", false);
}

void copyLoadedProject(EditorSession& s) {
  if (!requireProject(s)) return;
  const InterfaceTexts& t = s.ctx->texts;
  const auto v = frame::askRecord(" " + t.at(GeneratorText::CopyProject) + " " + loadedName(s),
                                  {frame::textField(t.at(GeneratorText::ProjectFile), "", 40)}, 1, saveCancel(t));
  // A cancelled or empty answer leaves the loaded project as it was.
  if (!v || v->empty()) return;
  const OperationResult r = copyProject(s.ctx->projectsFolder, s.project.projectFile, (*v)[0].text, t);
  say(s, r.message);
  if (r.done) chooseProject(s, r.project, true);
}

void importOlderProject(EditorSession& s) {
  const InterfaceTexts& t = s.ctx->texts;
  const std::string folder = s.ctx->projectsFolder;
  const std::string filter = t.at(GeneratorText::ProjectFile) + " (v.4) (*.rtf)";
  // The first field's action opens a file dialog in the projects folder and gives an empty text
  // when it is cancelled; folder and filter are captured by value.
  const auto v = frame::askRecord(std::string("Конвертация проекта версия 5"_w),
                                  {
                                      frame::actionField(std::string("Конвертируемый проект"_w), "",
                                                         [folder, filter]() -> std::string {
                                                           return gui::chooseOpenFile("", folder, filter).value_or("");
                                                         }),
                                      frame::textField(std::string("Новый проект"_w), "", 40),
                                  },
                                  1, saveCancel(t));
  if (!v || v->size() != 2) return;
  // The source path is trimmed before import and the new name only when it is chosen below.
  const ImportResult r = importOldProject(text::trim((*v)[0].text), (*v)[1].text, folder, t);
  // Cancelled returns silently, and Refused shows its message and returns without choosing
  // anything.
  if (r.status == ImportStatus::Cancelled) return;
  if (r.status == ImportStatus::Refused) {
    say(s, r.message);
    return;
  }
  std::string missing;
  // Each file that was not copied gets its own line, e.g. two files give kCopyError plus the first
  // name, a CRLF, then kCopyError plus the second.
  for (const std::string& f : r.notCopied) missing += (missing.empty() ? "" : "\r\n") + std::string(kCopyError) + f;
  say(s, missing);
  // The new project is chosen even when some files were not copied.
  chooseProject(s, text::trim((*v)[1].text), true);
}

void buildWorkingTest(EditorSession& s) {
  if (!requireProject(s)) return;
  // The builder works on the project as loaded and writes its text back:
  // a file saved since (a question transfer, another station) is loaded
  // again first, so no saved question is written over.
  if (changedOnDisk(s.project)) loadChosenProject(s);
  // With no build seam the operation is reported as unavailable.
  if (s.ctx->build) s.ctx->build(s);
  else unavailable(s, s.ctx->texts.at(GeneratorText::GenerateTest));
}

}  // namespace velmora::edition51::editor
