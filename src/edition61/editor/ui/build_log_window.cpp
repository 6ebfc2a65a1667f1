/*
 * Shows a build log in a resizable child window of read-only monospace text with an Ok button that
 * closes it; fitLog, called on each resize, keeps the text above a 34-pixel button row and the
 * button at the right.
 */
#include "edition61/editor/ui/build_log_window.h"

#include "platform/gui/window.h"

namespace velmora::edition61 {

namespace {

constexpr int kButtonRow = 34;

// The text fills the window above the button, which keeps its corner.
void fitLog() {
  // Looks the window up by name on each resize and does nothing if it or either control is
  // missing.
  gui::Window* w = gui::findWindow(kWinLog);
  if (!w) return;
  gui::Control* log = w->control("edtLog");
  gui::Control* ok = w->control("ButClose");
  if (!log || !ok) return;
  log->resize(w->width(), w->height() - kButtonRow);
  // Resized to 800 by 600, the log becomes 800 by 566 and the button moves to (700, 571).
  ok->move(w->width() - 100, w->height() - kButtonRow + 5);
}

}  // namespace

void showBuildLog(const std::string& title, const std::string& log) {
  constexpr int kWidth = 640, kHeight = 480;
  gui::Window& w = gui::defineWindow({.name = kWinLog, .kind = gui::WindowKind::Child, .width = kWidth,
                                      .height = kHeight, .title = title, .resizable = true,
                                      .onSize = fitLog, .minWidth = 240, .minHeight = 160});
  gui::Window* self = &w;
  w.add({.name = "edtLog", .kind = gui::Kind::EditBox, .x = 0, .y = 0, .width = kWidth,
         .height = kHeight - kButtonRow, .caption = log, .readOnly = true, .font = {"DejaVu Sans Mono", 10}});
  // Its starting place (540, 451) matches where fitLog puts it at 640 by 480.
  w.add({.name = "ButClose", .kind = gui::Kind::Button, .x = kWidth - 100, .y = kHeight - kButtonRow + 5,
         .width = 90, .height = 24, .caption = "Ok", .on = {.click = [self] { self->close(0); }}});
  w.center();
  w.activate();
  w.setFocus("ButClose");
}

}  // namespace velmora::edition61
