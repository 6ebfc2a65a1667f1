/*
 * Converts the colours, fonts and cursors described in types.h into the toolkit's own values, and
 * converts a toolkit colour back.
 */
#include "platform/fonts/symbol_fonts.h"
#include "platform/gui/impl.h"
#include "platform/gui/qtext.h"

namespace velmora::gui {

QColor qcolor(Color c) { return QColor(c.r, c.g, c.b); }
QString cssColor(Color c) { return QStringLiteral("rgb(%1,%2,%3)").arg(c.r).arg(c.g).arg(c.b); }
Color fromQColor(const QColor& c) { return {c.red(), c.green(), c.blue()}; }

// Starts from `base`, so an empty name or a size of 0 keeps the base's family or size, while bold,
// italic and underline are always set from `f`.
QFont qfont(const Font& f, const QFont& base) {
  QFont q = base;
  if (!f.name.empty()) {
    fonts::installSymbolFacesFor(qs(f.name));
    q.setFamily(qs(f.name));
  }
  if (f.size > 0) q.setPointSizeF(f.size);
  q.setBold(f.bold);
  q.setItalic(f.italic);
  q.setUnderline(f.underline);
  return q;
}

Qt::CursorShape qcursor(Cursor c) {
  switch (c) {
    case Cursor::Hand: return Qt::PointingHandCursor;
    case Cursor::Cross: return Qt::CrossCursor;
    case Cursor::Wait: return Qt::WaitCursor;
    case Cursor::IBeam: return Qt::IBeamCursor;
    // Arrow, and any value not listed above, gives the arrow cursor.
    default: return Qt::ArrowCursor;
  }
}

}  // namespace velmora::gui
