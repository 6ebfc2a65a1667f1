// The question transfer window WinMer: a read-only source project on the
// left with its question numbers, an editable target project on the right,
// and the arrow that copies the chosen question with its formatting to the
// target's caret.
#include <QTextEdit>

#include "edition51/editor/core/project_operations.h"
#include "edition51/editor/core/question_transfer.h"
#include "edition51/editor/ui/editor.h"
#include "edition51/editor/ui/editor_pictures.h"
#include "edition51/editor/ui/window_parts.h"
#include "edition51/kit/system_helpers.h"
#include "edition51/testfiles/project_tags.h"
#include "edition51/testfiles/rtf_project.h"
#include "core/frame/ui/dialogs.h"
#include "platform/gui/window.h"
#include "platform/richedit/box.h"
#include "platform/richedit/operations.h"
#include "core/frame/refusals.h"
#include "platform/sys/files.h"
#include "platform/text/literal.h"
#include "platform/text/strings.h"

namespace velmora::edition51::editor {

namespace {

using namespace text::literals;

// One instance lives on the stack of transferQuestions, and every handler of the window reaches it
// through the captured pointer mp while the modal run lasts.
struct MergeState {
  const EditorContext* ctx = nullptr;
  gui::Window* win = nullptr;
  richedit::RichEditBox* edit1 = nullptr;
  richedit::RichEditBox* edit2 = nullptr;
  std::string targetFile;   // CFILESAVE: the project questions are copied into
  int sourceLineCount = 0;  // NLINECOUNT1: lines of the source project as loaded
  int lastQuestion = 1;     // OLDQUE: the source question chosen last
  // Becomes the result of transferQuestions; once a save succeeds it stays true, even if later
  // edits are never saved.
  bool saved = false;
};

// Index i of the result is line i of the box, which is the numbering findQuestionLines and
// refusePlace work in.
std::vector<std::string> boxLines(const richedit::RichEditBox& box) {
  std::vector<std::string> lines;
  const int count = richedit::getLineCount(box);
  for (int i = 0; i < count; ++i) lines.push_back(richedit::getLine(box, i));
  return lines;
}

// An empty combo text gives an empty path, and the loaders then read nothing and load empty text.
std::string chosenFile(const MergeState& m, const char* combo) {
  const std::string name = text::trim(m.win->control(combo)->text());
  return name.empty() ? std::string() : projectFileOf(m.ctx->projectsFolder, name);
}

void loadSourceProject(MergeState& m) {
  const std::string file = chosenFile(m, "cbo1");
  std::string raw;
  if (!file.empty()) readFileText(file, raw);
  // The question count comes from the raw file text, before the tags are repaired for display.
  const int questions = listedQuestionCount(raw);
  m.edit1->loadRtf(repairRtfTags(raw, ATAGTEST(), m.ctx->texts.charsetRtf));
  // Both boxes get the same zoom arguments, 2 and 3.
  richedit::setZoom(*m.edit1, 2, 3);
  // Taken right after loading; selectSourceQuestion uses it as the bound of its search.
  m.sourceLineCount = richedit::getLineCount(*m.edit1);
  std::vector<std::string> numbers;
  // One list entry per question, numbered from 1, e.g. 3 questions give the numbers 1, 2 and 3,
  // each padded on the left to width 6.
  for (int n = 1; n <= questions; ++n) numbers.push_back(text::padLeft(std::to_string(n), 6));
  m.win->control("List1")->setItems(numbers);
}

void loadTargetProject(MergeState& m) {
  const std::string file = chosenFile(m, "cbo2");
  std::string raw;
  if (!file.empty()) readFileText(file, raw);
  // Its tags stay as written, but text in the default charset reads as
  // Cyrillic, as in every read of a project, so a save keeps it.
  m.edit2->loadRtf(withProjectCharset(raw, m.ctx->texts.charsetRtf));
  richedit::setZoom(*m.edit2, 2, 3);
  // Set even when empty, and saveTarget then does nothing.
  m.targetFile = file;
}

// Runs on a double click in List1. It selects the chosen question's lines in the source box; that
// selection change enables the arrow.
void selectSourceQuestion(MergeState& m) {
  const int n = m.win->control("List1")->number();
  // The clipboard is emptied when the window opens, at each question choice
  // and after each copy, so no question lingers there.
  kit::emptyClipboard();
  std::vector<std::string> lines = boxLines(*m.edit1);
  // Limits the search to the lines present at load plus one, e.g. a load of 120 lines lets the
  // search see at most 121 lines even when the box now reports 125.
  if (static_cast<int>(lines.size()) > m.sourceLineCount + 1) lines.resize(static_cast<std::size_t>(m.sourceLineCount + 1));
  const std::optional<QuestionLines> found = findQuestionLines(lines, n);
  if (!found) {
    // A number with no question found collapses the selection to the start of the box.
    richedit::setSelRange(*m.edit1, 0, 0);
    return;
  }
  const int from = richedit::getLineIndex(*m.edit1, found->opening);
  const int to = richedit::getLineIndex(*m.edit1, found->closing + 1);
  richedit::setSelRange(*m.edit1, from, to);
  if (n < m.lastQuestion) richedit::lineScroll(*m.edit1, -(found->closing - found->opening + 1));
  m.lastQuestion = n;
}

// Runs on the arrow. It copies the source selection as RTF through the clipboard into the target
// at its caret, unless refusePlace rejects the caret's line.
void copyQuestionToTarget(MergeState& m) {
  const InterfaceTexts& t = m.ctx->texts;
  const int caretLine = richedit::linePos(*m.edit2).line;
  if (const auto refusal = refusePlace(boxLines(*m.edit2), caretLine)) {
    // A NotEmpty refusal asks for a free line; every other refusal says the caret is inside a
    // question.
    frame::showMessage(m.ctx->appName, t.at(*refusal == PlaceRefusal::NotEmpty ? EditorText::OnlyOnFreeLine
                                                                                : EditorText::NotInsideQuestion));
    return;
  }
  kit::emptyClipboard();
  richedit::copyRtf(*m.edit1);
  richedit::pasteRtf(*m.edit2);
  kit::emptyClipboard();
  // Resetting the source selection moves its caret, and the connected handler then enables the
  // arrow, so the disable below must come after it.
  richedit::setSelRange(*m.edit1, 1, 1);
  m.win->control("ButMer")->setEnabled(false);
}

// The box's RTF is written over the whole target file; a failed write shows the error text with
// the path and the refusal, and saved keeps its earlier value.
void saveTarget(MergeState& m) {
  if (m.targetFile.empty()) return;
  // A save that did not reach the disk is said so; the edits stay in the box.
  if (const sys::Status written = sys::writeWholeFile(m.targetFile, m.edit2->saveRtf()); !written) {
    frame::showMessage(m.ctx->appName, frame::withRefusal(std::string(kWriteError) + m.targetFile, written));
    return;
  }
  m.saved = true;
}

}  // namespace

// Builds the modal transfer window with both combos filled from projects, runs it until it is
// closed, and returns whether any save of the target succeeded.
bool transferQuestions(const EditorContext& ctx, const std::vector<std::string>& projects) {
  MergeState m;
  MergeState* mp = &m;
  m.ctx = &ctx;
  const InterfaceTexts& t = ctx.texts;
  // Registered before the window is defined because the arrow button uses the picture RIGHT1.
  registerClassicEditorPictures();
  constexpr int width = 900, height = 540;
  gui::Window& w = gui::defineWindow({.name = "WinMer", .kind = gui::WindowKind::Modal, .width = width,
                                      .height = height, .caption = false, .sysMenu = false,
                                      .back = frame::guiColour(ctx.colours[1])});
  m.win = &w;
  gui::Window* self = &w;
  addWindowTop(w, std::string("   Перенос вопросов"_w));
  const gui::Color light = frame::guiColour(ctx.colours[0]);
  // The boxes sit 30 pixels below the combo row and are 430 high; the bottom buttons sit 8 pixels
  // under them.
  const int top = kTitleHeight + 6, boxTop = top + 30, boxH = 430;

  w.add({.name = "lbl1", .kind = gui::Kind::Label, .x = 4, .y = top + 2, .width = 140, .height = 22,
         .caption = t.at(GeneratorText::ProjectFile) + " 1", .transparent = true, .font = {"Arial", 11}});
  w.add({.name = "cbo1", .kind = gui::Kind::ComboBox, .x = 150, .y = top, .width = 250, .height = 24,
         .items = projects, .back = light, .font = {"Arial", 10}});
  w.add({.name = "List1", .kind = gui::Kind::ListBox, .x = 2, .y = boxTop, .width = 70, .height = boxH,
         .back = gui::Color{255, 255, 255}, .font = {"Arial", 11},
         .on = {.dblclick = [mp] { selectSourceQuestion(*mp); }}});
  w.add({.name = "Edit1", .kind = gui::Kind::Host, .x = 74, .y = boxTop, .width = 395, .height = boxH});
  // The arrow is centred on the boxes' height: boxTop plus 215, less half of its 40 pixel height.
  w.add({.name = "ButMer", .kind = gui::Kind::OwnerButton, .x = 472, .y = boxTop + boxH / 2 - 20, .width = 30,
         .height = 40, .picture = "RIGHT1", .cargo = "WinMerButMer", .enabled = false,
         .on = {.click = [mp] { copyQuestionToTarget(*mp); }}});
  w.add({.name = "lbl2", .kind = gui::Kind::Label, .x = 505, .y = top + 2, .width = 140, .height = 22,
         .caption = t.at(GeneratorText::ProjectFile) + " 2", .transparent = true, .font = {"Arial", 11}});
  w.add({.name = "cbo2", .kind = gui::Kind::ComboBox, .x = 648, .y = top, .width = 250, .height = 24,
         .items = projects, .back = light, .font = {"Arial", 10}});
  w.add({.name = "Edit2", .kind = gui::Kind::Host, .x = 503, .y = boxTop, .width = 395, .height = boxH});
  // With width 900, Save starts at 688 and Close at 794; each is 100 wide, leaving 6 pixels
  // between them and 6 to the right edge.
  w.add({.name = "ButSave", .kind = gui::Kind::OwnerButton, .x = width - 212, .y = boxTop + boxH + 8,
         .width = 100, .height = 20, .caption = t.at(ButtonText::Save), .font = {"Arial", 10},
         .on = {.click = [mp] { saveTarget(*mp); }}});
  w.add({.name = "ButClose", .kind = gui::Kind::OwnerButton, .x = width - 106, .y = boxTop + boxH + 8,
         .width = 100, .height = 20, .caption = t.at(ButtonText::Cancel), .font = {"Arial", 10},
         .on = {.click = [self] { self->close(0); }}});
  frame::addLabelFrame(w, "lblMer", 0, 0, height - 1, width - 1, 1,
                       {common::Colour{255, 255, 255}, common::Colour{128, 128, 128}});

  m.edit1 = new richedit::RichEditBox;
  m.edit1->setReadOnly(true);
  w.control("Edit1")->placeInHost(m.edit1);
  m.edit2 = new richedit::RichEditBox;
  w.control("Edit2")->placeInHost(m.edit2);
  // Any change of the source's selection, a click included, makes the arrow usable.
  QObject::connect(m.edit1, &QTextEdit::cursorPositionChanged, m.edit1, [mp] {
    if (gui::Control* b = mp->win->control("ButMer")) b->setEnabled(true);
  });

  // The handlers are set before the combos are given their first item, so that choice loads both
  // projects.
  w.control("cbo1")->events().change = [mp] { loadSourceProject(*mp); };
  w.control("cbo2")->events().change = [mp] { loadTargetProject(*mp); };
  // With no projects both boxes stay empty and targetFile stays empty, so Save does nothing.
  if (!projects.empty()) {
    w.control("cbo1")->setNumber(1);
    w.control("cbo2")->setNumber(1);
  }
  // Loading the source moved its caret: the arrow waits for a choice.
  w.control("ButMer")->setEnabled(false);
  w.setFocus("List1");
  kit::emptyClipboard();
  w.center();
  // Blocks until a button or handler closes the window.
  w.run();
  return m.saved;
}

}  // namespace velmora::edition51::editor
