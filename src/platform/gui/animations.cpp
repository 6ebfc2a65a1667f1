#include "platform/gui/animations.h"

#include <QLabel>
#include <QPropertyAnimation>
#include <algorithm>

#include "platform/gui/impl.h"

namespace velmora::gui {
namespace {

bool withoutAnimations = false;

}  // namespace

void setAnimationsOff(bool off) { withoutAnimations = off; }
bool animationsOff() { return withoutAnimations; }

void Window::setOpacity(double o) {
  if (!d_->widget) return;
  if (d_->embedded()) {
    // Drawn as part of the window under it: the background is painted see-through.
    d_->opacity = std::clamp(o, 0.0, 1.0);
    setBackColor(d_->back);
  } else {
    d_->widget->setWindowOpacity(o);
  }
}

double Window::opacity() const {
  if (!d_->widget) return 1.0;
  return d_->embedded() ? d_->opacity : d_->widget->windowOpacity();
}

void Window::animateShow(int ms) {
  if (!d_->widget) return;
  if (animationsOff() || ms <= 0) {
    activate();
    return;
  }
  QWidget* w = d_->widget;
  QRect full = w->geometry();
  // A window of fixed size may shrink while it grows; its size is fixed again after.
  const QSize minSize = w->minimumSize(), maxSize = w->maximumSize();
  w->setMinimumSize(1, 1);
  w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  auto* anim = new QPropertyAnimation(w, "geometry", w);
  anim->setDuration(ms);
  anim->setStartValue(QRect(full.center(), QSize(1, 1)));
  anim->setEndValue(full);
  QObject::connect(anim, &QPropertyAnimation::finished, w, [w, minSize, maxSize, full] {
    w->setMinimumSize(minSize);
    w->setMaximumSize(maxSize);
    w->setGeometry(full);
  });
  w->setGeometry(QRect(full.center(), QSize(1, 1)));
  activate();
  anim->start(QAbstractAnimation::DeleteWhenStopped);
}

void Window::closeFading(int result, int ms) {
  QPointer<WindowWidget> w = d_->widget;
  d_->result = result;
  if (animationsOff() || ms <= 0 || !w || !w->isVisible()) {
    releaseRecord(d_, true);
    return;
  }
  // The window and its controls go at once; what fades is a picture of it,
  // so nothing painted during the fade reaches a released control.
  auto* ghost = new QLabel(nullptr, Qt::FramelessWindowHint | Qt::Tool | Qt::WindowStaysOnTopHint);
  ghost->setAttribute(Qt::WA_DeleteOnClose);
  ghost->setAttribute(Qt::WA_TransparentForMouseEvents);
  ghost->setPixmap(w->grab());
  ghost->setGeometry(w->geometry());
  ghost->setWindowOpacity(w->windowOpacity());
  ghost->show();
  releaseRecord(d_, true);
  auto* anim = new QPropertyAnimation(ghost, "windowOpacity", ghost);
  anim->setDuration(ms);
  anim->setStartValue(ghost->windowOpacity());
  anim->setEndValue(0.0);
  QObject::connect(anim, &QPropertyAnimation::finished, ghost, [ghost] { ghost->close(); });
  anim->start(QAbstractAnimation::DeleteWhenStopped);
}

}  // namespace velmora::gui
