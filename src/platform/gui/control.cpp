// A control: its identity, its value and caption as the program reads and
// sets them, status bar parts, timers and the slot for another layer's widget.
#include <algorithm>

#include <QAbstractItemView>
#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>

#include "platform/gui/control_makers.h"
#include "platform/gui/control_widgets.h"
#include "platform/gui/impl.h"
#include "platform/gui/qtext.h"
#include "platform/text/strings.h"

namespace velmora::gui {

// For a radio group the focus goes to its checked button, or else to its first button, both found
// in the child button group named "group"; a host with a focus proxy gives the proxy; every other
// case gives the control's widget, which may be null.
QWidget* ControlImpl::innerFocus() const {
  if (desc.kind == Kind::RadioGroup && widget) {
    auto* g = widget->findChild<QButtonGroup*>(QStringLiteral("group"));
    if (g && g->checkedButton()) return g->checkedButton();
    if (g && !g->buttons().isEmpty()) return g->buttons().first();
  }
  if (desc.kind == Kind::Host && widget && widget->focusProxy()) return widget->focusProxy();
  return widget;
}

// The pending flag is cleared before the handler runs, so each pending close fires the listClosed
// handler once, even if the handler leads back here.
void fireListClosed(ControlImpl* c) {
  if (!c->listClosePending) return;
  c->listClosePending = false;
  runHandler(c->desc.on.listClosed);
}

// ---- Control ----

const std::string& Control::name() const { return d_->desc.name; }
Kind Control::kind() const { return d_->desc.kind; }
Window& Control::window() const { return *d_->win->handle; }
Events& Control::events() { return d_->desc.on; }
QWidget* Control::widget() const { return d_->widget; }

std::string Control::value() const {
  QWidget* w = d_->widget;
  switch (d_->desc.kind) {
    case Kind::Timer: return std::to_string(d_->desc.interval);
    // A label that breaks its words returns the stored caption rather than the text the widget
    // shows.
    case Kind::Label: return d_->desc.breakWords ? d_->desc.caption : crlf(static_cast<QLabel*>(w)->text());
    case Kind::OwnerButton: return d_->desc.caption;
    case Kind::Button: return crlf(static_cast<QAbstractButton*>(w)->text());
    case Kind::Frame: return cp(static_cast<QGroupBox*>(w)->title());
    case Kind::TextBox: {
      auto* e = static_cast<QLineEdit*>(w);
      // A date box showing nothing but its two separators, and not acceptable as input, reads as
      // empty.
      if (d_->desc.mode == TextMode::Date && !e->hasAcceptableInput() &&
          e->text().trimmed() == QStringLiteral(".."))
        return "";
      return cp(e->text());
    }
    case Kind::EditBox: return crlf(static_cast<QPlainTextEdit*>(w)->toPlainText());
    case Kind::DatePicker: {
      // The picker is either a DateButton or a QDateEdit; day 5 of month 3 comes out as "05.03."
      // followed by the four-digit year.
      QDate dt = dynamic_cast<DateButton*>(w) ? static_cast<DateButton*>(w)->date() : static_cast<QDateEdit*>(w)->date();
      return cp(dt.toString(QStringLiteral("dd.MM.yyyy")));
    }
    case Kind::StatusBar: {
      // The first label is the status bar's first part, and an empty string is returned when there
      // are no labels.
      auto labels = w->findChildren<QLabel*>();
      return labels.isEmpty() ? "" : cp(labels.first()->text());
    }
    case Kind::Image: return d_->desc.picture;
    // a slot for another layer's widget and a row of tool buttons hold no value
    case Kind::Host: case Kind::ToolBar: return "";
    // Kinds without their own case (spinner, check box, lists, tabs and others) give their
    // number() as decimal text.
    default: return std::to_string(number());
  }
}

// Positions are one-based, and 0 means nothing is chosen: a combo index of 0 gives 1, and no
// selection (-1) gives 0.
int Control::number() const {
  QWidget* w = d_->widget;
  switch (d_->desc.kind) {
    case Kind::Spinner: return static_cast<QSpinBox*>(w)->value();
    case Kind::CheckBox: return static_cast<QCheckBox*>(w)->isChecked() ? 1 : 0;
    case Kind::RadioGroup: {
      int id = w->findChild<QButtonGroup*>(QStringLiteral("group"))->checkedId();
      // No checked button gives an id of -1, which is reported as 0.
      return id < 0 ? 0 : id;
    }
    case Kind::ComboBox: return static_cast<QComboBox*>(w)->currentIndex() + 1;
    case Kind::ListBox: return static_cast<QListWidget*>(w)->currentRow() + 1;
    case Kind::Grid: return static_cast<QTableWidget*>(w)->currentRow() + 1;
    case Kind::Browse: {
      QModelIndex i = static_cast<QTableView*>(w)->currentIndex();
      return i.isValid() ? i.row() + 1 : 0;
    }
    case Kind::Tabs: return static_cast<QTabWidget*>(w)->currentIndex() + 1;
    case Kind::Timer: return d_->desc.interval;
    // Other kinds read their value() as a number, cut to an int.
    default: return int(text::toNumber(value()));
  }
}

// This is the inverse of number(): n is one-based, so setNumber(0) passes -1 and leaves the combo,
// list or tabs with nothing current.
void Control::setNumber(int n) {
  QWidget* w = d_->widget;
  switch (d_->desc.kind) {
    case Kind::Spinner: static_cast<QSpinBox*>(w)->setValue(n); break;
    case Kind::CheckBox: static_cast<QCheckBox*>(w)->setChecked(n != 0); break;
    case Kind::RadioGroup: {
      auto* g = w->findChild<QButtonGroup*>(QStringLiteral("group"));
      // With no button of id n, the checked button is unchecked instead; an exclusive group will
      // not let its checked button go, so exclusivity is off for that one step.
      if (QAbstractButton* b = g->button(n)) {
        b->setChecked(true);
      } else if (g->checkedButton()) {
        g->setExclusive(false);
        g->checkedButton()->setChecked(false);
        g->setExclusive(true);
      }
      break;
    }
    case Kind::ComboBox: static_cast<QComboBox*>(w)->setCurrentIndex(n - 1); break;
    case Kind::ListBox: static_cast<QListWidget*>(w)->setCurrentRow(n - 1); break;
    case Kind::Grid: {
      auto* t = static_cast<QTableWidget*>(w);
      // The grid row changes while the current column is kept, falling back to column 0 when there
      // is none.
      t->setCurrentCell(n - 1, std::max(0, t->currentColumn()));
      break;
    }
    case Kind::Browse: {
      auto* v = static_cast<QTableView*>(w);
      v->setCurrentIndex(v->model()->index(n - 1, 0));
      break;
    }
    case Kind::Tabs: static_cast<QTabWidget*>(w)->setCurrentIndex(n - 1); break;
    // A running timer is restarted so the new interval takes effect at once.
    case Kind::Timer: d_->desc.interval = n; if (d_->timerOn) timerStart(*d_); break;
    default: setValue(std::to_string(n));
  }
}

void Control::setValue(const std::string& v) {
  QWidget* w = d_->widget;
  switch (d_->desc.kind) {
    case Kind::Label: case Kind::OwnerButton: case Kind::Button: case Kind::Frame: setCaption(v); break;
    case Kind::TextBox: static_cast<QLineEdit*>(w)->setText(qs(v)); break;
    case Kind::EditBox: static_cast<QPlainTextEdit*>(w)->setPlainText(qlines(v)); break;
    case Kind::DatePicker:
      if (auto d = text::parseDate(v)) {
        QDate dt(d->year, d->month, d->day);
        if (auto* b = dynamic_cast<DateButton*>(w)) b->setDate(dt);
        else static_cast<QDateEdit*>(w)->setDate(dt);
      }
      break;
    case Kind::StatusBar: setStatusText(1, v); break;
    case Kind::Image: setPicture(v); break;
    case Kind::Host: case Kind::ToolBar: break;
    case Kind::ComboBox:
      // In an editable combo, text that is not a number goes into the edit field; "3" instead
      // selects the third item through setNumber.
      if (d_->desc.editable && !text::isNumber(v)) {
        static_cast<QComboBox*>(w)->setEditText(qs(v));
        break;
      }
      [[fallthrough]];
    default: setNumber(int(text::toNumber(v)));
  }
}

void Control::setCaption(const std::string& c) {
  QWidget* w = d_->widget;
  // The caption is stored first: owner buttons repaint from it, and caption() and value() read it
  // back.
  d_->desc.caption = c;
  switch (d_->desc.kind) {
    case Kind::Label:
      static_cast<QLabel*>(w)->setText(qlines(c));
      if (d_->desc.breakWords) breakLabelWords(*d_);
      break;
    case Kind::OwnerButton: w->update(); break;
    case Kind::Button: case Kind::CheckBox: static_cast<QAbstractButton*>(w)->setText(qlines(c)); break;
    case Kind::Frame: static_cast<QGroupBox*>(w)->setTitle(qs(c)); break;
    // Other kinds treat the caption as their value and return before the font is fitted.
    default: setValue(c); return;
  }
  // The font is shrunk only after the new text is in place.
  if (d_->desc.shrinkToFit) shrinkFontToFit(*d_);
}

std::string Control::caption() const {
  // value() has no check box case and would give 0 or 1, so the box's text is read here.
  if (d_->desc.kind == Kind::CheckBox) return cp(static_cast<QCheckBox*>(d_->widget.data())->text());
  return d_->desc.kind == Kind::OwnerButton ? d_->desc.caption : value();
}

std::string Control::text() const {
  // For a combo and a list this is the shown text, while value() gives the one-based position.
  if (d_->desc.kind == Kind::ComboBox) return cp(static_cast<QComboBox*>(d_->widget.data())->currentText());
  if (d_->desc.kind == Kind::ListBox) {
    auto* l = static_cast<QListWidget*>(d_->widget.data());
    return l->currentItem() ? cp(l->currentItem()->text()) : "";
  }
  return value();
}

void Control::setStatusText(int part, const std::string& text) {
  if (d_->desc.kind != Kind::StatusBar || !d_->widget) return;
  auto labels = d_->widget->findChildren<QLabel*>();
  // Parts are one-based; a part outside 1 to the label count is ignored.
  if (part >= 1 && part <= labels.size()) labels[part - 1]->setText(qs(text));
}

// For a timer, setEnabled starts or stops it; for other kinds these only enable or disable the
// control.
void Control::start() { setEnabled(true); }
void Control::stop() { setEnabled(false); }

QWidget* Control::hostWidget() const { return d_->desc.kind == Kind::Host ? d_->widget.data() : nullptr; }

void Control::placeInHost(QWidget* w) {
  QWidget* h = hostWidget();
  if (!h || !w) return;
  // The widget is reparented into the host and added to the host's layout, which then sizes it.
  w->setParent(h);
  h->layout()->addWidget(w);
  // Focus and keys given to the host go to what it holds, as a click there does.
  h->setFocusProxy(w);
  w->show();
}

}  // namespace velmora::gui
