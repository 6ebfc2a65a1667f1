// The floor of edition 5.1's start-up benchmark: a bare Qt program showing
// one window of the launcher's size (edition 5.1's launcher has no page
// view). Writes "shown" when the window paints its first frame.
#include <QApplication>
#include <QScreen>
#include <QWidget>

#include "first_frame_report.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.resize(530, 280);
  FirstFrameReport report;
  window.installEventFilter(&report);
  QRect s = QGuiApplication::primaryScreen()->geometry();
  window.move((s.width() - 530) / 2, (s.height() - 280) / 2);
  window.show();
  return app.exec();
}
