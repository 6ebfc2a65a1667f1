// Inside of the gui layer: the makers of each kind of control's widget, which
// the control factory dispatches to, and the event filter every control gets.
#pragma once
#include <QObject>
#include <QWidget>
#include <optional>

#include "platform/gui/impl.h"

class QComboBox;

namespace velmora::gui {

// Clicks, double clicks, focus, keys and the context menu of one control.
class ControlEvents : public QObject {
 public:
  ControlEvents(ControlImpl* c, QObject* parent) : QObject(parent), c_(c) {}

 protected:
  bool eventFilter(QObject*, QEvent* e) override;

 private:
  bool nativeClick() const;
  ControlImpl* c_;
};

// Labels (control_labels.cpp).
QWidget* makeLabel(ControlImpl& c, QWidget* parent);
void fitLabelToText(ControlImpl& c);
void breakLabelWords(ControlImpl& c);
void shrinkFontToFit(ControlImpl& c);

// Buttons, check boxes and radio groups (control_buttons.cpp).
QWidget* makeOwnerButton(ControlImpl& c, QWidget* parent);
QWidget* makeButton(ControlImpl& c, QWidget* parent);
QWidget* makeCheckBox(ControlImpl& c, QWidget* parent);
QWidget* makeRadioGroup(ControlImpl& c, QWidget* parent);

// Text boxes with their masks, edit boxes, dates and spinners
// (control_text_boxes.cpp).
QWidget* makeTextBox(ControlImpl& c, QWidget* parent);
QWidget* makeEditBox(ControlImpl& c, QWidget* parent);
QWidget* makeDatePicker(ControlImpl& c, QWidget* parent);
QWidget* makeSpinner(ControlImpl& c, QWidget* parent);

// Combo boxes and list boxes (control_combo_boxes.cpp).
QWidget* makeComboBox(ControlImpl& c, QWidget* parent);
QWidget* makeListBox(ControlImpl& c, QWidget* parent);
void fitComboToItems(ControlImpl& c);
void shapeComboList(QComboBox& cb, int height, std::optional<Color> back);

// Grids and browses (control_grids.cpp).
QWidget* makeGrid(ControlImpl& c, QWidget* parent);
QWidget* makeBrowse(ControlImpl& c, QWidget* parent);
void fitWholeColumns(ControlImpl& c);
// A released window's or a removed control's browse stops asking its source.
void detachBrowse(ControlImpl& c);

// Tool bars (control_tool_bar.cpp).
QWidget* makeToolBar(ControlImpl& c, QWidget* parent);

}  // namespace velmora::gui
