/*
 * Supplies the classic edition's look to the frame layer: fixed dialog sizes and theme colours,
 * plus a button painter. useClassicLook registers both. The painter turns a gui paint request into
 * the shared painter's state and layout and reads currentButtons() on every paint, so switching
 * button sets changes later paints without registering again.
 */
#include "edition51/kit/classic_look.h"

#include <QImage>
#include <QRect>

#include "edition51/kit/button_sets.h"
#include "core/common/paint/button_painter.h"
#include "platform/gui/qtext.h"

namespace velmora::edition51::kit {

namespace {

common::PicturePlace picturePlace(gui::PicturePlace p) {
  switch (p) {
    case gui::PicturePlace::Left: return common::PicturePlace::Left;
    case gui::PicturePlace::Right: return common::PicturePlace::Right;
    case gui::PicturePlace::Above: return common::PicturePlace::Above;
    case gui::PicturePlace::Below: return common::PicturePlace::Below;
    case gui::PicturePlace::Only: return common::PicturePlace::Only;
  }
  // Reached only for a value outside the five enumerators; such a value is drawn as Left.
  return common::PicturePlace::Left;
}

}  // namespace

frame::DialogMetrics classicDialogMetrics() {
  frame::DialogMetrics m;
  m.light = ACLR[0];
  m.medium = ACLR[1];
  m.dark = ACLR[2];
  m.messageStripHeight = 25;
  m.messageStripLine = 24;
  m.formStripHeight = 25;
  m.formStripLine = 24;
  m.stripFont = {.name = "Times", .size = 12, .bold = true};
  m.animatedFrame = 1;
  m.animatedShowMs = 200;
  m.animatedHideMs = 500;
  m.lightButtons = true;
  m.twoDigitControlNames = false;
  m.checkBoxAtInputColumn = true;
  m.scaleWideColumn = true;
  m.wideWidth = 290;
  m.memoWidth = 180;
  return m;
}

void paintClassicButton(gui::Canvas& canvas, const gui::ButtonPaint& b) {
  const ButtonTable& table = currentButtons();
  common::ButtonPaintState state;
  state.hovered = b.hovered;
  state.pressed = b.pressed;
  state.disabled = !b.enabled;
  // The back colour is no face colour here: it only shows behind an opaque
  // picture (the system's button face when the button has none).
  common::ButtonLayout layout;
  layout.place = picturePlace(b.picturePlace);
  if (b.opaquePicture) {
    // Without a back colour of its own the button takes the system button face; a picture that is
    // not opaque gets no background from here.
    const gui::Color back = b.back.value_or(canvas.systemColor(gui::SystemColor::ButtonFace));
    layout.pictureBackground = QColor(back.r, back.g, back.b);
  }
  // The name goes through the table first, so a listed hovered button loads its hover picture, or
  // the empty name, instead of b.picture.
  const QImage picture = canvas.image(buttonPicture(table, b.window, b.control, b.picture, b.hovered));
  // The face covers the button's whole width and height from the canvas origin, with the style row
  // chosen by window and control name.
  common::paintButton(canvas.painter(), QRect(0, 0, b.width, b.height), buttonStyle(table, b.window, b.control),
                      state, gui::qs(b.caption), picture, layout);
}

void useClassicLook() {
  frame::useDialogMetrics(classicDialogMetrics());
  frame::useButtonPainter(paintClassicButton);
}

}  // namespace velmora::edition51::kit
