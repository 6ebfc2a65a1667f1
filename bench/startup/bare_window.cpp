// The floor of edition 5.1's start-up benchmark: a bare Qt program showing
// one window of the launcher's size (edition 5.1's launcher has no page
// view) with the launcher's texts in its faces, drawn plainly in one paint:
// the title twice (its shadow), the two lines under it, the four button
// captions and the web address. Writes "shown" when the window paints its
// first frame.
#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QWidget>

#include "first_frame_report.h"

namespace {

constexpr int kWidth = 510, kHeight = 160;

struct Text {
  int x, y, width, height;
  const char* family;
  int points;
  bool bold, underline;
  QColor colour;
  const char* utf8;
};

// The launcher's built-in texts where it shows them, in its faces.
const Text kTexts[] = {
    {12, 27, 260, 40, "Times", 28, true, false, QColor(30, 60, 120), "Velmora-KD"},
    {10, 25, 260, 40, "Times", 28, true, false, QColor(164, 196, 236), "Velmora-KD"},
    {10, 70, 260, 40, "Times", 11, false, false, QColor(164, 164, 164),
     "Универсальная программа\nпроверки знаний"},
    {280, 25, 200, 25, "Times", 12, false, false, Qt::black, "Тестирование"},
    {280, 51, 200, 25, "Times", 12, false, false, Qt::black, "Редактор тестов"},
    {280, 77, 200, 25, "Times", 12, false, false, Qt::black, "Настройка программы"},
    {280, 103, 200, 25, "Times", 12, false, false, Qt::black, "Выход"},
    {40, 128, 200, 24, "Courier", 12, false, true, QColor(110, 150, 210), "https://velmora.example/"},
};

class Launcher : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), QColor(40, 100, 200));
    for (const Text& t : kTexts) {
      QFont f(QString::fromLatin1(t.family));
      f.setPointSize(t.points);
      f.setBold(t.bold);
      f.setUnderline(t.underline);
      p.setFont(f);
      p.setPen(t.colour);
      p.drawText(QRect(t.x, t.y, t.width, t.height), Qt::AlignCenter, QString::fromUtf8(t.utf8));
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  Launcher window;
  window.resize(kWidth, kHeight);
  FirstFrameReport report;
  window.installEventFilter(&report);
  QRect s = QGuiApplication::primaryScreen()->geometry();
  window.move((s.width() - kWidth) / 2, (s.height() - kHeight) / 2);
  window.show();
  return app.exec();
}
