// Combo boxes, with their drop-down lists, and list boxes.
#include <algorithm>

#include <QAbstractItemView>
#include <QComboBox>
#include <QListWidget>
#include <QPalette>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTimer>

#include "platform/gui/control_makers.h"
#include "platform/gui/control_widgets.h"
#include "platform/gui/qtext.h"

namespace velmora::gui {

QWidget* makeComboBox(ControlImpl& c, QWidget* parent) {
  const ControlDesc& d = c.desc;
  ControlImpl* p = &c;
  auto* cb = new DropListBox(parent, p);
  cb->setEditable(d.editable);
  if (d.editable) {
    // What is typed stays as typed: the toolkit would complete it from the
    // list (a name that begins a listed name would become that name) and
    // add it to the list on Enter. Enter on text equal to an item still
    // takes that item, as choosing it does.
    cb->setCompleter(nullptr);
    cb->setInsertPolicy(QComboBox::NoInsert);
  }
  for (const std::string& it : d.items) cb->addItem(qs(it));
  cb->setCurrentIndex(-1);
  if (d.editable) cb->setEditText(qs(d.caption));
  // A person's choice is reported even when it is the item already
  // shown (choosing the same test again asks for its sections again):
  // the change fires for a new position, and the choice fires it when
  // the position stayed. A position set by the program, not followed by
  // a choice, is forgotten when the event loop is back.
  QObject::connect(cb, &QComboBox::currentIndexChanged, p->guard.get(), [p] {
    QPointer<QObject> alive = p->guard.get();
    fireChange(p);  // may run a window of its own, with its own loop
    if (!alive) return;  // the control went meanwhile
    // the choice that follows at once (if any) finds the flag set
    p->indexChangeReported = true;
    QTimer::singleShot(0, p->guard.get(), [p] { p->indexChangeReported = false; });
  });
  QObject::connect(cb, &QComboBox::activated, p->guard.get(), [p] {
    const bool reported = p->indexChangeReported;
    p->indexChangeReported = false;
    if (!reported) fireChange(p);
  });
  return cb;
}

QWidget* makeListBox(ControlImpl& c, QWidget* parent) {
  const ControlDesc& d = c.desc;
  ControlImpl* p = &c;
  auto* l = new QListWidget(parent);
  for (const std::string& it : d.items) l->addItem(qs(it));
  QObject::connect(l, &QListWidget::currentRowChanged, p->guard.get(), [p] { fireChange(p); });
  return l;
}

// The drop-down list of a combo box: at most `height` pixels high (the
// list scrolls beyond), on its own background. The list is a window of its
// own, so the combo's colours do not reach it.
void shapeComboList(QComboBox& cb, int height, std::optional<Color> back) {
  if (height <= 0 && !back) return;
  QAbstractItemView* view = cb.view();
  QWidget* list = view->window();  // the popup that holds the view
  if (height > 0) {
    // Enough rows to fill the height; the popup is then cut to it.
    cb.setMaxVisibleItems(std::max(1, height / std::max(1, cb.fontMetrics().height())));
    list->setMaximumHeight(height);
  }
  if (back) {
    for (QWidget* part : {static_cast<QWidget*>(view), view->viewport(), list}) {
      QPalette p = part->palette();
      for (auto role : {QPalette::Base, QPalette::Window}) p.setColor(role, qcolor(*back));
      part->setPalette(p);
    }
  }
}

namespace {

// Where a combo box that cannot be typed in draws its shown entry: the
// style's edit field, a pixel in from each side.
QRect comboTextArea(const QComboBox& cb) {
  QStyleOptionComboBox opt;
  opt.initFrom(&cb);
  opt.editable = cb.isEditable();
  opt.frame = cb.hasFrame();
  return cb.style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, &cb).adjusted(1, 0, -1, 0);
}

}  // namespace

// A combo box wide enough to show its longest entry whole in its font.
void fitComboToItems(ControlImpl& c) {
  auto* cb = qobject_cast<QComboBox*>(c.widget);
  if (!cb) return;
  ControlDesc& d = c.desc;
  int longest = 0;
  for (int i = 0; i < cb->count(); ++i) longest = std::max(longest, cb->fontMetrics().horizontalAdvance(cb->itemText(i)));
  const int room = comboTextArea(*cb).width();
  if (room >= longest) return;
  d.width += longest - room;
  cb->resize(d.width, cb->height());
}

}  // namespace velmora::gui
