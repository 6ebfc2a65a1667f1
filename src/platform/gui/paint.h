// Painting of owner-drawn buttons: the program installs one painter, which
// gets a request per paint and a canvas with the few drawing calls it needs.
// Canvas coordinates have (0,0) at the button's top-left; one pixel outside
// the button on every side can be drawn too (for outlines).
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/gui/types.h"

class QImage;
class QPainter;

namespace velmora::gui {

class OwnerButtonWidget;

struct ButtonPaint {
  std::string window, control;
  std::string caption;  // lines separated by CR LF
  std::string cargo;
  std::string picture;
  int width = 0, height = 0;
  bool hovered = false, pressed = false, focused = false, enabled = true;
  std::optional<Color> back, fore;  // the button's own face and text colours
  Font font;
  PicturePlace picturePlace = PicturePlace::Left;
  bool opaquePicture = false;
};

enum class SystemColor { Highlight, Shadow, ButtonFace, Text };

class Canvas {
 public:
  Canvas(QPainter& p, OwnerButtonWidget& button, const Font& f);
  void fill(int x, int y, int width, int height, Color c);
  // Linear gradient from `from` at the left (horizontal) or top to `to`.
  void gradient(int x, int y, int width, int height, Color from, Color to, bool horizontal);
  // A 1-pixel outline through the given rectangle's edges; radius > 0 rounds
  // the corners with an ellipse of radius x radius.
  void outline(int x, int y, int width, int height, Color c, int radius = 0);
  // Height and descent of the font's line.
  int textHeight() const;
  int textDescent() const;
  // The lines of the text (CR LF separated) centred horizontally in the box,
  // from its top.
  void text(int x, int y, int width, int height, std::string_view cp1251, Color c);
  // Pictures by name, as the button holds them once it has shown them (see
  // OwnerButtonWidget::picture). Size of a picture (0 x 0 when it cannot be
  // loaded), and drawing it with the colour of its top-left pixel left out;
  // greyed for disabled buttons.
  std::pair<int, int> pictureSize(const std::string& picture) const;
  void picture(const std::string& picture, int x, int y, bool greyed = false);
  Color systemColor(SystemColor c) const;
  // For painters that draw with the toolkit themselves: the painter (its
  // font is the button's) and a picture as an image (null when missing).
  QPainter& painter() { return p_; }
  QImage image(const std::string& picture) const;

 private:
  QPainter& p_;
  OwnerButtonWidget& w_;
};

using ButtonPainter = std::function<void(Canvas&, const ButtonPaint&)>;
// Installs the painter of every owner-drawn button (a plain default until
// then). One painter per process, set by the edition chosen at start before
// any window exists.
void setButtonPainter(ButtonPainter painter);

}  // namespace velmora::gui
