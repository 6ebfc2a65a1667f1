#include "platform/gui/pictures.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QPixmap>
#include <QPixmapCache>

#include "platform/gui/impl.h"
#include "platform/gui/qtext.h"

namespace velmora::gui {

namespace {

// The drawn pictures. They are never put in the toolkit's pixmap cache,
// which lets the least used entries go whenever it fills (the toolkit's own
// drawing and the pictures read from files share it).
QHash<QString, QPixmap>& kept() {
  static QHash<QString, QPixmap> pictures;
  return pictures;
}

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

void keepPicture(std::string_view name, const QPixmap& picture) {
  const QString n = qs(name);
  if (!kept().contains(n)) kept().insert(n, picture);
}

// A kept picture, a picture by file path, by resource path (":/…"), or by
// resource name looked up under ":/pictures/" with the usual endings. What
// is read is cached, and read again when the cache has let it go.
QPixmap loadPicture(const std::string& name) {
  if (name.empty()) return {};
  const QString n = qs(name);
  if (const auto it = kept().constFind(n); it != kept().cend()) return *it;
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

}  // namespace velmora::gui
