/*
 * Connects the classic editor and the question editor to the program-wide state.
 * classicEditorContext copies folders, texts, colours and scale into the editor's context. It also
 * installs callbacks that capture the state by reference, so the state must outlive the editor
 * window. Those callbacks lead to editProjectQuestions and buildLoadedProject. buildLoadedProject
 * hands the loaded project to the test builder and then updates the session's labels, browser and
 * preview count from the report.
 */
#include "edition51/app/editor_mode.h"

#include "edition51/kit/system_helpers.h"
#include "edition51/question_editor/question_editor.h"
#include "edition51/testfiles/loaded_project.h"
#include "edition51/testfiles/test_builder.h"
#include "core/frame/ui/dialogs.h"
#include "platform/gui/window.h"
#include "platform/text/strings.h"
#include "platform/web/browser.h"

namespace velmora::edition51 {

editor::EditorContext classicEditorContext(const ClassicState& st) {
  editor::EditorContext c;
  // The state keeps appFolder without a trailing slash, but the context takes folders that end in
  // one.
  c.programFolder = st.appFolder + "/";
  c.projectsFolder = st.projectsFolder;
  c.workFolder = st.tempFolder;
  c.texts = st.texts;
  c.appName = st.appName;
  c.colours = st.colours;
  c.widthScale = st.widthScale;
  c.heightScale = st.heightScale;
  c.font8 = st.font8;
  c.font9 = st.font9;
  c.font10 = st.font10;
  c.font12 = st.font12;
  // Only a window-size setting of 1 centres the editor.
  c.centre = st.settings.windowSize == 1;
  c.editQuestions = [&st](const std::string& projectFile, int question) {
    return editProjectQuestions(st, projectFile, question);
  };
  c.build = [&st](editor::EditorSession& s) { buildLoadedProject(st, s); };
  // No layout was taken at start (no X display): there is none to bring back.
  const int layout = st.startKeyboardLayout.empty() ? -1 : static_cast<int>(text::toNumber(st.startKeyboardLayout));
  // The layout number is captured by value, so -1 is passed on when no layout was taken at start.
  c.restoreKeyboardLayout = [layout] {
    kit::restoreKeyboardLayout(layout);
  };
  return c;
}

question_editor::QuestionEditorContext questionEditorContext(const ClassicState& st, const std::string& projectFile,
                                                              int question) {
  question_editor::QuestionEditorContext c;
  c.texts = &st.texts;
  c.appName = st.appName;
  c.colours = st.colours;
  c.heightScale = st.heightScale;
  c.screenWidth = st.screenWidth;
  c.screenHeight = st.screenHeight;
  c.projectFile = projectFile;
  c.question = question;
  // The sections a new question may go to: those of the file as it is now,
  // the same reading the editor window shows.
  c.sections = loadProject(projectFile, st.texts).sections;
  return c;
}

bool editProjectQuestions(const ClassicState& st, const std::string& projectFile, int question) {
  return question_editor::editProjectFile(questionEditorContext(st, projectFile, question));
}

void buildLoadedProject(const ClassicState& st, editor::EditorSession& s) {
  BuildPlace place;
  place.testsFolder = st.testsFolder;
  place.programFolder = st.appFolder + "/";
  place.webAddress = st.webAddress;
  place.texts = st.texts;
  // Replacing goes ahead only when the answer index is 1; any other answer refuses it.
  place.confirmReplace = [&st](std::string_view question) {
    return frame::showMessage(st.appName, question,
                              {st.text(ButtonText::Continue), st.text(ButtonText::Cancel)}) == 1;
  };
  place.progress = editor::conversionProgress(s, true);
  const BuildReport r = buildTestFromProject(s.project, place);
  // The generating label is hidden whatever the outcome, even for a cancelled or stopped build.
  if (s.WinGen)
    if (gui::Control* label = s.WinGen->control("LblGen")) label->setVisible(false);
  // A cancelled build shows nothing more. A stopped build shows its message and leaves the preview
  // count and the browser as they were.
  if (r.outcome == testfiles::BuildOutcome::Cancelled) return;
  if (r.outcome == testfiles::BuildOutcome::Stopped) {
    frame::showMessage(st.appName, r.message);
    return;
  }
  // The whole project was converted: the next question preview is made
  // afresh.
  s.previewed = 0;
  if (s.WinGen)
    if (gui::Control* label = s.WinGen->control("LblQ")) label->setCaption("");
  if (s.browser) {
    // A log written to a file is opened by its path; otherwise the HTML held in the report is
    // shown directly.
    if (!r.logPath.empty()) s.browser->navigate(r.logPath);
    else s.browser->navigateHtml(r.logHtml);  // the file holds an earlier build's log, if any
  }
  // The log-writing failure is shown before the build's own message, so both reach the author in
  // turn.
  if (!r.logFailure.empty()) frame::showMessage(st.appName, r.logFailure);
  if (!r.message.empty()) frame::showMessage(st.appName, r.message);
}

void runClassicEditor(ClassicApp& app) {
  // The context's callbacks refer to app.st, which outlives this call.
  const editor::EditorContext context = classicEditorContext(app.st);
  editor::runEditorWindow(context);
}

}  // namespace velmora::edition51
