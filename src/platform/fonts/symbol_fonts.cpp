#include "platform/fonts/symbol_fonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>

// Resource registration lives in the global namespace.
static void registerFontResources() { Q_INIT_RESOURCE(fonts); }

namespace velmora::fonts {

const std::vector<Face>& symbolFaces() {
  static const std::vector<Face> faces = [] {
    registerFontResources();
    std::vector<Face> out;
    for (const auto& [family, file] : {std::pair{"Symbol", ":/fonts/symbol.ttf"},
                                        std::pair{"Wingdings", ":/fonts/wingdings.ttf"}}) {
      QFile f(QString::fromLatin1(file));
      if (f.open(QIODevice::ReadOnly)) out.push_back({QString::fromLatin1(family), f.readAll()});
    }
    return out;
  }();
  return faces;
}

void installSymbolFaces() {
  static bool done = false;
  // Without the application object the font lookup takes no faces; a later
  // call, once it exists, installs them.
  if (done || !qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
  done = true;
  for (const Face& face : symbolFaces()) QFontDatabase::addApplicationFontFromData(face.data);
}

void installSymbolFacesFor(const QString& family) {
  const QString name = family.trimmed();
  if (name.compare(QLatin1String("Symbol"), Qt::CaseInsensitive) == 0 ||
      name.compare(QLatin1String("Wingdings"), Qt::CaseInsensitive) == 0)
    installSymbolFaces();
}

}  // namespace velmora::fonts
