/*
 * Paints a button in order: fill and border unless pressed, then the picture (keyed and possibly
 * greyed), then the caption. Placement is worked out in the button's own coordinates by
 * besideCaption or aboveOrBelow from a Measures snapshot of sizes and font metrics, then shifted
 * by the rectangle's top-left. The Cargo overload only resolves a style row and forwards it with
 * the default layout. The painter's state is saved on entry and restored on each return.
 */
#include "core/common/paint/button_painter.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPalette>
#include <QPen>
#include <algorithm>
#include <cmath>

namespace velmora::common {

QColor toQColor(const Colour& c) { return QColor(c.r, c.g, c.b); }

namespace {

// The points are absolute, so each half of a mirrored fill restarts its ramp at its own edge; an
// empty half is skipped.
void fillGradient(QPainter& p, const QRect& area, QPointF start, QPointF stop, const QColor& from,
                  const QColor& to) {
  if (area.isEmpty()) return;
  QLinearGradient g(start, stop);
  g.setColorAt(0, from);
  g.setColorAt(1, to);
  p.fillRect(area, g);
}

void fill(QPainter& p, const QRect& r, int kind, const QColor& from, const QColor& to,
          const std::optional<QColor>& background) {
  const int x = r.x(), y = r.y(), w = r.width(), h = r.height();
  // Odd sizes give the extra row or column to the second half: h = 21 paints rows 0..9 from→to and
  // rows 10..20 to→from.
  const int halfW = w / 2, halfH = h / 2;
  switch (kind) {
    case 1:
      fillGradient(p, r, QPointF(x, y), QPointF(x, y + h), from, to);
      break;
    case 2:
      fillGradient(p, QRect(x, y, w, halfH), QPointF(x, y), QPointF(x, y + halfH), from, to);
      fillGradient(p, QRect(x, y + halfH, w, h - halfH), QPointF(x, y + halfH), QPointF(x, y + h),
                   to, from);
      break;
    case 3:
      fillGradient(p, r, QPointF(x, y), QPointF(x + w, y), from, to);
      break;
    case 4:
      fillGradient(p, QRect(x, y, halfW, h), QPointF(x, y), QPointF(x + halfW, y), from, to);
      fillGradient(p, QRect(x + halfW, y, w - halfW, h), QPointF(x + halfW, y), QPointF(x + w, y),
                   to, from);
      break;
    default:
      // Kind 0 and any unknown kind paint only when a background is given.
      if (background) p.fillRect(r, *background);
      break;
  }
}

void border(QPainter& p, const QRect& r, int kind, const QColor& colour) {
  if (kind != 1 && kind != 2) return;
  p.save();
  // Without antialiasing, a width-0 pen draws one-pixel lines on whole pixels, which keeps the
  // outline just outside the button.
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QPen(colour, 0));
  p.setBrush(Qt::NoBrush);
  // Columns -1 and W, rows -1 and H of the button.
  const QRect outline(r.x() - 1, r.y() - 1, r.width() + 1, r.height() + 1);
  if (kind == 1) p.drawRect(outline);
  else p.drawRoundedRect(outline, 4, 4);
  p.restore();
}

// The picture with the colour of its top-left pixel left out, or shown in
// `background`; greyed on request (then always without background).
QImage preparePicture(const QImage& picture, bool greyed, const std::optional<QColor>& background) {
  QImage img = picture.convertToFormat(QImage::Format_ARGB32);
  // The top-left pixel is the key colour; every pixel equal to it, alpha included, is replaced.
  const QRgb key = img.pixel(0, 0);
  const QRgb keyShown = background && !greyed ? background->rgb() : qRgba(0, 0, 0, 0);
  for (int y = 0; y < img.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < img.width(); ++x) {
      if (line[x] == key) {
        line[x] = keyShown;
      } else if (greyed) {
        // Greying maps grey levels 0..255 into 128..255 (100 becomes 178) and keeps the pixel's
        // alpha.
        const int g = 128 + qGray(line[x]) / 2;
        line[x] = qRgba(g, g, g, qAlpha(line[x]));
      }
    }
  }
  return img;
}

// Halves upwards, and halves away from zero.
int nearest(double v) { return static_cast<int>(std::floor(v + 0.5)); }
// They differ only on negative halves: nearest(-2.5) is -2, rounded(-2.5) is -3; both give 3 for
// 2.5.
int rounded(double v) { return static_cast<int>(std::lround(v)); }

// Columns `left` to `right` and rows `top` to `bottom` of a caption, as the
// rectangle the text is centred in (right and bottom lie just outside).
QRect span(int left, int top, int right, int bottom) { return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)); }

// Where picture and caption go, in the button's own coordinates.
struct Placement {
  QPoint picture;
  QRect caption;         // normal and hovered
  QRect pushedCaption;   // pushed
  QRect engravedLight;   // disabled: first in the highlight colour ...
  QRect engravedShadow;  // ... then in the shadow colour
  QPoint pushedPicture;
};

struct Measures {
  int W, H, pw, ph, lines, height, ascent, descent;
  bool picture, caption;
};

// Picture beside the caption (or alone): one row for the picture, centred
// vertically; the caption box centred around the middle.
Placement besideCaption(const Measures& m, PicturePlace place) {
  Placement out;
  // The caption block starts half its height above the middle, one row higher, but never above row
  // 1: H = 30 with one 16-pixel line gives row 6.
  const int ty = std::max(static_cast<int>(m.H / 2.0 - m.lines * m.height / 2.0 - 1), 1);
  // Each line counts its height plus descent, so with a descent of 4 that box ends at row 26.
  const int boxBottom = ty + m.lines * (m.height + m.descent);
  int px = 0, textLeft = 2, textRight = m.W - 2;
  if (m.picture) {
    // Wide buttons indent the picture by half its width, less 8 for pictures over 24 pixels: pw =
    // 32 gives 8, so a Left picture starts at column 13 and the caption at 45.
    const bool wide = m.W > 109 && m.H - m.ph > 16;
    const double indent = wide ? m.pw / 2.0 - (m.pw > 24 ? 8 : 0) : 0;
    if (!m.caption) {
      px = nearest(m.W / 2.0 - m.pw / 2.0);
    } else if (place == PicturePlace::Right) {
      px = static_cast<int>(m.W - m.pw - 5 - indent);
      textLeft = 3;
      // The caption ends where the picture starts, or half a picture plus 5 earlier on wide
      // buttons.
      textRight = static_cast<int>(m.W - m.pw - (wide ? m.pw / 2.0 + 5 : 0));
    } else {
      px = static_cast<int>(5 + indent);
      // LeftCaptionAcross also reaches this branch and keeps the caption across the full width
      // from column 0.
      textLeft = place == PicturePlace::Left ? px + m.pw : 0;
    }
  }
  out.picture = QPoint(px, nearest(m.H / 2.0 - m.ph / 2.0));
  out.pushedPicture = out.picture + QPoint(1, 1);
  out.caption = span(textLeft, ty, textRight, boxBottom);
  out.pushedCaption = out.caption;
  // Only left and top move, so the pushed box shrinks by the shift rather than being translated.
  out.pushedCaption.setLeft(out.caption.left() + 2);
  out.pushedCaption.setTop(out.caption.top() + 1);
  out.engravedLight = out.caption.translated(1, 1);
  out.engravedShadow = out.caption;
  return out;
}

// Picture above or below the caption, both centred horizontally, with equal
// gaps around them.
Placement aboveOrBelow(const Measures& m, PicturePlace place) {
  Placement out;
  // A single line counts only its ascent when the gaps are shared out.
  const int textHeight = m.lines == 1 ? m.ascent : m.height * m.lines;
  // Four pixels are held back and the rest is split into three gaps: H = 80, a 32-pixel picture
  // and ascent 12 give round(32 / 3) = 11, so Above puts the picture at row 11 and the caption at
  // row 54.
  const int gap = rounded((m.H - 4 - (textHeight + m.ph)) / 3.0);
  int bottom = m.H, row = 0, captionRow = 0;
  if (m.picture && m.caption) {
    if (place == PicturePlace::Above) {
      row = std::max(gap, 5);
      captionRow = gap + m.ph + gap;
    } else {
      captionRow = std::max(gap, 5);
      bottom = gap + m.height * m.lines + gap;
      // Below: the picture starts where the caption box ends.
      row = bottom;
    }
  } else if (m.caption) {
    captionRow = rounded((m.H - m.height * m.lines) / 2.0);
  } else {
    row = rounded(m.H / 2.0 - m.ph / 2.0);
  }
  out.picture = QPoint(rounded(m.W / 2.0 - m.pw / 2.0), row);
  out.pushedPicture = out.picture + QPoint(1, 1);
  // The box top is one row above captionRow; the engraved light copy starts two rows lower and
  // reaches one row further, and the shadow copy starts one row lower.
  out.caption = span(0, captionRow - 1, m.W - 2, bottom);
  out.pushedCaption = span(2, captionRow - 1, m.W - 2, bottom);
  out.engravedLight = span(2, captionRow + 1, m.W - 2, bottom + 1);
  out.engravedShadow = span(0, captionRow, m.W - 2, bottom);
  return out;
}

}  // namespace

void paintButton(QPainter& p, const QRect& rect, const ButtonStyle& style,
                 const ButtonPaintState& state, const QString& captionIn, const QImage& picture,
                 const ButtonLayout& layout) {
  p.save();
  QString caption = captionIn;
  // The line count is the CR LF pairs plus one; the pairs become LF because drawText breaks lines
  // at LF.
  const int lines = static_cast<int>(caption.count(QStringLiteral("\r\n"))) + 1;
  caption.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  const QFontMetrics fm(p.font());

  const bool hovered = state.hovered;
  if (!state.pressed) {
    fill(p, rect, style.fill, toQColor(hovered ? style.hoverFrom : style.fillFrom),
         toQColor(hovered ? style.hoverTo : style.fillTo), state.background);
    border(p, rect, style.border,
           toQColor(hovered ? style.hoverBorderColour : style.borderColour));
  }
  const QColor textColour = toQColor(hovered ? style.hoverText : style.text);

  const bool hasPicture = !picture.isNull();
  const QImage shown = hasPicture ? preparePicture(picture, state.disabled, layout.pictureBackground) : QImage();
  if (layout.place == PicturePlace::Only) {
    if (hasPicture) {
      // Pushing moves the stretched picture one pixel right and down without changing its size.
      const int edge = state.pressed && !state.disabled ? 4 : 3;
      p.drawImage(QRect(rect.x() + edge, rect.y() + edge, rect.width() - 6, rect.height() - 6), shown);
    }
    p.restore();
    return;
  }
  const Measures m{rect.width(), rect.height(), hasPicture ? picture.width() : 0,
                   hasPicture ? picture.height() : 0, lines, fm.height(), fm.ascent(), fm.descent(),
                   hasPicture, !caption.isEmpty()};
  const bool vertical = layout.place == PicturePlace::Above || layout.place == PicturePlace::Below;
  const Placement at = vertical ? aboveOrBelow(m, layout.place) : besideCaption(m, layout.place);
  const QPoint origin = rect.topLeft();
  const bool pushed = state.pressed && !state.disabled;

  if (hasPicture) p.drawImage((pushed ? at.pushedPicture : at.picture) + origin, shown);
  // Each box centres the caption horizontally and starts it at the box's top; vertical placement
  // comes from the box positions.
  const int flags = Qt::AlignHCenter | Qt::AlignTop;
  if (state.disabled) {
    const QPalette pal = QGuiApplication::palette();
    p.setPen(pal.color(QPalette::Light));
    // The light copy is drawn first, so the shadow copy lies over it.
    p.drawText(at.engravedLight.translated(origin), flags, caption);
    p.setPen(pal.color(QPalette::Dark));
    p.drawText(at.engravedShadow.translated(origin), flags, caption);
  } else {
    p.setPen(textColour);
    p.drawText((pushed ? at.pushedCaption : at.caption).translated(origin), flags, caption);
  }
  p.restore();
}

void paintButton(QPainter& painter, const QRect& rect, std::string_view cargo,
                 const ButtonPaintState& state, const QString& caption, const QImage& picture,
                 const ButtonStyleLookup& lookup) {
  // An empty lookup falls back to the built-in table; the layout stays default, so the picture's
  // key colour is left out.
  const ButtonStyle& style = lookup ? lookup(cargo) : findButtonStyle(cargo);
  paintButton(painter, rect, style, state, caption, picture);
}

}  // namespace velmora::common
