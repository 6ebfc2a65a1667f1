/*
 * Draws the question editor's tool-bar pictures with QPainter on transparent squares of
 * kToolPictureSide pixels and stores each under a name through gui::keepPicture. Each picture
 * function hands a drawing lambda to `picture`, which prepares the pixmap and turns on
 * antialiasing. `sheet` is shared by the copy and paste pictures. Undo and redo are one arrow,
 * drawn plain or mirrored.
 */
#include "edition51/question_editor/tool_pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTransform>

#include "platform/gui/pictures.h"

namespace velmora::edition51::question_editor {

namespace {

constexpr int kSide = kToolPictureSide;
const QColor kOutline(50, 50, 60);
const QColor kBlue(40, 90, 170);
const QColor kPaper(255, 255, 255);

// A picture drawn on a transparent square by `draw`.
template <typename Draw>
QPixmap picture(Draw draw) {
  QPixmap px(kSide, kSide);
  px.fill(Qt::transparent);
  QPainter p(&px);
  p.setRenderHint(QPainter::Antialiasing);
  draw(p);
  return px;
}

// A sheet of paper with a folded corner and a few text lines.
void sheet(QPainter& p, QRectF r) {
  // The folded corner is a third of the width: a sheet 11 wide folds about 3.67 pixels down and
  // across.
  QPainterPath s;
  const qreal fold = r.width() / 3;
  s.moveTo(r.left(), r.top());
  s.lineTo(r.right() - fold, r.top());
  s.lineTo(r.right(), r.top() + fold);
  s.lineTo(r.right(), r.bottom());
  s.lineTo(r.left(), r.bottom());
  s.closeSubpath();
  p.setPen(QPen(kOutline, 1));
  p.setBrush(kPaper);
  p.drawPath(s);
  p.setPen(QPen(QColor(130, 150, 190), 1));
  // Lines start two pixels below the fold and run every 3 pixels. For QRectF(2.5, 2.5, 11, 13)
  // they fall at about y 8.17 and 11.17; 14.17 is not below the limit of 14.0 (bottom 15.5 less
  // 1.5).
  for (qreal y = r.top() + fold + 2; y < r.bottom() - 1.5; y += 3) p.drawLine(QPointF(r.left() + 2, y), QPointF(r.right() - 2, y));
}

QPixmap save() {
  return picture([](QPainter& p) {
    p.setPen(QPen(kOutline, 1));
    p.setBrush(kBlue);
    // The half-pixel offsets put 1-pixel outlines on pixel centres, so they are drawn sharp and
    // not smeared over two pixels.
    p.drawRoundedRect(QRectF(2.5, 2.5, 17, 17), 2, 2);
    p.setBrush(kPaper);
    p.drawRect(QRectF(5.5, 3.5, 11, 7));  // the label
    p.setBrush(QColor(200, 205, 215));
    p.drawRect(QRectF(6.5, 13.5, 9, 6));  // the shutter
    p.setBrush(kOutline);
    p.drawRect(QRectF(12.5, 14.5, 2, 4));
  });
}

QPixmap copy() {
  return picture([](QPainter& p) {
    sheet(p, QRectF(2.5, 2.5, 11, 13));
    // The second sheet is drawn after the first, so it covers the first one's lower right part.
    sheet(p, QRectF(8.5, 7.5, 11, 13));
  });
}

QPixmap paste() {
  return picture([](QPainter& p) {
    p.setPen(QPen(kOutline, 1));
    p.setBrush(QColor(180, 130, 70));
    p.drawRoundedRect(QRectF(2.5, 3.5, 14, 17), 2, 2);  // the board
    p.setBrush(QColor(190, 190, 200));
    p.drawRect(QRectF(6.5, 1.5, 6, 4));  // the clip
    // The sheet is drawn last so it lies over the board.
    sheet(p, QRectF(9.5, 8.5, 10, 12));
  });
}

QPixmap cut() {
  return picture([](QPainter& p) {
    p.setPen(QPen(kOutline, 1.6));
    p.drawLine(QPointF(6, 2), QPointF(14, 14));  // the blades cross
    p.drawLine(QPointF(16, 2), QPointF(8, 14));
    p.setPen(QPen(QColor(190, 30, 30), 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(3, 13, 6, 6));  // the handles
    p.drawEllipse(QRectF(13, 13, 6, 6));
  });
}

QPixmap clear() {
  return picture([](QPainter& p) {
    p.setPen(QPen(QColor(200, 30, 30), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(5, 5), QPointF(17, 17));
    p.drawLine(QPointF(17, 5), QPointF(5, 17));
  });
}

// A curved arrow turning to the left; `mirrored` turns it to the right.
QPixmap turn(bool mirrored) {
  return picture([mirrored](QPainter& p) {
    // QTransform(-1, 0, 0, 1, kSide, 0) maps x to kSide - x: with a side of 22, the arrowhead's
    // tip at x 2 lands at x 20.
    if (mirrored) p.setTransform(QTransform(-1, 0, 0, 1, kSide, 0));
    QPainterPath arc;
    arc.moveTo(7, 9);
    arc.cubicTo(12, 5, 20, 7, 18, 14);
    arc.cubicTo(17, 18, 13, 19, 10, 18);
    p.setPen(QPen(kBlue, 2.4, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(arc);
    QPainterPath head;
    head.moveTo(2, 10);
    head.lineTo(10, 4);
    head.lineTo(10, 14);
    head.closeSubpath();
    // The head is filled with no pen after the arc, so it covers the arc's starting end.
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    p.drawPath(head);
  });
}

QPixmap find() {
  return picture([](QPainter& p) {
    p.setPen(QPen(QColor(110, 70, 30), 3.5, Qt::SolidLine, Qt::RoundCap));
    // The handle is drawn before the glass, so the glass hides its inner end.
    p.drawLine(QPointF(13.5, 13.5), QPointF(19.5, 19.5));  // the handle
    p.setPen(QPen(kOutline, 2));
    p.setBrush(QColor(200, 225, 250));
    p.drawEllipse(QRectF(2, 2, 13, 13));  // the glass
  });
}

QPixmap exit() {
  return picture([](QPainter& p) {
    p.setPen(QPen(kOutline, 1));
    p.setBrush(QColor(150, 100, 55));
    p.drawRect(QRectF(3.5, 2.5, 10, 17));  // the door
    p.setBrush(QColor(240, 200, 60));
    p.drawEllipse(QRectF(10, 10, 2, 2));  // its knob
    QPainterPath arrow;
    arrow.moveTo(11, 9.5);
    arrow.lineTo(16, 9.5);
    arrow.lineTo(16, 6);
    arrow.lineTo(21, 11);
    arrow.lineTo(16, 16);
    arrow.lineTo(16, 12.5);
    arrow.lineTo(11, 12.5);
    arrow.closeSubpath();
    p.setBrush(QColor(30, 150, 50));
    p.drawPath(arrow);
  });
}

}  // namespace

void registerToolPictures() {
  gui::keepPicture("SAVE", save());
  gui::keepPicture("COPY", copy());
  gui::keepPicture("PASTLE", paste());
  gui::keepPicture("CUT", cut());
  gui::keepPicture("CLEAR", clear());
  gui::keepPicture("UNDO", turn(false));
  gui::keepPicture("REDO", turn(true));
  gui::keepPicture("FIND", find());
  gui::keepPicture("EXIT", exit());
}

}  // namespace velmora::edition51::question_editor
