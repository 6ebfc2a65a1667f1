/*
 * Forwards the classic edition's keyboard-layout and clipboard requests to the platform GUI calls,
 * and gives each an upper-case alias that only forwards.
 */
#include "edition51/kit/system_helpers.h"

#include "platform/gui/clipboard.h"
#include "platform/gui/keyboard_layout.h"
#include "platform/gui/window.h"

namespace velmora::edition51::kit {

bool startPictureService() { return true; }

// -1 stands for no readable layout, and restoreKeyboardLayout skips it.
int currentKeyboardLayout() { return gui::keyboardLayout().value_or(-1); }

void restoreKeyboardLayout(int layout) {
  if (layout >= 0) gui::activateKeyboardLayout(layout);
}

bool emptyClipboard() { return gui::clearClipboard(); }

bool GPLUSINIT() { return startPictureService(); }

int GETKEYBLAYOUT() { return currentKeyboardLayout(); }

void KEYBLAYOUTPREV(int layout) { restoreKeyboardLayout(layout); }

bool CLEARCLIPBOARD() { return emptyClipboard(); }

}  // namespace velmora::edition51::kit
