/*
 * Registers the compiled-in frame resources once and reads files from the ":/" resource tree by
 * path.
 */
#include "core/resources/resources.h"

#include <QFile>
#include <QtCore/qglobal.h>

// Resource registration lives in the global namespace.
static void registerFrameResources() { Q_INIT_RESOURCE(frame); }

namespace velmora::resources {

void init() {
  static bool done = false;
  // Repeat calls return here, so registration runs only on the first call.
  if (done) return;
  done = true;
  registerFrameResources();
}

std::optional<std::string> read(const std::string& path) {
  QFile f(QStringLiteral(":/") + QString::fromUtf8(path.data(), qsizetype(path.size())));
  // A path not among the resources fails to open and gives no value.
  if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray bytes = f.readAll();
  return std::string(bytes.constData(), size_t(bytes.size()));
}

}  // namespace velmora::resources
