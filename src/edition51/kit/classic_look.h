// The classic edition's look: the sizes and colours of its message boxes and
// input form, and its button painter, which takes each button's style row
// and hover picture from the button table in force (button_sets.h) by the
// button's window and control names.
#pragma once
#include "core/frame/ui/dialogs.h"
#include "platform/gui/paint.h"

namespace velmora::edition51::kit {

// The one call the classic program makes at start, before its first window:
// every message box, input form and owner-drawn button shown afterwards
// takes the classic metrics and is painted from the button table in force
// (the start set until the editor puts its own in place).
void useClassicLook();

// The classic dialog metrics: its colour theme, 25-pixel title strips in
// "Times" 12 bold, the animated box's 1-pixel frame shown in 200 ms and
// faded in 500 ms, buttons on the light colour, input controls named
// without leading zeros, check boxes in the input column, wide controls at
// column 20 x k and 290 x k wide, memo boxes 180 x k wide.
frame::DialogMetrics classicDialogMetrics();

// Paints one owner-drawn button from the button table in force.
void paintClassicButton(gui::Canvas& canvas, const gui::ButtonPaint& button);

}  // namespace velmora::edition51::kit
