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

using T = TextTable;
using namespace text::literals;

void say(const EditorSession& s, const std::string& text) {
  if (!text.empty()) frame::MSGMY(s.ctx->appName, text);
}

// An operation whose part this build lacks (its seam is empty) says so
// rather than doing nothing.
void unavailable(const EditorSession& s, std::string_view operation) {
  say(s, frame::modeUnavailableMessage(text::trim(operation)));
}

std::vector<std::string> saveCancel(const InterfaceTexts& t) { return {t.at(T::Buttons, 5), t.at(T::Buttons, 4)}; }

// The base name of the loaded project's file.
std::string loadedName(const EditorSession& s) {
  const std::string& file = s.project.projectFile;
  const std::size_t slash = file.find_last_of('/');
  const std::string base = slash == std::string::npos ? file : file.substr(slash + 1);
  return base.substr(0, base.rfind('.'));
}

}  // namespace

void newProjectFromForm(EditorSession& s) {
  const InterfaceTexts& t = s.ctx->texts;
  const auto v = frame::askRecord(t.at(T::Generator, 2),
                                  {
                                      frame::textField(t.at(T::Generator, 9), "", 70),
                                      frame::textField(t.at(T::Generator, 19), "", 300),
                                      frame::numberField(t.at(T::Generator, 20), 1, "99"),
                                      frame::numberField(t.at(T::Generator, 10), 25, "999"),
                                      frame::textField(t.at(T::Generator, 14), "-", 40),
                                      frame::textField(t.at(T::Generator, 15), "", 40),
                                  },
                                  1, saveCancel(t));
  if (!v || v->size() != 6) return;
  NewProjectValues values;
  values.title = (*v)[0].text;
  values.description = (*v)[1].text;
  values.sections = static_cast<int>((*v)[2].number);
  values.questions = static_cast<int>((*v)[3].number);
  values.separator = (*v)[4].text;
  values.fileName = (*v)[5].text;
  const OperationResult r = createProject(s.ctx->projectsFolder, values, t);
  say(s, r.message);
  if (r.done) chooseProject(s, r.project, true);
}

void editLoadedProject(EditorSession& s) {
  if (!requireProject(s)) return;
  const int question = chosenQuestion(s);
  if (!s.ctx->editQuestions) {
    unavailable(s, s.ctx->texts.at(T::Generator, 3));
    return;
  }
  if (s.ctx->editQuestions(s.project.projectFile, question)) loadChosenProject(s);
}

void deleteLoadedProject(EditorSession& s) {
  if (!requireProject(s)) return;
  const InterfaceTexts& t = s.ctx->texts;
  const std::string name = loadedName(s);
  if (frame::MSGMY(s.ctx->appName, t.at(T::Generator, 4) + " " + name, {t.at(T::Buttons, 3), t.at(T::Buttons, 4)}) != 1)
    return;
  const OperationResult r = deleteProject(s.project.projectFile);
  say(s, r.message);
  if (!r.done) return;
  removeProjectItem(s, chosenProject(s));
  chooseProject(s, "", false);
}

void copyLoadedProject(EditorSession& s) {
  if (!requireProject(s)) return;
  const InterfaceTexts& t = s.ctx->texts;
  const auto v = frame::askRecord(" " + t.at(T::Generator, 5) + " " + loadedName(s),
                                  {frame::textField(t.at(T::Generator, 15), "", 40)}, 1, saveCancel(t));
  if (!v || v->empty()) return;
  const OperationResult r = copyProject(s.ctx->projectsFolder, s.project.projectFile, (*v)[0].text, t);
  say(s, r.message);
  if (r.done) chooseProject(s, r.project, true);
}

void importOlderProject(EditorSession& s) {
  const InterfaceTexts& t = s.ctx->texts;
  const std::string folder = s.ctx->projectsFolder;
  const std::string filter = t.at(T::Generator, 15) + " (v.4) (*.rtf)";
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
  const ImportResult r = CONVERT(text::trim((*v)[0].text), (*v)[1].text, folder, t);
  if (r.status == ImportStatus::Cancelled) return;
  if (r.status == ImportStatus::Refused) {
    say(s, r.message);
    return;
  }
  std::string missing;
  for (const std::string& f : r.notCopied) missing += (missing.empty() ? "" : "\r\n") + std::string(kCopyError) + f;
  say(s, missing);
  chooseProject(s, text::trim((*v)[1].text), true);
}

void buildWorkingTest(EditorSession& s) {
  if (!requireProject(s)) return;
  // The builder works on the project as loaded and writes its text back:
  // a file saved since (a question transfer, another station) is loaded
  // again first, so no saved question is written over.
  if (changedOnDisk(s.project)) loadChosenProject(s);
  if (s.ctx->build) s.ctx->build(s);
  else unavailable(s, s.ctx->texts.at(T::Generator, 8));
}

}  // namespace velmora::edition51::editor
