/*
 * Shows the testing window's message boxes. tell and ask use the animated box titled with the
 * program name, in colours taken from the window's settings, and ask returns the button pressed.
 * stopBox shows the plain box titled "Stop" and does not use the window.
 */
#include "edition61/testing/ui/messages.h"

#include "core/frame/ui/dialogs.h"

namespace velmora::edition61 {

namespace {

// ACLRMSG: the text colour, {200,215,230} and the dark theme colour.
frame::MessageColours colours(const TestingWindow& t) {
  // Three colours in order: the settings' text colour, a fixed light colour, and the third theme
  // colour colours[2].
  return {t.st.textColour, common::Colour{200, 215, 230}, t.st.colours[2]};
}

}  // namespace

void tell(TestingWindow& t, const std::string& text) { frame::animatedMessageBox(t.st.appName, text, colours(t)); }

int ask(TestingWindow& t, const std::string& text, const std::string& first, const std::string& second) {
  return frame::animatedMessageBox(t.st.appName, text, colours(t), {first, second});
}

void stopBox(TestingWindow&, const std::string& text) { frame::showMessage("Stop", text); }

}  // namespace velmora::edition61
