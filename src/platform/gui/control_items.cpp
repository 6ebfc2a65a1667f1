// The items of combo boxes, list boxes and radio groups, and the column
// headers of grids and browses.
#include <algorithm>

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QComboBox>
#include <QListWidget>
#include <QStringList>
#include <QTableWidget>

#include "platform/gui/control_makers.h"
#include "platform/gui/control_widgets.h"
#include "platform/gui/impl.h"
#include "platform/gui/qtext.h"

namespace velmora::gui {

// The description is updated first, so items() and a later rebuild see the new list even for kinds
// whose widget is not changed here.
void Control::setItems(const std::vector<std::string>& items) {
  d_->desc.items = items;
  QWidget* w = d_->widget;
  switch (d_->desc.kind) {
    case Kind::ComboBox: {
      auto* cb = static_cast<QComboBox*>(w);
      cb->clear();
      for (auto& i : items) cb->addItem(qs(i));
      // After the list is replaced no entry is chosen, as when the combo box was made.
      cb->setCurrentIndex(-1);
      break;
    }
    case Kind::ListBox: {
      auto* l = static_cast<QListWidget*>(w);
      l->clear();
      for (auto& i : items) l->addItem(qs(i));
      break;
    }
    case Kind::RadioGroup: {
      // The group is found by the object name set in makeRadioGroup; only existing buttons are
      // renamed, so extra items add no buttons and extra buttons keep their old text.
      auto buttons = w->findChild<QButtonGroup*>(QStringLiteral("group"))->buttons();
      for (int i = 0; i < buttons.size() && i < int(items.size()); ++i) buttons[i]->setText(qs(items[i]));
      break;
    }
    case Kind::Grid: {
      auto* t = static_cast<QTableWidget*>(w);
      // An empty list still leaves one column.
      t->setColumnCount(std::max<int>(1, int(items.size())));
      QStringList h;
      for (auto& i : items) h << qs(i);
      t->setHorizontalHeaderLabels(h);
      fitWholeColumns(*d_);
      break;
    }
    case Kind::Browse: refresh(); break;
    default: break;
  }
}

// Combo and list boxes are read from their widgets, which may hold items added there; every other
// kind returns the stored list.
std::vector<std::string> Control::items() const {
  std::vector<std::string> r;
  QWidget* w = d_->widget;
  if (d_->desc.kind == Kind::ComboBox) {
    auto* cb = static_cast<QComboBox*>(w);
    for (int i = 0; i < cb->count(); ++i) r.push_back(cp(cb->itemText(i)));
  } else if (d_->desc.kind == Kind::ListBox) {
    auto* l = static_cast<QListWidget*>(w);
    for (int i = 0; i < l->count(); ++i) r.push_back(cp(l->item(i)->text()));
  } else {
    r = d_->desc.items;
  }
  return r;
}

// The item is always stored in the description, but only combo and list boxes show it at once.
void Control::addItem(const std::string& item) {
  d_->desc.items.push_back(item);
  if (d_->desc.kind == Kind::ComboBox) static_cast<QComboBox*>(d_->widget.data())->addItem(qs(item));
  if (d_->desc.kind == Kind::ListBox) static_cast<QListWidget*>(d_->widget.data())->addItem(qs(item));
}

}  // namespace velmora::gui
