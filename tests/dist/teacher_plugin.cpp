// A plugin of the toolkit's that a station's user could put beside the
// programs, in one of three kinds (TEACHER_KIND: 1 a platform, 2 a platform
// theme, 3 an image format) under the names the system's own plugins have.
// Loaded, before the toolkit asks it anything, it leaves a mark: a file
// named for the user and the process that loaded it, in the folder
// VELMORA_TEACHER_MARKS names. A test then sees whether a program ran it.
#include <fcntl.h>
#include <unistd.h>

#include <QObject>
#include <QtPlugin>
#include <cstdlib>
#include <string>

__attribute__((constructor)) static void leaveMark() {
  const char* folder = std::getenv("VELMORA_TEACHER_MARKS");
  if (!folder) return;
  const std::string mark = std::string(folder) + "/" + std::to_string(::getuid()) + "-" + std::to_string(::getpid());
  const int fd = ::open(mark.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd >= 0) ::close(fd);
}

class TeacherPlugin : public QObject {
  Q_OBJECT
#if TEACHER_KIND == 1
  Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QPA.QPlatformIntegrationFactoryInterface.5.3" FILE "teacher_platform.json")
#elif TEACHER_KIND == 2
  Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QPA.QPlatformThemeFactoryInterface.5.1" FILE "teacher_theme.json")
#else
  Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QImageIOHandlerFactoryInterface" FILE "teacher_image.json")
#endif
};

#include "teacher_plugin.moc"
