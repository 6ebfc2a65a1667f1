// The widget of an owner-drawn button: hover tracking, and every paint handed
// to the program's painter (paint.h).
#pragma once
#include <QAbstractButton>
#include <QPixmap>
#include <map>
#include <string>

namespace velmora::gui {

struct ControlImpl;

class OwnerButtonWidget : public QAbstractButton {
 public:
  OwnerButtonWidget(ControlImpl* c, QWidget* parent);
  bool hovered() const { return hovered_; }
  // The picture of that name (a null one when none can be found). A button
  // keeps each picture it has found for as long as it lives, so no later
  // paint (a hover and its end repaint the button and ask for the hover
  // picture or its own again) finds it gone: not when the pixmap cache has
  // let it go, nor when its file is no longer there.
  const QPixmap& picture(const std::string& name);
  // Lets the kept pictures go: the program gave the button another picture.
  void forgetPictures() { pictures_.clear(); }

 protected:
  void paintEvent(QPaintEvent*) override;
  void enterEvent(QEnterEvent*) override;
  void leaveEvent(QEvent*) override;
  void keyPressEvent(QKeyEvent* e) override;
  bool hitButton(const QPoint& pos) const override;

 private:
  ControlImpl* c_;
  bool hovered_ = false;
  std::map<std::string, QPixmap> pictures_;
};

}  // namespace velmora::gui
