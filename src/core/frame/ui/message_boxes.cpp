// showMessage and MSG2ANIM: the program's two message boxes, both the modal
// window "WinMsg".
#include <algorithm>

#include "core/frame/ui/dialogs.h"
#include "platform/gui/application.h"
#include "platform/gui/text_wrap.h"
#include "platform/text/literal.h"

namespace velmora::frame {

using namespace velmora::text::literals;

namespace {

constexpr common::Colour kWhite{255, 255, 255};
constexpr common::Colour kGrey{128, 128, 128};

// Two captions give two buttons; none, or a list of any other length, the
// single "Ok" (a box without buttons could not be closed).
bool twoButtons(const std::vector<std::string>& captions) { return captions.size() == 2; }

// The buttons of a box at `row`: "Ok" alone as `okName`, or "But1"/"But2".
// Each closes the box through `close` with its result.
void addButtons(gui::Window& w, int row, const std::vector<std::string>& captions, const std::string& okName,
                const std::function<void(int)>& close) {
  const int width = w.width();
  const DialogMetrics& m = dialogMetrics();
  std::optional<gui::Color> back;
  if (m.lightButtons) back = guiColour(m.light);
  auto button = [&](const std::string& name, int x, const std::string& caption, int result) {
    w.add({.name = name, .kind = gui::Kind::OwnerButton, .x = x, .y = row, .width = 120, .height = 20,
           .caption = caption, .back = back, .on = {.click = [close, result] { close(result); }}});
  };
  if (twoButtons(captions)) {
    button("But1", width / 2 - 125, captions[0], 1);
    button("But2", width / 2 + 5, captions[1], 2);
  } else {
    button(okName, width / 2 - 60, "Ok", 2);
  }
}

// A box is at most as wide as the desktop leaves room for, less a margin on
// each side (yet wide enough for its two buttons): a longer line (a file's
// path, a long typed name) wraps onto more lines instead.
int boxWidth(int wanted) {
  constexpr int kMargin = 20, kButtons = 320;
  return std::min(wanted, std::max(kButtons, gui::availableScreenWidth() - 2 * kMargin));
}

}  // namespace

namespace {

int messageBox(std::string_view title, std::string_view message, const std::vector<std::string>& captions,
               int closeResult) {
  installButtonPainter();
  const DialogMetrics& m = dialogMetrics();
  int width = longestLineLength(message) * 9;
  if (width < 300) width = 320;
  width = boxWidth(width);
  // The message as the label breaks it at its width: its lines give the height.
  const int n = messageLineCount(gui::wrapToWidth(message, {}, width));
  const int height = 90 + 20 * n;

  gui::Window& w = gui::defineWindow({.name = "WinMsg", .kind = gui::WindowKind::Modal, .width = width,
                                      .height = height, .title = std::string(title), .caption = false,
                                      .sysMenu = false, .back = guiColour(m.medium),
                                      .closeResult = closeResult});
  gui::Window* self = &w;
  w.add({.name = "LblTit", .kind = gui::Kind::Label, .x = 0, .y = 1, .width = width,
         .height = m.messageStripHeight, .caption = "  " + std::string(title), .fore = guiColour(kWhite),
         .back = guiColour(m.dark), .font = m.stripFont,
         .on = {.mouseDown = [self] { dragWindow(self); }}});
  w.add({.name = "Line1", .kind = gui::Kind::Label, .x = 0, .y = m.messageStripLine, .width = width, .height = 1,
         .back = guiColour(kWhite)});
  w.add({.name = "lblMess", .kind = gui::Kind::Label, .x = 0, .y = 40, .width = width, .height = 20 * n,
         .caption = std::string(message), .transparent = true, .align = gui::Align::Center, .breakWords = true});
  addButtons(w, 50 + 20 * n, captions, "But1", [self](int result) { self->close(result); });
  addLabelFrame(w, "lblW", 0, 0, height - 1, width - 1, 1, {kWhite, kGrey});
  w.setFocus("lblMess");
  w.center();
  return w.run();
}

}  // namespace

int showMessage(std::string_view title, std::string_view message, const std::vector<std::string>& captions) {
  return messageBox(title, message, captions, 2);
}

int askChoice(std::string_view title, std::string_view message, const std::vector<std::string>& captions) {
  return messageBox(title, message, captions, 0);
}

void stopBox(std::string_view title, std::string_view text) { showMessage(title, text); }

int animatedMessageBox(std::string_view title, std::string_view message, const MessageColours& colours,
                       const std::vector<std::string>& captions) {
  installButtonPainter();
  const DialogMetrics& m = dialogMetrics();
  const int width = boxWidth(std::max(320, longestLineLength(message) * 10 + 10));
  const gui::Font font{.name = "Arial", .size = 11};
  const int n = messageLineCount(gui::wrapToWidth(message, font, width - 10));
  const int height = 80 + 20 * n;

  gui::Window& w = gui::defineWindow({.name = "WinMsg", .kind = gui::WindowKind::Modal, .width = width,
                                      .height = height, .title = std::string(title), .caption = false,
                                      .sysMenu = false, .topmost = true, .back = guiColour(colours.back),
                                      .closeResult = 2});
  gui::Window* self = &w;
  w.add({.name = "lblMess", .kind = gui::Kind::Label, .x = 5, .y = 25, .width = width - 10, .height = 20 * n,
         .caption = std::string(message), .fore = guiColour(colours.text), .transparent = true,
         .align = gui::Align::Center, .font = font, .breakWords = true});
  // Each button ends the box at once with its result while it fades out.
  addButtons(w, 40 + 20 * n, captions, "But2",
             [self, hideMs = m.animatedHideMs](int result) { animateWindow(*self, hideMs, AW_BLEND + AW_HIDE, result); });
  const int frame = m.animatedFrame;
  addLabelFrame(w, "lblW", 0, 0, height - frame, width - frame, frame, {colours.frame, colours.frame});
  w.center();
  animateWindow(w, m.animatedShowMs, AW_CENTER);
  w.setFocus("But2");
  const int result = w.run();
  gui::processEvents();
  return result;
}

// MSG2ANIM: shows the animated message box.
int MSG2ANIM(std::string_view title, std::string_view message, const MessageColours& colours,
             const std::vector<std::string>& captions) {
  return animatedMessageBox(title, message, colours, captions);
}

}  // namespace velmora::frame
