/*
 * Adds a caption strip to a window without a system caption: a stretched picture, a white title
 * and a one-pixel white line, both of which drag the window, plus an optional close button and
 * frame. The focus then goes to the title.
 */
#include "edition51/ui/window_top.h"

#include "core/frame/ui/dialogs.h"
#include "platform/gui/window.h"

namespace velmora::edition51 {

void addWindowTop(gui::Window& window, const std::string& title, bool closeButton, bool frame) {
  // All sizes follow the window's width at the time of the call, so the window must already have
  // its final size. With a close button, the title leaves 80 pixels free on the right.
  const int w = window.width();
  gui::Window* win = &window;
  auto drag = [win] { frame::dragWindow(win); };
  window.add({.name = "imgTop", .kind = gui::Kind::Image, .x = 0, .y = 1, .width = w, .height = 25,
              .picture = "TOP", .stretch = true});
  window.add({.name = "LblWin", .kind = gui::Kind::Label, .x = 20, .y = 3, .width = closeButton ? w - 80 : w,
              .height = 22, .caption = title, .fore = gui::Color{255, 255, 255}, .transparent = true,
              .font = {.name = "Times", .size = 12}, .on = {.mouseDown = drag}});
  if (closeButton)
    window.add({.name = "WinClose", .kind = gui::Kind::OwnerButton, .x = w - 59, .y = 6, .width = 48, .height = 16,
                .picture = "WC", .on = {.click = [win] { win->close(); }}});
  window.add({.name = "LblLineWin", .kind = gui::Kind::Label, .x = 1, .y = 25, .width = w - 2, .height = 1,
              .back = gui::Color{255, 255, 255}, .on = {.mouseDown = drag}});
  if (frame)
    frame::addLabelFrame(window, "lblW", 0, 0, window.height() - 1, w - 1, 1,
                  {common::Colour{255, 255, 255}, common::Colour{128, 128, 128}});
  window.setFocus("LblWin");
}

void SETWINTOP(gui::Window& window, const std::string& title, bool closeButton, bool frame) {
  addWindowTop(window, title, closeButton, frame);
}

}  // namespace velmora::edition51
