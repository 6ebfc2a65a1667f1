#include "platform/gui/application.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QTranslator>

#include "platform/gui/toolkit_folders.h"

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

// A style sheet anywhere in the application (the menus' colours, a
// window's tool tips) would otherwise stop a control's font from reaching
// the parts inside it (a combo box's text, a grid's heading), which then
// draw in the application's face: once the 5.1 editor had set its menus,
// every window opened after it drew smaller. With this, each window draws
// in the fonts it gives its controls, whatever was opened before.
void keepFontsUnderStyleSheets() { QCoreApplication::setAttribute(Qt::AA_UseStyleSheetPropagationInWidgetStyles); }

// The application object, made with the toolkit's settings and plugins
// taken from the system, never from the program's folder.
QApplication* makeApplication(int& argc, char** argv) {
  keepToolkitOutOfProgramFolder();
  auto* app = new QApplication(argc, argv);
  keepPluginsOutOfProgramFolder();
  return app;
}

}  // namespace

Application::Application(int& argc, char** argv) : app_(makeApplication(argc, argv)) {
  keepFontsUnderStyleSheets();
  useRussianToolkitTexts(*app_);
}

Application::~Application() = default;

void ensureApplication() {
  keepFontsUnderStyleSheets();
  if (QApplication::instance()) return;
  static int argc = 1;
  static char name[] = "velmora";
  static char* argv[] = {name, nullptr};
  makeApplication(argc, argv);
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

int availableScreenWidth() {
  ensureApplication();
  return QGuiApplication::primaryScreen()->availableGeometry().width();
}

}  // namespace velmora::gui
