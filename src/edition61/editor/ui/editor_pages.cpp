// The pages of the editor's panel: the read-only preview, the editable page,
// and the commands that act on the page.
#include <filesystem>

#include "edition61/editor/preview.h"
#include "edition61/editor/ui/editor.h"
#include "edition61/editor/ui/editor_format.h"
#include "core/frame/html_blocks.h"
#include "core/frame/program_identity.h"
#include "core/frame/ui/dialogs.h"
#include "platform/gui/clipboard.h"
#include "platform/gui/window.h"
#include "platform/web/browser.h"
#include "platform/sys/files.h"
#include "platform/sys/held_folder.h"
#include "platform/sys/paths.h"
#include "core/testfiles/project_text.h"

namespace velmora::edition61 {

namespace fs = std::filesystem;

namespace {

// Loads the page from the temporary page in the project folder, so that the
// project text's relative picture names resolve there, and erases it again.
// A folder that takes no file still gets the page, resolving in the same
// folder.
bool loadPage(EditorSession& s, std::string_view page) {
  web::Browser* b = s.browser;
  const ProjectRow* row = s.chosen();
  if (!b || !row) return false;
  fs::path temporary = row->folder / std::string(kTemporaryPage);
  if (sys::disk::writeWholeFile(temporary, page)) {
    b->navigate(sys::Path(temporary).text());
    bool loaded = b->waitForPage();
    std::string name;
    const sys::HeldFolder folder = sys::HeldFolder::ofFile(temporary.string(), name, nullptr);
    (void)folder.remove(name);  // one that stays is replaced the next time
    return loaded;
  }
  b->navigateHtml(page, sys::Path(row->folder).text());
  return b->waitForPage();
}

void enableEditing(EditorSession& s, bool on) {
  gui::Window& w = *s.WinGen;
  for (const char* name : {"ToolBar_1", "cboFont", "cboSize"}) w.control(name)->setEnabled(on);
}

}  // namespace

void showProjectPage(EditorSession& s, std::string_view projectText) {
  s.pageEditable = false;
  s.pageAsSaved.reset();
  s.previewedText = std::string(projectText);
  if (!s.WinGen) return;
  PreviewBody body = previewBody(projectText, frame::hintButtonHtml(frame::coreTexts61()));
  loadPage(s, previewPage(testfiles::CSTYLE()));
  for (std::size_t i = 0; i < body.withoutKey.size(); ++i) frame::showMessage(frame::CNAMEAPP, missingKeyMessage());
  if (s.browser) s.browser->setBodyInnerHtml(body.html);
  s.WinGen->control("BUTEDT")->setEnabled(true);
}

// SHOWTESTNOEDIT: shows the chosen project's page, not editable.
void SHOWTESTNOEDIT(EditorSession& s, std::string_view projectText) { showProjectPage(s, projectText); }

void startEditingProject(EditorSession& s) {
  if (!s.WinGen || !s.chosen()) return;
  s.pageEditable = true;
  enableEditing(s, true);
  s.WinGen->control("BUTEDT")->setEnabled(false);
  loadPage(s, editPage());
  if (!s.browser) return;
  s.browser->setBodyInnerHtml(s.previewedText);
  // The body as the page engine gives it back is what later reads compare with.
  s.pageAsSaved = s.browser->bodyInnerHtml();
}

void reloadEditPage(EditorSession& s) {
  if (!s.browser || !s.pageEditable) return;
  const std::optional<std::string> body = s.browser->bodyInnerHtml();
  if (!body) return;
  loadPage(s, editPage());
  s.browser->setBodyInnerHtml(*body);
}

// SHOWTESTEDIT: makes the chosen project's page editable.
void SHOWTESTEDIT(EditorSession& s) { startEditingProject(s); }

void pasteClipboard(EditorSession& s) {
  web::Browser* b = s.browser;
  if (!b || !s.WinGen) return;
  // Through the hidden edit box, so every line ends in CR LF.
  gui::Control* clip = s.WinGen->control("edtclip");
  clip->setValue(gui::clipboardText());
  PasteStep step = pasteStep(s.clipboard, clip->value());
  if (step.pasteCommand) b->execCommand("Paste");
  else pasteHtmlOverSelection(s, step.html);
}

// INSCLIP: pastes the clipboard into the page.
void INSCLIP(EditorSession& s) { pasteClipboard(s); }

void editKeyPressed(EditorSession& s, char key) {
  web::Browser* b = s.browser;
  if (!s.pageEditable || !b) return;
  if (key == 'R') b->breakLine(b->selectionRange());
  else if (key == 'D') b->clearSelection();
}

// RETDELDOWN: breaks the line (Enter) or clears the selection (Delete).
void RETDELDOWN(EditorSession& s, char key) { editKeyPressed(s, key); }

void printOpenProject(EditorSession& s) {
  if (s.projects.openRow > 0 && s.print) s.print();
}

void showWelcome(EditorSession& s) {
  s.pageEditable = false;
  s.pageAsSaved.reset();
  s.previewedText.clear();
  if (!s.WinGen) return;
  enableEditing(s, false);
  s.WinGen->control("BUTEDT")->setEnabled(false);
  s.WinGen->control("lblTema")->setCaption("");
  if (s.browser) {
    s.browser->navigate(welcomePage());
    s.browser->waitForPage();
  }
}

}  // namespace velmora::edition61
