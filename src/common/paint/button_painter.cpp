/*
 * Paints an owner-drawn button with Qt in layers: a gradient or flat fill, an optional square or
 * rounded border, an optional picture, and the caption. The caption is centred horizontally and
 * its lines are split at CRLF. Fill and border are drawn only while the button is not pressed.
 * Hovering swaps in the style's hover colours, and pressing an enabled button shifts the picture
 * and text down and to the right. A disabled button gets a greyed picture and an engraved caption
 * in palette colours. The cargo overload first resolves the style by name.
 */
#include "common/paint/button_painter.h"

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

void fillGradient(QPainter& p, const QRect& area, QPointF start, QPointF stop, const QColor& from,
                  const QColor& to) {
  if (area.isEmpty()) return;
  QLinearGradient g(start, stop);
  g.setColorAt(0, from);
  g.setColorAt(1, to);
  p.fillRect(area, g);
}

// Kind 1 is a vertical gradient. Kind 2 is two vertical halves mirrored (from to to, then to to
// from). Kind 3 is horizontal, and kind 4 is two mirrored horizontal halves. Any other kind is a
// flat fill with the background when one is given, and is left unpainted otherwise.
void fill(QPainter& p, const QRect& r, int kind, const QColor& from, const QColor& to,
          const std::optional<QColor>& background) {
  const int x = r.x(), y = r.y(), w = r.width(), h = r.height();
  // For odd sizes the second half gets the extra pixel; h=21 gives 10 rows on top and 11 below.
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
      if (background) p.fillRect(r, *background);
      break;
  }
}

void border(QPainter& p, const QRect& r, int kind, const QColor& colour) {
  // Kind 1 draws a square outline and kind 2 a rounded one with radius 4; any other kind draws no
  // border.
  if (kind != 1 && kind != 2) return;
  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);
  // A zero-width cosmetic pen with antialiasing off gives crisp one-pixel lines.
  p.setPen(QPen(colour, 0));
  p.setBrush(Qt::NoBrush);
  // Columns -1 and W, rows -1 and H of the button.
  const QRect outline(r.x() - 1, r.y() - 1, r.width() + 1, r.height() + 1);
  if (kind == 1) p.drawRect(outline);
  else p.drawRoundedRect(outline, 4, 4);
  p.restore();
}

// The picture without the colour of its top-left pixel, greyed on request.
QImage preparePicture(const QImage& picture, bool greyed) {
  QImage img = picture.convertToFormat(QImage::Format_ARGB32);
  // Every pixel equal to the top-left one becomes fully transparent, so that pixel's colour works
  // as the transparency key. Greying maps grey value g to 128+g/2 and keeps alpha; for example,
  // 200 becomes 228.
  const QRgb key = img.pixel(0, 0);
  for (int y = 0; y < img.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < img.width(); ++x) {
      if (line[x] == key) {
        line[x] = qRgba(0, 0, 0, 0);
      } else if (greyed) {
        const int g = 128 + qGray(line[x]) / 2;
        line[x] = qRgba(g, g, g, qAlpha(line[x]));
      }
    }
  }
  return img;
}

// Rounds halves upward: 2.5 gives 3 and -2.5 gives -2.
int nearest(double v) { return static_cast<int>(std::floor(v + 0.5)); }

}  // namespace

void paintButton(QPainter& p, const QRect& rect, const ButtonStyle& style,
                 const ButtonPaintState& state, const QString& captionIn, const QImage& picture) {
  p.save();
  QString caption = captionIn;
  // Lines are counted by CRLF pairs before they become Qt newlines, so "A\r\nB" counts as 2 lines.
  const int lines = static_cast<int>(caption.count(QStringLiteral("\r\n"))) + 1;
  caption.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  const QFontMetrics fm(p.font());
  const int textHeight = fm.height(), descent = fm.descent();

  const bool hovered = state.hovered;
  if (!state.pressed) {
    fill(p, rect, style.fill, toQColor(hovered ? style.hoverFrom : style.fillFrom),
         toQColor(hovered ? style.hoverTo : style.fillTo), state.background);
    border(p, rect, style.border,
           toQColor(hovered ? style.hoverBorderColour : style.borderColour));
  }
  const QColor textColour = toQColor(hovered ? style.hoverText : style.text);

  const int W = rect.width(), H = rect.height();
  const bool hasPicture = !picture.isNull();
  const int pw = hasPicture ? picture.width() : 0, ph = hasPicture ? picture.height() : 0;
  int px = 0, py = 0, textLeft = 2;
  if (hasPicture) {
    // Centres the picture vertically; for example, H=24 and ph=16 give py=4.
    py = nearest(H / 2.0 - ph / 2.0);
    if (!caption.isEmpty()) {
      double x = 5;
      // With a caption the picture sits near the left at x=5. On buttons wider than 109 with more
      // than 16 pixels of spare height it moves right by half its width, less 8 when wider than
      // 24. For example, pw=32 gives 5+16-8=13.
      if (W > 109 && H - ph > 16) x += pw / 2.0 - (pw > 24 ? 8 : 0);
      px = static_cast<int>(x);
      textLeft = 0;
    } else {
      px = nearest(W / 2.0 - pw / 2.0);
    }
  }
  // Centres the caption block vertically, one pixel higher, and never above row 1. For example,
  // H=24 with one 16-pixel line gives 12-8-1=3.
  const int ty = std::max(static_cast<int>(H / 2.0 - lines * textHeight / 2.0 - 1), 1);
  QRect textRect(QPoint(rect.x() + textLeft, rect.y() + ty),
                 QPoint(rect.x() + W - 2 - 1, rect.y() + ty + lines * (textHeight + descent) - 1));
  QPoint picturePlace(rect.x() + px, rect.y() + py);
  // A pressed but disabled button keeps its picture and text in place.
  if (state.pressed && !state.disabled) {
    picturePlace += QPoint(1, 1);
    textRect.setLeft(textRect.left() + 2);
    textRect.setTop(textRect.top() + 1);
  }

  if (hasPicture) p.drawImage(picturePlace, preparePicture(picture, state.disabled));
  const int flags = Qt::AlignHCenter | Qt::AlignTop;
  if (state.disabled) {
    const QPalette pal = QGuiApplication::palette();
    p.setPen(pal.color(QPalette::Light));
    // The disabled caption is a light copy one pixel down and to the right, under a dark copy,
    // which gives an engraved look.
    p.drawText(textRect.translated(1, 1), flags, caption);
    p.setPen(pal.color(QPalette::Dark));
    p.drawText(textRect, flags, caption);
  } else {
    p.setPen(textColour);
    p.drawText(textRect, flags, caption);
  }
  p.restore();
}

void paintButton(QPainter& painter, const QRect& rect, std::string_view cargo,
                 const ButtonPaintState& state, const QString& caption, const QImage& picture,
                 const ButtonStyleLookup& lookup) {
  // An empty lookup falls back to findButtonStyle.
  const ButtonStyle& style = lookup ? lookup(cargo) : findButtonStyle(cargo);
  paintButton(painter, rect, style, state, caption, picture);
}

}  // namespace velmora::common
