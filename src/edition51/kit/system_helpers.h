// The classic edition's small system services: starting its picture
// service, the keyboard layout taken at start and its reactivation, and
// emptying the clipboard. Picture sizes themselves: classic/frame/image_size.
#pragma once

namespace velmora::edition51::kit {

// Starts the picture service behind pictureFileSize. The program reads picture
// headers itself, so there is nothing to load: always true (the LGDI flag).
bool startPictureService();
// GPLUSINIT: starts the picture service.
bool GPLUSINIT();

// The keyboard layout in force, as a number to hand back to restoreKeyboardLayout;
// -1 where layouts cannot be read (no X display: offscreen, Wayland).
int currentKeyboardLayout();
// GETKEYBLAYOUT: gives the keyboard layout in force.
int GETKEYBLAYOUT();

// Brings back a layout currentKeyboardLayout gave; nothing for -1 or where layouts
// cannot be switched.
void restoreKeyboardLayout(int layout);
// KEYBLAYOUTPREV: brings back a keyboard layout taken before.
void KEYBLAYOUTPREV(int layout);

// Empties the clipboard; false when it could not be emptied (its callers go
// on either way).
bool emptyClipboard();
// CLEARCLIPBOARD: empties the clipboard.
bool CLEARCLIPBOARD();

}  // namespace velmora::edition51::kit
