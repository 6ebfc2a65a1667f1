/*
 * Draws the pictures of the editor's tool bars and buttons with Qt painting, each into a
 * transparent 24-pixel square, and keeps each one under its name through gui::keepPicture.
 * pictures() pairs every name with a drawing function. glyph makes functions that centre one
 * styled character in the square. sheet and magnifier draw shapes that several entries reuse. The
 * pictures can be found by name only once registerEditorPictures has run, and each call draws all
 * of them again.
 */
#include "edition61/editor/ui/editor_pictures.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

#include "platform/gui/pictures.h"

namespace velmora::edition61 {

namespace {

// The side of every picture in pixels; all the coordinates below lie within 0..23 of this square.
constexpr int kSize = 24;

using Draw = std::function<void(QPainter&)>;

// A glyph centred in the square.
Draw glyph(const QString& text, QColor colour, int points, bool bold = false, bool italic = false,
           bool underline = false, bool strike = false) {
  // The arguments are captured by value, so the returned function stays usable after glyph
  // returns; the font is built again on every draw.
  return [=](QPainter& p) {
    QFont f(QStringLiteral("DejaVu Sans"));
    // The size is set in pixels, not points: 18 gives a character about 18 of the square's 24
    // pixels tall.
    f.setPixelSize(points);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    f.setStrikeOut(strike);
    p.setFont(f);
    p.setPen(colour);
    // The character is centred in the whole square, whatever its width.
    p.drawText(QRect(0, 0, kSize, kSize), Qt::AlignCenter, text);
  };
}

// A sheet of paper with a folded corner.
void sheet(QPainter& p, int x, int y, QColor fill) {
  // The outline is 14 wide and 18 tall, with the top-right corner cut by a 4-pixel diagonal. At
  // (5,3) it spans x 5..19 and y 3..21.
  QPainterPath path;
  path.moveTo(x, y);
  path.lineTo(x + 10, y);
  path.lineTo(x + 14, y + 4);
  path.lineTo(x + 14, y + 18);
  path.lineTo(x, y + 18);
  path.closeSubpath();
  p.setPen(QPen(QColor(60, 60, 60), 1));
  p.setBrush(fill);
  p.drawPath(path);
}

// A 10 by 10 lens at (x,y) with a handle running diagonally from its lower right. At (4,4) the
// handle ends at (19,19).
void magnifier(QPainter& p, int x, int y) {
  p.setPen(QPen(QColor(40, 40, 40), 2));
  p.setBrush(QColor(200, 230, 255));
  p.drawEllipse(x, y, 10, 10);
  p.drawLine(x + 9, y + 9, x + 15, y + 15);
}

struct Picture {
  const char* name;
  Draw draw;
};

// The list is built anew on every call, and its lambdas capture the colours they use by value.
std::vector<Picture> pictures() {
  const QColor ink(30, 30, 30), blue(20, 70, 160), red(190, 30, 30), green(20, 120, 40);
  return {
      {"NEW24", [](QPainter& p) { sheet(p, 5, 3, Qt::white); }},
      {"DEL24", glyph(QStringLiteral("\u2716"), red, 18)},
      {"COPY24", [](QPainter& p) { sheet(p, 3, 1, QColor(235, 235, 235)); sheet(p, 8, 5, Qt::white); }},
      {"CREATE24", glyph(QStringLiteral("\u2699"), green, 20)},
      {"HELP", glyph(QStringLiteral("?"), blue, 18, true)},
      {"SAVE",
       [](QPainter& p) {
         p.setPen(QPen(QColor(30, 30, 60), 1));
         p.setBrush(QColor(60, 90, 160));
         p.drawRect(3, 3, 17, 17);
         p.setBrush(Qt::white);
         p.drawRect(7, 3, 9, 6);
         p.setBrush(QColor(200, 200, 200));
         p.drawRect(6, 13, 11, 7);
       }},
      {"UNDO", glyph(QStringLiteral("\u21B6"), blue, 20, true)},
      {"REDO", glyph(QStringLiteral("\u21B7"), blue, 20, true)},
      {"CUT", glyph(QStringLiteral("\u2702"), ink, 18)},
      {"COPY", [](QPainter& p) { sheet(p, 3, 1, QColor(235, 235, 235)); sheet(p, 8, 5, Qt::white); }},
      {"PASTE",
       [](QPainter& p) {
         p.setPen(QPen(QColor(90, 60, 20), 1));
         p.setBrush(QColor(200, 150, 80));
         p.drawRect(4, 4, 13, 17);
         p.setBrush(QColor(120, 120, 120));
         p.drawRect(7, 2, 7, 4);
         sheet(p, 10, 9, Qt::white);
       }},
      {"BOLD", glyph(QStringLiteral("B"), ink, 17, true)},
      {"ITALIC", glyph(QStringLiteral("I"), ink, 17, true, true)},
      {"UNDER", glyph(QStringLiteral("U"), ink, 16, true, false, true)},
      {"STRIKE", glyph(QStringLiteral("S"), ink, 17, true, false, false, true)},
      {"SUB", glyph(QStringLiteral("x\u2082"), ink, 16)},
      {"SUP", glyph(QStringLiteral("x\u00B2"), ink, 16)},
      {"FCLR",
       [ink](QPainter& p) {
         // The letter is drawn first, then a red bar across y 19..22 under it.
         glyph(QStringLiteral("A"), ink, 15, true)(p);
         p.fillRect(4, 19, 16, 4, QColor(220, 30, 30));
       }},
      {"BCLR",
       [ink](QPainter& p) {
         // The yellow is filled first, so the letter is painted over it.
         p.fillRect(3, 3, 18, 18, QColor(255, 230, 60));
         glyph(QStringLiteral("A"), ink, 15, true)(p);
       }},
      {"SYMB", glyph(QStringLiteral("\u03A9"), blue, 18)},
      {"HR",
       [](QPainter& p) {
         p.setPen(QPen(QColor(60, 60, 60), 1));
         p.setBrush(QColor(150, 150, 150));
         p.drawRect(2, 10, 19, 3);
       }},
      {"IMAGE",
       [](QPainter& p) {
         p.setPen(QPen(QColor(60, 60, 60), 1));
         p.setBrush(QColor(170, 210, 250));
         p.drawRect(2, 4, 19, 15);
         QPainterPath hill;
         hill.moveTo(3, 19);
         hill.lineTo(9, 10);
         hill.lineTo(14, 16);
         hill.lineTo(17, 13);
         hill.lineTo(21, 19);
         hill.closeSubpath();
         p.setBrush(QColor(60, 140, 60));
         p.drawPath(hill);
       }},
      {"TBL",
       [](QPainter& p) {
         p.setPen(QPen(QColor(40, 60, 120), 1));
         p.setBrush(Qt::white);
         p.drawRect(2, 4, 19, 15);
         // Two horizontal and two vertical lines split the frame into 3 rows and 3 columns.
         for (int y : {9, 14}) p.drawLine(2, y, 21, y);
         for (int x : {8, 14}) p.drawLine(x, 4, x, 19);
       }},
      {"QUE",
       [blue](QPainter& p) {
         p.setPen(QPen(blue, 1));
         p.setBrush(QColor(230, 240, 255));
         p.drawRect(2, 2, 19, 19);
         glyph(QStringLiteral("?"), blue, 16, true)(p);
       }},
      {"HINT", glyph(QStringLiteral("!"), QColor(200, 120, 0), 18, true)},
      {"AUDI", glyph(QStringLiteral("\u266B"), QColor(120, 40, 140), 18)},
      {"PLAN",
       [red](QPainter& p) {
         p.setPen(QPen(QColor(60, 60, 60), 1));
         p.setBrush(QColor(240, 240, 220));
         p.drawRect(2, 3, 19, 17);
         // A thick red square on the pale sheet, drawn without fill so the sheet shows through.
         p.setPen(QPen(red, 2));
         p.setBrush(Qt::NoBrush);
         p.drawRect(11, 8, 6, 6);
       }},
      {"PROP", [](QPainter& p) { magnifier(p, 4, 4); }},
      {"FIND1",
       [](QPainter& p) {
         magnifier(p, 2, 2);
         p.setPen(QPen(QColor(20, 120, 40), 2));
         p.drawLine(15, 5, 15, 12);
       }},
      {"FIND2",
       [](QPainter& p) {
         magnifier(p, 2, 2);
         QPainterPath arrow;
         arrow.moveTo(14, 3);
         arrow.lineTo(20, 7);
         arrow.lineTo(14, 11);
         arrow.closeSubpath();
         p.setPen(Qt::NoPen);
         p.setBrush(QColor(20, 120, 40));
         p.drawPath(arrow);
       }},
      {"PLAYSND",
       [](QPainter& p) {
         QPainterPath play;
         play.moveTo(7, 5);
         play.lineTo(19, 12);
         play.lineTo(7, 19);
         play.closeSubpath();
         p.setPen(Qt::NoPen);
         p.setBrush(QColor(20, 120, 40));
         p.drawPath(play);
       }},
      {"STOPSND",
       [](QPainter& p) {
         p.setPen(Qt::NoPen);
         p.setBrush(QColor(60, 60, 60));
         p.drawRect(7, 7, 10, 10);
       }},
      {"PRINT",
       [](QPainter& p) {
         p.setPen(QPen(QColor(50, 50, 50), 1));
         p.setBrush(Qt::white);
         p.drawRect(7, 3, 10, 7);
         p.setBrush(QColor(130, 130, 140));
         p.drawRect(3, 9, 18, 8);
         p.setBrush(Qt::white);
         p.drawRect(7, 14, 10, 7);
       }},
  };
}

}  // namespace

void registerEditorPictures() {
  for (const Picture& pic : pictures()) {
    // Each picture gets a fresh pixmap. A new QPixmap's content is undefined, so it is first
    // filled with transparency.
    QPixmap px(kSize, kSize);
    px.fill(Qt::transparent);
    QPainter p(&px);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    pic.draw(p);
    // Painting is ended before the pixmap is handed on, so the pixmap kept by name is the finished
    // drawing.
    p.end();
    gui::keepPicture(pic.name, px);
  }
}

}  // namespace velmora::edition61
