// Writes "shown" to the standard output once the watched window has painted
// its first frame on the screen (the start-up benchmark waits for it). The
// window's paint event comes before anything of the frame is drawn: the
// window's own face, then each control on it, then the copy to the screen
// all follow in the same call, so the report waits until that call is over.
#pragma once
#include <QEvent>
#include <QMetaObject>
#include <QWidget>
#include <cstdio>

class FirstFrameReport : public QObject {
 public:
  bool eventFilter(QObject* o, QEvent* e) override {
    auto* w = static_cast<QWidget*>(o);
    if (e->type() == QEvent::Paint && w->y() >= 0) {
      o->removeEventFilter(this);
      QMetaObject::invokeMethod(
          this,
          [] {
            std::printf("shown\n");
            std::fflush(stdout);
          },
          Qt::QueuedConnection);
    }
    return false;
  }
};
