// The gui layer hands every owner-drawn button's paint to the frame's
// painter, which takes the style row from the button's "Cargo", unless the
// edition chose a painter of its own at start.
#include <QImage>
#include <QRect>

#include "core/common/button_styles.h"
#include "core/common/paint/button_painter.h"
#include "core/frame/ui/dialogs.h"
#include "platform/gui/paint.h"
#include "platform/gui/qtext.h"

namespace velmora::frame {

using common::ButtonPaintState;

namespace {
bool& installed() {
  static bool done = false;
  return done;
}
}  // namespace

void useButtonPainter(gui::ButtonPainter painter) {
  installed() = true;
  gui::setButtonPainter(std::move(painter));
}

void installButtonPainter() {
  if (installed()) return;
  installed() = true;
  gui::setButtonPainter([](gui::Canvas& canvas, const gui::ButtonPaint& b) {
    ButtonPaintState state;
    state.hovered = b.hovered;
    state.pressed = b.pressed;
    state.disabled = !b.enabled;
    if (b.back) state.background = QColor(b.back->r, b.back->g, b.back->b);
    const QImage picture = canvas.image(common::currentPictureName(b.cargo, b.picture, b.hovered));
    auto own = [](const std::optional<gui::Color>& c) -> std::optional<common::Colour> {
      if (!c) return std::nullopt;
      return common::Colour{c->r, c->g, c->b};
    };
    const common::ButtonStyle style =
        common::withOwnColours(common::findButtonStyle(b.cargo), own(b.back), own(b.fore));
    paintButton(canvas.painter(), QRect(0, 0, b.width, b.height), style, state, gui::qs(b.caption), picture);
  });
}

}  // namespace velmora::frame
