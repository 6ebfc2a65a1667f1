// The widget of an owner-drawn button: hover tracking, and every paint handed
// to the program's painter (paint.h).
#pragma once
#include <QAbstractButton>

namespace velmora::gui {

struct ControlImpl;

class OwnerButtonWidget : public QAbstractButton {
 public:
  OwnerButtonWidget(ControlImpl* c, QWidget* parent);
  bool hovered() const { return hovered_; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void enterEvent(QEnterEvent*) override;
  void leaveEvent(QEvent*) override;
  void keyPressEvent(QKeyEvent* e) override;
  bool hitButton(const QPoint& pos) const override;

 private:
  ControlImpl* c_;
  bool hovered_ = false;
};

}  // namespace velmora::gui
