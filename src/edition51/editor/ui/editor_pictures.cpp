/*
 * Draws the editor's tool-button and arrow pictures with Qt and keeps each one under its name
 * through gui::keepPicture, for example "NEW32" or "RIGHT1". Every tool picture is the same sheet
 * of paper with its own coloured glyph, and the two arrows differ only in their fill colour.
 */
#include "edition51/editor/ui/editor_pictures.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "platform/gui/pictures.h"

namespace velmora::edition51::editor {

namespace {

// Side of the square tool pictures in pixels; the sheet path's coordinates fit inside it.
constexpr int kTool = 32;

struct ToolPicture {
  const char* name;
  QString glyph;
  QColor colour;
};

// A sheet of paper with a folded corner and a glyph on it.
QPixmap toolPicture(const ToolPicture& t) {
  // Filled transparent first, so only the sheet and the glyph cover the button's background.
  QPixmap px(kTool, kTool);
  px.fill(Qt::transparent);
  QPainter p(&px);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath sheet;
  sheet.moveTo(6, 2);
  sheet.lineTo(20, 2);
  sheet.lineTo(26, 8);
  sheet.lineTo(26, 30);
  sheet.lineTo(6, 30);
  sheet.closeSubpath();
  p.setPen(QPen(QColor(90, 90, 90), 1));
  p.setBrush(Qt::white);
  p.drawPath(sheet);
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setPixelSize(17);
  f.setBold(true);
  p.setFont(f);
  p.setPen(t.colour);
  // The text box is inset 2 pixels at the sides and starts 6 pixels down, so the glyph is centred
  // on the sheet below its folded corner.
  p.drawText(QRect(2, 6, kTool - 4, kTool - 6), Qt::AlignCenter, t.glyph);
  return px;
}

// A block arrow pointing right on a 24 by 32 pixmap: a shaft from x 3 to 12 between y 10 and 22,
// and a head from x 12 to its tip at (22, 16).
QPixmap arrow(QColor colour) {
  QPixmap px(24, 32);
  px.fill(Qt::transparent);
  QPainter p(&px);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath a;
  a.moveTo(3, 10);
  a.lineTo(12, 10);
  a.lineTo(12, 3);
  a.lineTo(22, 16);
  a.lineTo(12, 29);
  a.lineTo(12, 22);
  a.lineTo(3, 22);
  a.closeSubpath();
  p.setPen(QPen(QColor(40, 40, 40), 1));
  p.setBrush(colour);
  p.drawPath(a);
  return px;
}

}  // namespace

void registerClassicEditorPictures() {
  const ToolPicture tools[] = {
      {"NEW32", QStringLiteral("+"), QColor(0, 120, 0)},
      {"OPEN32", QStringLiteral("\u270E"), QColor(0, 70, 160)},
      {"DEL32", QStringLiteral("\u2715"), QColor(190, 0, 0)},
      {"COPY32", QStringLiteral("\u2261"), QColor(0, 70, 160)},
      {"MERGE32", QStringLiteral("\u21C4"), QColor(120, 60, 0)},
      {"CONVERT32", QStringLiteral("\u21BB"), QColor(100, 0, 130)},
      {"CREATE32", QStringLiteral("\u2699"), QColor(40, 40, 40)},
      {"HELP", QStringLiteral("?"), QColor(0, 90, 170)},
  };
  // Each row of the table is drawn and kept under its name, so one more tool picture needs only
  // one more row.
  for (const ToolPicture& t : tools) gui::keepPicture(t.name, toolPicture(t));
  gui::keepPicture("RIGHT1", arrow(QColor(70, 130, 200)));
  gui::keepPicture("RIGHT2", arrow(QColor(240, 160, 40)));
}

}  // namespace velmora::edition51::editor
