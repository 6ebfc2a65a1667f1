// The view window WinObj of the previewed question's plan picture or sound.
#include "edition51/editor/ui/editor.h"
#include "edition51/editor/ui/window_parts.h"
#include "core/frame/ui/dialogs.h"
#include "core/frame/ui/sound_bar.h"
#include "platform/gui/sound.h"
#include "platform/gui/window.h"

namespace velmora::edition51::editor {

// The control name bPlan opens the plan picture, and any other name opens the sound. An empty file
// name returns at once with no window; otherwise the window is 700 by 500 for a plan and 470 by
// 150 for a sound.
void showQuestionObject(EditorSession& s, const std::string& control) {
  const EditorContext& c = *s.ctx;
  const InterfaceTexts& t = c.texts;
  const bool plan = control == "bPlan";
  const std::string file = plan ? s.previewPlan : s.previewSound;
  if (file.empty()) return;
  const int width = plan ? 700 : 470, height = plan ? 500 : 150;
  gui::Window& w = gui::defineWindow({.name = "WinObj", .kind = gui::WindowKind::Modal, .width = width,
                                      .height = height, .caption = false, .sysMenu = false,
                                      .back = frame::guiColour(c.colours[1])});
  gui::Window* self = &w;
  // The window draws its own frame below.
  addWindowTop(w, "   " + t.at(GeneratorText::ObjectView), false, false);
  // A click anywhere on the window closes it.
  w.add({.name = "lblBack", .kind = gui::Kind::Label, .x = 0, .y = kTitleHeight, .width = width,
         .height = height - kTitleHeight, .transparent = true, .on = {.click = [self] { self->close(0); }}});
  w.add({.name = "lblFile", .kind = gui::Kind::Label, .x = 5, .y = kTitleHeight + 4, .width = width - 10,
         .height = 20, .caption = t.at(plan ? NounText::Plan : NounText::Sound) + " " + file, .transparent = true,
         .font = {"Arial", 10}, .on = {.click = [self] { self->close(0); }}});
  if (plan) {
    w.add({.name = "Image1", .kind = gui::Kind::Image, .x = 5, .y = kTitleHeight + 28, .width = 690,
           .height = 440, .picture = file, .on = {.click = [self] { self->close(0); }}});
  } else {
    // The FW picture is stretched to 430 by 55, and lblFW draws a 2 pixel grey frame just around
    // it.
    w.add({.name = "imgFW", .kind = gui::Kind::Image, .x = 20, .y = kTitleHeight + 40, .width = 430, .height = 55,
           .picture = "FW", .stretch = true, .on = {.click = [self] { self->close(0); }}});
    frame::addLabelFrame(w, "lblFW", kTitleHeight + 38, 18, kTitleHeight + 95, 450, 2,
                         {common::Colour{128, 128, 128}, common::Colour{128, 128, 128}});
    // The sound bar plays the chosen file and sits inside the framed picture.
    frame::addSoundBar(w, file, 80, kTitleHeight + 52);
  }
  frame::addLabelFrame(w, "lblObj", 0, 0, height - 1, width - 1, 1,
                       {common::Colour{255, 255, 255}, common::Colour{128, 128, 128}});
  w.center();
  w.run();
  // Stopped once the modal run ends, so a playing sound does not outlive the window.
  if (!plan) gui::stopSound();
}

}  // namespace velmora::edition51::editor
