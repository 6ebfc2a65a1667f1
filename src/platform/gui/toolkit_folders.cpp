#include "platform/gui/toolkit_folders.h"

#include <QCoreApplication>

// Resource registration lives in the global namespace.
static void registerToolkitSettings() { Q_INIT_RESOURCE(toolkit); }

namespace velmora::gui {

void useBuiltInToolkitSettings() { registerToolkitSettings(); }

void keepPluginsOutOfProgramFolder() {
  // The toolkit keeps the folder as its canonical path; removeLibraryPath
  // compares canonical paths.
  QCoreApplication::removeLibraryPath(QCoreApplication::applicationDirPath());
}

}  // namespace velmora::gui
