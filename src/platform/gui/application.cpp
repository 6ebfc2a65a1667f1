#include "platform/gui/application.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QTranslator>

namespace velmora::gui {

namespace {

// Loads the toolkit's Russian texts into the application; false when they
// are not installed (the toolkit's texts then stay English).
bool useRussianToolkitTexts(QApplication& app) {
  // "qt" names the toolkit's whole catalogue (its base, multimedia and other
  // parts); "qtbase" alone holds the dialogs.
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  const QLocale russian(QLocale::Russian, QLocale::Russia);
  auto* t = new QTranslator(&app);
  if (!t->load(russian, QStringLiteral("qt"), QStringLiteral("_"), folder) &&
      !t->load(russian, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
    delete t;
    return false;
  }
  QCoreApplication::installTranslator(t);
  return true;
}

}  // namespace

Application::Application(int& argc, char** argv) : app_(std::make_unique<QApplication>(argc, argv)) {
  useRussianToolkitTexts(*app_);
}

Application::~Application() = default;

void ensureApplication() {
  if (QApplication::instance()) return;
  static int argc = 1;
  static char name[] = "velmora";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
}

void processEvents() {
  if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void processEventsWithoutInput() {
  if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

int screenWidth() {
  ensureApplication();
  return QGuiApplication::primaryScreen()->geometry().width();
}

int screenHeight() {
  ensureApplication();
  return QGuiApplication::primaryScreen()->geometry().height();
}

}  // namespace velmora::gui
