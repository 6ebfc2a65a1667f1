// Paints an owner-drawn button from its style row: the fill (solid or one of
// four gradients), the 1-pixel border one pixel outside the button, the
// picture beside, above or below the caption (or centred without one) and
// the caption.
// The gui layer's owner-draw hook calls it with the button's rectangle in
// the painter's coordinates; the border lands on the pixels around that
// rectangle, so the hook leaves a pixel of room on every side.
#pragma once
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>
#include <optional>
#include <string_view>

#include "core/common/button_styles.h"

namespace velmora::common {

struct ButtonPaintState {
  bool hovered = false;
  // A pressed button keeps the painting under it (no fill, no border) and
  // draws picture and caption shifted; the text colour is that of the
  // hovered or normal state, whichever was painted last.
  bool pressed = false;
  // Caption engraved in the system's highlight and shadow colours, picture
  // greyed; the style's text colours are not used.
  bool disabled = false;
  // The button's background colour, used by solid fills; without one a
  // solid fill paints nothing.
  std::optional<QColor> background;
};

// Where the picture stands against the caption.
enum class PicturePlace {
  // Left of the caption, the caption centred over the whole button.
  LeftCaptionAcross,
  // Left of the caption, the caption centred in the room right of it.
  Left,
  // Right of the caption (the caption left of the picture).
  Right,
  // Above the caption, or below it (the caption above the picture).
  Above,
  Below,
  // The picture alone, stretched over the button less 3 pixels on each
  // side; no caption is drawn.
  Only,
};

struct ButtonLayout {
  PicturePlace place = PicturePlace::LeftCaptionAcross;
  // The colour the picture's background (the colour of its top-left pixel)
  // shows; none leaves it out so what lies under it shows.
  std::optional<QColor> pictureBackground;
};

// caption: lines separated by CR LF; picture: the button's current image
// (null for none). The painter's font is the button's font.
void paintButton(QPainter& painter, const QRect& rect, const ButtonStyle& style,
                 const ButtonPaintState& state, const QString& caption, const QImage& picture,
                 const ButtonLayout& layout = {});

// The same with the row chosen by the button's "Cargo" text, through
// `lookup` (the built-in table when empty).
void paintButton(QPainter& painter, const QRect& rect, std::string_view cargo,
                 const ButtonPaintState& state, const QString& caption, const QImage& picture,
                 const ButtonStyleLookup& lookup = {});

QColor toQColor(const Colour& c);

}  // namespace velmora::common
