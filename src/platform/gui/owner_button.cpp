/*
 * Draws owner-drawn buttons by handing every paint to one painter function for the whole process,
 * a plain one until setButtonPainter installs another. OwnerButtonWidget tracks hover, presses
 * itself on Enter, and at each paint fills a ButtonPaint from its control's description and its
 * own state, then wraps the QPainter in a Canvas. The widget shifts the painter by one pixel and
 * reports a size two pixels smaller, so the canvas keeps one pixel of margin on every side.
 * Canvas's picture calls go back to the widget's own picture store.
 */
#include "platform/gui/owner_button.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include "platform/gui/impl.h"
#include "platform/gui/paint.h"
#include "platform/gui/qtext.h"
#include "platform/text/strings.h"

namespace velmora::gui {
namespace {

// Until the program installs its painter: a plain face, outline and caption.
void plainPainter(Canvas& c, const ButtonPaint& b) {
  c.fill(0, 0, b.width, b.height, b.back.value_or(c.systemColor(SystemColor::ButtonFace)));
  c.outline(-1, -1, b.width + 2, b.height + 2, c.systemColor(SystemColor::Shadow));
  // Gives max(1, token count) lines: a count of 3 gives 3 lines, and a count of 0 or 1 gives 1.
  int lines = 1 + int(text::tokenCount(b.caption, "\r\n") > 1 ? text::tokenCount(b.caption, "\r\n") - 1 : 0);
  int h = lines * (c.textHeight() + c.textDescent());
  int off = b.pressed ? 1 : 0;
  // Centred vertically but never above y = 1: with height 30 and two lines of 16 pixels, (30 - 32)
  // / 2 is -1, so the text starts at 1. A pressed button shifts it one pixel right and one down.
  c.text(off, std::max(1, (b.height - h) / 2) + off, b.width, h, b.caption,
         b.enabled ? c.systemColor(SystemColor::Text) : c.systemColor(SystemColor::Shadow));
}

// The program's button painter, installed once at start-up before any
// window exists (the frame's hook), so no loop runs while it changes.
ButtonPainter& painter() {
  static ButtonPainter p = plainPainter;
  return p;
}

}  // namespace

// An empty function puts the plain painter back.
void setButtonPainter(ButtonPainter p) { painter() = p ? std::move(p) : ButtonPainter(plainPainter); }

OwnerButtonWidget::OwnerButtonWidget(ControlImpl* c, QWidget* parent) : QAbstractButton(parent), c_(c) {
  setAttribute(Qt::WA_Hover);
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
}

// Enter on a focused button presses it, as space does.
void OwnerButtonWidget::keyPressEvent(QKeyEvent* e) {
  if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && e->modifiers() == Qt::NoModifier) {
    click();
    return;
  }
  QAbstractButton::keyPressEvent(e);
}

bool OwnerButtonWidget::hitButton(const QPoint& pos) const {
  // Clicks in the outer one-pixel ring, where outlines are drawn, do not count as hits.
  return rect().adjusted(1, 1, -1, -1).contains(pos);
}

void OwnerButtonWidget::enterEvent(QEnterEvent* e) {
  hovered_ = true;
  update();
  QAbstractButton::enterEvent(e);
}

void OwnerButtonWidget::leaveEvent(QEvent* e) {
  hovered_ = false;
  update();
  QAbstractButton::leaveEvent(e);
}

const QPixmap& OwnerButtonWidget::picture(const std::string& name) {
  if (const auto it = pictures_.find(name); it != pictures_.end()) return it->second;
  static const QPixmap none;
  const QPixmap found = loadPicture(name);
  // A failed lookup is not stored, so the next paint tries again; the static null pixmap lets the
  // returned reference outlive the call.
  if (found.isNull()) return none;  // asked for again at the next paint
  return pictures_.emplace(name, found).first->second;
}

void OwnerButtonWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // Together with the two pixels taken off the width and height below, this puts the canvas's
  // (0,0) one pixel in from the widget's corner.
  p.translate(1, 1);
  ButtonPaint b;
  b.window = c_->win->desc.name;
  b.control = c_->desc.name;
  b.caption = c_->desc.caption;
  // A caption that its shrunk font cannot fit is cut at its end.
  if (c_->desc.shrinkToFit)
    b.caption = cp(fontMetrics().elidedText(qs(b.caption), Qt::ElideRight, width() - 2));
  b.cargo = c_->desc.cargo;
  b.picture = c_->desc.picture;
  b.width = width() - 2;
  b.height = height() - 2;
  b.hovered = hovered_;
  b.pressed = isDown();
  b.focused = hasFocus();
  b.enabled = isEnabled();
  b.back = c_->desc.back;
  b.fore = c_->desc.fore;
  b.font = c_->desc.font;
  b.picturePlace = c_->desc.picturePlace;
  b.opaquePicture = c_->desc.opaquePicture;
  Canvas canvas(p, *this, b.font);
  painter()(canvas, b);
}

// ---- Canvas ----

Canvas::Canvas(QPainter& p, OwnerButtonWidget& button, const Font&) : p_(p), w_(button) { p_.setFont(button.font()); }

void Canvas::fill(int x, int y, int width, int height, Color c) { p_.fillRect(x, y, width, height, qcolor(c)); }

void Canvas::gradient(int x, int y, int width, int height, Color from, Color to, bool horizontal) {
  QLinearGradient g(QPointF(x, y), horizontal ? QPointF(x + width, y) : QPointF(x, y + height));
  g.setColorAt(0, qcolor(from));
  g.setColorAt(1, qcolor(to));
  p_.fillRect(x, y, width, height, g);
}

void Canvas::outline(int x, int y, int width, int height, Color c, int radius) {
  p_.save();
  p_.setPen(QPen(qcolor(c), 1));
  p_.setBrush(Qt::NoBrush);
  if (radius > 0) {
    p_.setRenderHint(QPainter::Antialiasing, true);
    p_.drawRoundedRect(QRectF(x + 0.5, y + 0.5, width - 1, height - 1), radius / 2.0, radius / 2.0);
  } else {
    // With a 1-pixel pen, a rectangle one pixel smaller is drawn over exactly width x height
    // pixels.
    p_.drawRect(x, y, width - 1, height - 1);
  }
  p_.restore();
}

int Canvas::textHeight() const { return p_.fontMetrics().height(); }
int Canvas::textDescent() const { return p_.fontMetrics().descent(); }

void Canvas::text(int x, int y, int width, int height, std::string_view cp1251, Color c) {
  p_.save();
  p_.setPen(qcolor(c));
  QString t = qs(text::replaceAll(cp1251, "\r\n", "\n"));
  p_.drawText(QRect(x, y, width, height), Qt::AlignHCenter | Qt::AlignTop, t);
  p_.restore();
}

std::pair<int, int> Canvas::pictureSize(const std::string& picture) const {
  if (picture.empty()) return {0, 0};
  const QPixmap& px = w_.picture(picture);
  return {px.width(), px.height()};
}

void Canvas::picture(const std::string& picture, int x, int y, bool greyed) {
  const QPixmap& px = w_.picture(picture);
  if (px.isNull()) return;
  QImage img = px.toImage().convertToFormat(QImage::Format_ARGB32);
  // The top-left pixel's colour is the transparency key: every pixel with the same RGB, whatever
  // its alpha, becomes fully transparent.
  QRgb key = img.pixel(0, 0);
  for (int row = 0; row < img.height(); ++row) {
    auto* line = reinterpret_cast<QRgb*>(img.scanLine(row));
    for (int col = 0; col < img.width(); ++col) {
      if ((line[col] & 0xFFFFFF) == (key & 0xFFFFFF)) line[col] = 0;
      else if (greyed) {
        int g = qGray(line[col]);
        // Greys are lifted into 128..255, so black becomes 128 and white stays 255.
        g = 128 + g / 2;
        line[col] = qRgba(g, g, g, qAlpha(line[col]));
      }
    }
  }
  p_.drawImage(x, y, img);
}

QImage Canvas::image(const std::string& picture) const {
  return picture.empty() ? QImage() : w_.picture(picture).toImage();
}

Color Canvas::systemColor(SystemColor c) const {
  const QPalette& p = w_.palette();
  switch (c) {
    case SystemColor::Highlight: return fromQColor(p.color(QPalette::Light));
    case SystemColor::Shadow: return fromQColor(p.color(QPalette::Dark));
    case SystemColor::ButtonFace: return fromQColor(p.color(QPalette::Button));
    case SystemColor::Text: return fromQColor(p.color(QPalette::ButtonText));
  }
  // Reached only for a value outside the enumeration.
  return {};
}

}  // namespace velmora::gui
