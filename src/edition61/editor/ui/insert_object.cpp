// The dispatcher of the insert commands, the selected question, and the
// commands that put a block into it (sound, hint) or an object into the page
// (picture).
#include <filesystem>

#include "edition61/editor/insertion.h"
#include "core/editor/media_copy.h"
#include "edition61/editor/ui/editor.h"
#include "edition61/editor/ui/editor_format.h"
#include "edition61/editor/ui/insertions.h"
#include "core/frame/program_identity.h"
#include "core/frame/ui/dialogs.h"
#include "platform/gui/file_dialog.h"
#include "platform/gui/window.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"
#include "platform/text/literal.h"
#include "platform/web/browser.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"
#include "core/testfiles/media_folder.h"
#include "core/testfiles/project_text.h"

namespace velmora::edition61 {

using editor::copyMediaIntoProject;
using editor::fileNameOf;
using editor::MediaCopy;
using editor::MediaCopyOutcome;
using editor::mediaNameAllowed;
using editor::mediaNameRefusal;

namespace fs = std::filesystem;
using namespace velmora::text::literals;

namespace {

void message(std::string_view text) { frame::showMessage(frame::CNAMEAPP, text); }

}  // namespace

// The tag is searched as plain text anywhere in the question's HTML; on a hit the author is told,
// and true makes the caller stop.
bool alreadyHas(const std::string& question, std::string_view tag) {
  if (question.find(tag) == std::string::npos) return false;
  message(std::string(tag) + std::string(" - Объект уже есть"_w));
  return true;
}

void pasteOverSelection(EditorSession& s, std::string_view html) {
  // Replaces the current selection with html; with no browser nothing changes.
  if (web::Browser* b = s.browser) b->pasteHtml(b->selectionRange(), html);
}

bool mediaNameUsable(const std::string& name) {
  if (mediaNameAllowed(name)) return true;
  message(mediaNameRefusal(name, frame::coreTexts61()));
  return false;
}

// Returns the bare file name to write into the page, or an empty string when no project is chosen,
// when the author declines, or after a refusal or error message.
std::string copyIntoProject(EditorSession& s, const std::string& chosen) {
  const ProjectRow* row = s.chosen();
  std::string name = fileNameOf(chosen);
  if (!row || !mediaNameUsable(name)) return "";
  std::error_code ec;
  // Checked before copying, because only a copy that writes over an existing file of the same name
  // sets mediaReplaced; an error during the check counts as no file.
  const bool there = fs::exists(row->folder / sys::diskName(name), ec);
  const MediaCopy copy = copyMediaIntoProject(chosen, sys::Path(row->folder).text(), [](std::string_view question) {
    // The overwrite question counts as yes only for the first button.
    return frame::showMessage(frame::CNAMEAPP, question, {std::string(" Да"_w), std::string("Нет"_w)}) == 1;
  });
  switch (copy.outcome) {
    // Once set, mediaReplaced stays true until runInsertCommand clears it.
    case MediaCopyOutcome::Copied: s.mediaReplaced = s.mediaReplaced || there; return name;
    case MediaCopyOutcome::Used: return name;
    case MediaCopyOutcome::Declined: return "";
    case MediaCopyOutcome::Link: message(testfiles::linkRefusal(copy.link)); return "";
    // Failed leaves the switch and falls through to the copy error below.
    case MediaCopyOutcome::Failed: break;
  }
  message(std::string("Ошибка копирования файла "_w) + name);
  return "";
}

void runInsertCommand(EditorSession& s, int kind) {
  web::Browser* b = s.browser;
  // An insertion needs a browser that is showing the editable page.
  if (!b || !s.pageEditable) return;
  // A selection of type Control, an object rather than text, is refused before anything reads the
  // page.
  if (b->selectionType() == "Control") {
    message("Снимите выделение"_w);
    return;
  }
  // The body is read once, before dispatch; only the question insertion and the source view use
  // it.
  std::string pageHtml = b->bodyInnerHtml().value_or("");
  switch (kind) {
    case kInsertQuestion: insertQuestion(s, pageHtml); break;
    case kInsertSound: insertSound(s); break;
    case kInsertHint: insertHint(s); break;
    case kInsertPlan: insertPlan(s); break;
    case kInsertPicture: insertPicture(s); break;
    case kInsertTable: insertTable(s); break;
    case kInsertSymbol: insertSymbol(s); break;
    case kShowSource: showPageSource(s, pageHtml); break;
    default: break;
  }
  // The page is reloaded after the command so it shows the replaced media file; the flag is
  // cleared first so a later insertion does not reload again.
  if (s.mediaReplaced) {
    s.mediaReplaced = false;
    reloadEditPage(s);
  }
  gui::processEvents();
}

// INSERTOBJ: runs an insertion command unless a picture or table is selected.
void INSERTOBJ(EditorSession& s, int kind) { runInsertCommand(s, kind); }

std::string selectedQuestion(EditorSession& s) {
  web::Browser* b = s.browser;
  if (!b) return "";
  // Both failures come back as an empty string: silently when there is no browser, and after a
  // message when the selection is wrong.
  std::string h = b->rangeHtmlText(b->selectionRange()).value_or("");
  switch (checkSelectedQuestion(h)) {
    case SelectedQuestion::NotOneQuestion: message("Не выделен вопрос!"_w); return "";
    case SelectedQuestion::EmptyQuestion: message("Неверно выделен вопрос!"_w); return "";
    case SelectedQuestion::Ok: break;
  }
  return h;
}

// SELECTQUEEDIT: the selected question's HTML, or "" after saying why there is none.
std::string SELECTQUEEDIT(EditorSession& s) { return selectedQuestion(s); }

void insertSound(EditorSession& s) {
  std::string q = selectedQuestion(s);
  // The question and the duplicate check come before the file dialog, so a refused question never
  // asks for a file.
  if (q.empty() || alreadyHas(q, testfiles::TAG_WAVE)) return;
  std::optional<std::string> file = gui::chooseOpenFile("", "", std::string("Звук WAV MID MP3 (*.wav *.mid *.mp3)"_w));
  if (!file) return;
  std::string name = copyIntoProject(s, *file);
  if (name.empty()) return;
  // The whole selected question is replaced by its HTML with the sound block added at its end.
  pasteOverSelection(s, withBlockAtEnd(q, waveBlock(name)));
}

// INSERTWAVE: adds a sound to the selected question.
void INSERTWAVE(EditorSession& s) { insertSound(s); }

void insertHint(EditorSession& s) {
  std::string q = selectedQuestion(s);
  if (q.empty() || alreadyHas(q, testfiles::TAG_HINT)) return;
  pasteOverSelection(s, withBlockAtEnd(q, hintBlock()));
}

// INSERTHINT: adds a hint to the selected question.
void INSERTHINT(EditorSession& s) { insertHint(s); }

void insertPicture(EditorSession& s) {
  std::optional<std::string> file =
      gui::chooseOpenFile("", "", std::string("Изображение JPG GIF PNG (*.jpg *.gif *.png)"_w));
  if (!file) return;
  std::string name = copyIntoProject(s, *file);
  if (name.empty()) return;
  // Needs no selected question; the tag names the copied file by its bare name and pads it by 5
  // pixels on each side.
  pasteOverSelection(s, "<IMG src=\"" + name + "\" hspace=5 vspace=5>");
}

// INSERTPICT: inserts a picture file into the page.
void INSERTPICT(EditorSession& s) { insertPicture(s); }

}  // namespace velmora::edition61
