#include "platform/gui/toolkit_folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

// Resource registration lives in the global namespace.
static void registerToolkitSettings() { Q_INIT_RESOURCE(toolkit); }

namespace velmora::gui {

namespace {

// The running program's folder as the toolkit spells it (canonical), known
// before the application object is.
QString programFolder() {
  const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
  return exe.isEmpty() ? QString() : QDir(QFileInfo(exe).path()).canonicalPath();
}

// Whether the user's own QT_PLUGIN_PATH names `folder`: his choice, which
// is kept.
bool userNames(const QString& folder) {
  for (const QString& entry : qEnvironmentVariable("QT_PLUGIN_PATH").split(QDir::listSeparator(), Qt::SkipEmptyParts))
    if (QDir(entry).canonicalPath() == folder) return true;
  return false;
}

}  // namespace

void keepToolkitOutOfProgramFolder() {
  registerToolkitSettings();
  const QString folder = programFolder();
  if (folder.isEmpty() || userNames(folder)) return;
  const QByteArray users = qgetenv("QT_PLUGIN_PATH");
  // The toolkit adds the program's folder to its plugin folders while the
  // application object is made, and then takes out again what was taken out
  // of the list it had before. So the folder is put in that earlier list
  // (made from QT_PLUGIN_PATH and the system's plugin folder, for a moment
  // naming the folder too) and taken out of it; the user's QT_PLUGIN_PATH
  // is then as it was.
  const bool set = qEnvironmentVariableIsSet("QT_PLUGIN_PATH");
  QByteArray withFolder = users;
  if (!withFolder.isEmpty()) withFolder += QDir::listSeparator().toLatin1();
  withFolder += QFile::encodeName(folder);
  qputenv("QT_PLUGIN_PATH", withFolder);
  (void)QCoreApplication::libraryPaths();
  if (set)
    qputenv("QT_PLUGIN_PATH", users);
  else
    qunsetenv("QT_PLUGIN_PATH");
  QCoreApplication::removeLibraryPath(folder);
}

void keepPluginsOutOfProgramFolder() {
  // The toolkit keeps the folder as its canonical path; removeLibraryPath
  // compares canonical paths.
  const QString folder = QDir(QCoreApplication::applicationDirPath()).canonicalPath();
  if (!folder.isEmpty() && !userNames(folder)) QCoreApplication::removeLibraryPath(folder);
}

}  // namespace velmora::gui
