// WinFind: the find window of the RTF question editor. It searches the box
// once, down or up from the selection, and closes; opened again it takes
// the found text as its find text and goes on after it.
#include "edition51/question_editor/rtf_session.h"
#include "edition51/question_editor/window_parts.h"
#include "edition51/ui/window_top.h"
#include "core/frame/ui/dialogs.h"

namespace velmora::edition51::question_editor {

namespace rich = velmora::richedit;

namespace {

constexpr int kWidth = 450, kHeight = 185;
constexpr gui::Color kDarkBlue{0, 0, 128};

struct FindRequest {
  std::string text;
  bool down = true, wholeWord = false, matchCase = false;
};

}  // namespace

void findInBox(RtfSession& s) {
  gui::Window& w = gui::defineWindow({
      .name = "WinFind",
      .kind = gui::WindowKind::Modal,
      .width = kWidth,
      .height = kHeight,
      .caption = false,
      .back = frame::guiColour(s.ctx->colours[1]),
  });
  gui::Window* self = &w;
  addWindowTop(w, "  " + s.t(EditorText::Search));
  const int top = kWindowTopHeight;
  w.add({.name = "lblFind", .kind = gui::Kind::Label, .x = 10, .y = top + 12, .width = 70, .height = 22,
         .caption = s.t(EditorText::SearchFor), .transparent = true, .font = {"Arial", 11}});
  // INIT_FIND: a selection becomes the find text.
  std::string initial;
  if (rich::rangeSelRtf(*s.box) > 0) initial = rich::getSelText(*s.box);
  w.add({.name = "text_1", .kind = gui::Kind::TextBox, .x = 85, .y = top + 10, .width = 350, .height = 25,
         .caption = initial, .maxLength = 230, .font = {"Arial", 10}});
  w.add({.name = "frmOptions", .kind = gui::Kind::Frame, .x = 10, .y = top + 45, .width = 240, .height = 70,
         .caption = " " + s.t(EditorText::Options) + " ", .fore = kDarkBlue});
  w.add({.name = "checkbox_1", .kind = gui::Kind::CheckBox, .x = 20, .y = top + 63, .width = 220, .height = 20,
         .caption = s.t(EditorText::MatchCase)});
  w.add({.name = "checkbox_2", .kind = gui::Kind::CheckBox, .x = 20, .y = top + 87, .width = 220, .height = 20,
         .caption = s.t(EditorText::WholeWords)});
  w.add({.name = "frmDirection", .kind = gui::Kind::Frame, .x = 260, .y = top + 45, .width = 175, .height = 70,
         .caption = " " + s.t(EditorText::Direction) + " ", .fore = kDarkBlue});
  w.add({.name = "radiogrp_1", .kind = gui::Kind::RadioGroup, .x = 270, .y = top + 63, .width = 155, .height = 46,
         .items = {s.t(EditorText::Up), s.t(EditorText::Down)}});
  w.control("radiogrp_1")->setNumber(2);
  std::optional<FindRequest> request;
  auto* req = &request;
  const gui::Color buttonBack = frame::guiColour(s.ctx->colours[0]);
  gui::ControlDesc find = ownerButton(w, "Btn_Find", 120, kHeight - 32, 100, 20, s.t(EditorText::Find), [self, req] {
    const std::string text = self->control("text_1")->value();
    if (text.empty()) return;  // nothing to find: the window stays
    *req = FindRequest{text, self->control("radiogrp_1")->number() != 1, self->control("checkbox_2")->number() == 1,
                       self->control("checkbox_1")->number() == 1};
    self->close(1);
  });
  find.back = buttonBack;
  w.add(find);
  gui::ControlDesc cancel =
      ownerButton(w, "Btn_Cancel", 230, kHeight - 32, 100, 20, s.t(ButtonText::Cancel), [self] { self->close(0); });
  cancel.back = buttonBack;
  w.add(cancel);
  w.center();
  w.run();
  // FINDNEXT_CLICK: the window has closed; the hit is selected, or nothing was found.
  if (!request) return;
  const rich::Found hit = rich::findChr(*s.box, request->text, request->down, request->wholeWord, request->matchCase);
  if (hit.position < 0) s.message(s.t(EditorText::NotFound));
}

}  // namespace velmora::edition51::question_editor
