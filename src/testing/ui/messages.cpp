/*
 * Shows the testing mode's modal message box, sized from its text, with either one Ok button or
 * two captioned buttons, and framed by four thin labels. tell and stopBox show the same one-button
 * box and ignore its result. ask returns 1 for the first button and 2 for the second button or for
 * closing the box. Each box runs modally until it is closed, and pending events are processed
 * before it returns.
 */
#include "testing/ui/messages.h"

#include <algorithm>

#include "platform/gui/window.h"
#include "platform/text/strings.h"

namespace velmora::testing {

namespace {

// Copies the three colour components across to the gui colour.
gui::Color col(frame::Colour c) { return {c.r, c.g, c.b}; }

// The animated box of testing mode: WinMsg with lblMess and But1/But2.
int box(TestingWindow& t, const std::string& text, const std::vector<std::string>& captions) {
  // The line count sizes the label and the box, and the longest line sets the width.
  auto lines = text::tokens(text, "\r\n");
  std::size_t longest = 0;
  for (auto& l : lines) longest = std::max(longest, l.size());
  // An empty text still counts as one line. Width is 10 pixels per character of the longest line
  // plus 10, but never below 320; height is 80 plus 20 per line. Example: two lines, the longest
  // 40 characters, give w = 410 and h = 120.
  const int n = std::max<int>(1, static_cast<int>(lines.size()));
  const int w = std::max<int>(320, static_cast<int>(longest) * 10 + 10), h = 80 + 20 * n;
  const frame::Colour fore = t.st.CLRTEXT, back{200, 215, 230}, frameC = t.st.ACLR[2];
  // Closing the box without a button yields 2, the same result as the second button.
  gui::Window& win = gui::defineWindow({.name = "WinMsg", .kind = gui::WindowKind::Modal, .width = w, .height = h,
                                        .caption = false, .sysMenu = false, .topmost = true, .back = col(back),
                                        .closeResult = 2});
  win.add({.name = "lblMess", .kind = gui::Kind::Label, .x = 5, .y = 25, .width = w - 10, .height = 20 * n,
           .caption = text, .fore = col(fore), .transparent = true, .align = gui::Align::Center,
           .font = {"Arial", 11}});
  // Buttons sit 15 pixels below the label, which spans y 25 to 25 + 20n.
  const int y = 40 + 20 * n;
  if (captions.size() == 2) {
    win.add({.name = "But1", .kind = gui::Kind::Button, .x = w / 2 - 125, .y = y, .width = 120, .height = 20,
             .caption = captions[0], .on = {.click = [&win] { win.close(1); }}});
    win.add({.name = "But2", .kind = gui::Kind::Button, .x = w / 2 + 5, .y = y, .width = 120, .height = 20,
             .caption = captions[1], .on = {.click = [&win] { win.close(2); }}});
  } else {
    win.add({.name = "But2", .kind = gui::Kind::Button, .x = w / 2 - 60, .y = y, .width = 120, .height = 20,
             .caption = "Ok", .on = {.click = [&win] { win.close(2); }}});
  }
  // Four 2-pixel labels in the frame colour draw the top, bottom, left and right edges.
  for (auto [nm, x, yy, ww, hh] : {std::tuple{"lblW1", 0, 0, w, 2}, {"lblW2", 0, h - 2, w, 2},
                                   {"lblW3", 0, 0, 2, h}, {"lblW4", w - 2, 0, 2, h}})
    win.add({.name = nm, .kind = gui::Kind::Label, .x = x, .y = yy, .width = ww, .height = hh,
             .back = col(frameC)});
  win.center();
  win.setFocus("But2");
  int r = win.run();
  gui::processEvents();
  // Any result other than 1 is reported as 2.
  return r == 1 ? 1 : 2;
}

}  // namespace

void tell(TestingWindow& t, const std::string& text) { box(t, text, {}); }

int ask(TestingWindow& t, const std::string& text, const std::string& first, const std::string& second) {
  return box(t, text, {first, second});
}

void stopBox(TestingWindow& t, const std::string& text) { box(t, text, {}); }

}  // namespace velmora::testing
