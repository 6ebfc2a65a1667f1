// Writes "shown" to the standard output when the watched window paints its
// first frame on the screen (the start-up benchmark waits for it).
#pragma once
#include <QEvent>
#include <QWidget>
#include <cstdio>

class FirstFrameReport : public QObject {
 public:
  bool eventFilter(QObject* o, QEvent* e) override {
    auto* w = static_cast<QWidget*>(o);
    if (e->type() == QEvent::Paint && w->y() >= 0) {
      std::printf("shown\n");
      std::fflush(stdout);
      o->removeEventFilter(this);
    }
    return false;
  }
};
