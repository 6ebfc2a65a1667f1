/*
 * Thin wrappers that give the platform's keyboard layout and clipboard calls the classic edition's
 * names.
 */
#include "classic/kit/system_helpers.h"

#include "platform/gui/keyboard_layout.h"
#include "platform/gui/window.h"

namespace velmora::classic::kit {

bool GPLUSINIT() { return true; }

// A missing layout becomes -1, which KEYBLAYOUTPREV then ignores.
int GETKEYBLAYOUT() { return gui::keyboardLayout().value_or(-1); }

void KEYBLAYOUTPREV(int layout) {
  if (layout >= 0) gui::activateKeyboardLayout(layout);
}

bool CLEARCLIPBOARD() { return gui::clearClipboard(); }

}  // namespace velmora::classic::kit
