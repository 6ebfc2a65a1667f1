#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QMenuBar>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QResizeEvent>
#include <algorithm>

#include "platform/gui/impl.h"

namespace velmora::gui {

WindowWidget::WindowWidget(WindowImpl* w) : rec(w) {}

// A window drawn inside another goes with it: its record is released then,
// so a loop running it ends. A released record waits for its widget: it can
// go once the widget is gone.
WindowWidget::~WindowWidget() {
  if (rec && !rec->released) releaseRecord(rec, false);
  if (QCoreApplication::instance()) buryLater();
}

void WindowWidget::moveEvent(QMoveEvent* e) {
  QWidget::moveEvent(e);
  if (rec && !rec->released && rec->desc.onMove) rec->desc.onMove();
}

void WindowWidget::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  if (e->type() == QEvent::ActivationChange && !isActiveWindow() && rec && !rec->released &&
      rec->desc.onDeactivate)
    runHandler(rec->desc.onDeactivate);
}

bool WindowImpl::embedded() const { return !desc.inside.empty() && widget && widget->parentWidget(); }

namespace {

// Dragging a window drawn inside another: by its body after startSystemMove,
// and by its edges when it is resizable.
class EmbeddedFrame : public QObject {
 public:
  explicit EmbeddedFrame(WindowWidget* w) : QObject(w), w_(w) {}
  void startMove() {
    mode_ = Move;
    grab_ = QCursor::pos() - w_->mapToGlobal(QPoint(0, 0));
    w_->grabMouse();
  }

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    constexpr int kEdge = 4;
    switch (e->type()) {
      case QEvent::MouseButtonPress: {
        auto* m = static_cast<QMouseEvent*>(e);
        if (m->button() != Qt::LeftButton || !w_->rec || !w_->rec->desc.resizable) return false;
        QPoint p = m->position().toPoint();
        edges_ = {p.x() < kEdge, p.y() < kEdge, p.x() >= w_->width() - kEdge, p.y() >= w_->height() - kEdge};
        if (!(edges_.left || edges_.top || edges_.right || edges_.bottom)) return false;
        mode_ = Size;
        start_ = w_->geometry();
        grab_ = m->globalPosition().toPoint();
        w_->grabMouse();
        return true;
      }
      case QEvent::MouseMove: {
        if (mode_ == None) return false;
        QPoint g = static_cast<QMouseEvent*>(e)->globalPosition().toPoint();
        if (mode_ == Move) {
          w_->move(w_->parentWidget()->mapFromGlobal(g - grab_));
        } else {
          QRect r = start_;
          QPoint d = g - grab_;
          if (edges_.left) r.setLeft(std::min(r.left() + d.x(), r.right()));
          if (edges_.top) r.setTop(std::min(r.top() + d.y(), r.bottom()));
          if (edges_.right) r.setRight(std::max(r.right() + d.x(), r.left()));
          if (edges_.bottom) r.setBottom(std::max(r.bottom() + d.y(), r.top()));
          w_->setGeometry(r);
        }
        return true;
      }
      case QEvent::MouseButtonRelease:
        if (mode_ == None) return false;
        mode_ = None;
        w_->releaseMouse();
        return true;
      default:
        return false;
    }
  }

 private:
  enum Mode { None, Move, Size } mode_ = None;
  struct {
    bool left, top, right, bottom;
  } edges_{};
  WindowWidget* w_;
  QPoint grab_;
  QRect start_;
};

EmbeddedFrame* frameOf(QWidget* w) { return w ? w->findChild<EmbeddedFrame*>(QString(), Qt::FindDirectChildrenOnly) : nullptr; }

}  // namespace

void makeDraggableInside(WindowWidget* w) {
  w->installEventFilter(new EmbeddedFrame(w));
  w->setMouseTracking(true);
}

bool startMoveInside(QWidget* w) {
  EmbeddedFrame* f = frameOf(w);
  if (!f) return false;
  f->startMove();
  return true;
}

// A close asked by the desktop follows the window's closing rule; the
// window goes only by the record's release, never by the toolkit alone.
void WindowWidget::closeEvent(QCloseEvent* e) {
  if (!rec || rec->released) {
    e->accept();
    return;
  }
  switch (rec->desc.closeRule) {
    case CloseRule::Close:
      rec->result = rec->desc.closeResult;
      releaseRecord(rec, true);
      e->accept();
      return;
    case CloseRule::Ignore:
      e->ignore();
      return;
    case CloseRule::OwnRoad:
      e->ignore();
      runHandler(rec->desc.onCloseAsked);  // may release the window and with it this widget's record
      return;
  }
}

void WindowWidget::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  if (rec && !rec->initDone) {
    rec->initDone = true;
    if (rec->desc.onInit) rec->desc.onInit();
  }
}

void WindowWidget::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  if (!rec || rec->released) return;
  // A size the user gave by the frame reaches the controls' client area too.
  int top = rec->menuBar ? rec->menuBar->sizeHint().height() : 0;
  if (rec->client) rec->client->setGeometry(0, top, width(), height() - top);
  if (rec->desc.onSize) rec->desc.onSize();
}

WindowImpl* windowOf(QWidget* w) {
  // The nearest of our windows: a window drawn inside another is its own.
  for (QWidget* p = w; p; p = p->isWindow() ? nullptr : p->parentWidget())
    if (auto* ww = dynamic_cast<WindowWidget*>(p)) return ww->rec;
  return nullptr;
}

ControlImpl* WindowImpl::find(const std::string& name) const {
  for (auto& c : controls)
    if (c->desc.name == name) return c.get();
  return nullptr;
}

QWidget* WindowImpl::parentFor(const ControlDesc& d) const {
  if (!d.parentControl.empty()) {
    if (ControlImpl* tabs = find(d.parentControl); tabs && tabs->desc.kind == Kind::Tabs) {
      if (d.page >= 1 && d.page <= int(tabs->pages.size()) && tabs->pages[d.page - 1])
        return tabs->pages[d.page - 1];
    }
    // A scrolling image holds its picture on one page.
    if (ControlImpl* image = find(d.parentControl);
        image && image->desc.kind == Kind::Image && !image->pages.empty() && image->pages[0])
      return image->pages[0];
  }
  return client;
}
}  // namespace velmora::gui
