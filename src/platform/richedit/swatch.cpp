/*
 * Paints a colour swatch: a white fill, a black frame one pixel in and the colour two pixels in,
 * with mark 1 adding a tick drawn as three stacked line pairs.
 */
#include <QPainter>

#include "platform/richedit/operations.h"

namespace velmora::richedit {

QImage createColorBmp(int width, int height, std::uint32_t color, int mark) {
  // Only both zero fall back to 16; a single zero or a negative size returns a null image.
  if (width == 0 && height == 0) width = height = 16;
  if (width <= 0 || height <= 0) return {};
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.fillRect(QRect(1, 1, width - 2, height - 2), Qt::black);
  // The low byte is red, the next green, the third blue.
  p.fillRect(QRect(2, 2, width - 4, height - 4), QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF));
  if (mark == 1) {
    p.setPen(QPen(Qt::black, 1));
    for (int j = 0; j < 3; ++j) {
      p.drawLine(width - 6, 3 + j, width - 10, height - 6 + j);
      p.drawLine(width - 10, height - 6 + j, width - 13, height - 9 + j);
    }
  }
  return image;
}

}  // namespace velmora::richedit
