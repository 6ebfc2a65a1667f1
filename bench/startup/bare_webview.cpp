// The floor of the start-up benchmark: a bare Qt program showing one window
// of the launcher's size with a page view, loading the same welcome page.
// Writes "shown" when the window paints its first frame.
#include <QApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <QWebEngineView>
#include <QWidget>

#include "first_frame_report.h"

int main(int argc, char** argv) {
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  QWidget window;
  window.resize(530, 280);
  auto* lay = new QVBoxLayout(&window);
  auto* view = new QWebEngineView(&window);
  lay->addWidget(view);
  view->setHtml(QStringLiteral("<body bgcolor=\"#f8fafc\"><CENTER><FONT size=6 color=\"#224499\"><BR><BR><BR>"
                               "Welcome!</FONT></CENTER></body>"));
  FirstFrameReport report;
  window.installEventFilter(&report);
  QRect s = QGuiApplication::primaryScreen()->geometry();
  window.move((s.width() - 530) / 2, (s.height() - 280) / 2);
  window.show();
  return app.exec();
}
