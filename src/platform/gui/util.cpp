#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPixmapCache>

#include "platform/fonts/symbol_fonts.h"
#include "platform/gui/impl.h"
#include "platform/gui/qtext.h"

namespace velmora::gui {

QColor qcolor(Color c) { return QColor(c.r, c.g, c.b); }
QString cssColor(Color c) { return QStringLiteral("rgb(%1,%2,%3)").arg(c.r).arg(c.g).arg(c.b); }
Color fromQColor(const QColor& c) { return {c.red(), c.green(), c.blue()}; }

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

namespace {

// Reads a picture file as its ending names it, and by its content only when
// that fails: asking every image plugin whether it reads the file would load
// all of them, and the libraries they need, with the first window's pictures.
bool readPicture(const QString& path, QPixmap& px) {
  QImageReader byEnding(path, QFileInfo(path).suffix().toLower().toLatin1());
  byEnding.setAutoDetectImageFormat(false);
  const QImage image = byEnding.read();
  if (image.isNull()) return px.load(path);
  px = QPixmap::fromImage(image);
  return true;
}

}  // namespace

// A picture by file path, by resource path (":/…"), or by resource name
// looked up under ":/pictures/" with the usual endings.
QPixmap loadPicture(const std::string& name) {
  if (name.empty()) return {};
  QString n = qs(name);
  QPixmap px;
  if (QPixmapCache::find(n, &px)) return px;
  QStringList tries{n};
  for (const char* ext : {"", ".png", ".bmp", ".gif", ".ico", ".jpg"}) tries << ":/pictures/" + n + ext;
  for (const QString& t : tries) {
    if (QFile::exists(t) && readPicture(t, px)) {
      QPixmapCache::insert(n, px);
      return px;
    }
  }
  return {};
}

Qt::CursorShape qcursor(Cursor c) {
  switch (c) {
    case Cursor::Hand: return Qt::PointingHandCursor;
    case Cursor::Cross: return Qt::CrossCursor;
    case Cursor::Wait: return Qt::WaitCursor;
    case Cursor::IBeam: return Qt::IBeamCursor;
    default: return Qt::ArrowCursor;
  }
}

}  // namespace velmora::gui
