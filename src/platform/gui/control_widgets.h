// Inside of the gui layer: the toolkit widgets behind controls that both
// the control factory and the typed control use (browse rows asked from the
// caller's source, a combo box that reports its list closing, a date button),
// and the line ends of control texts.
#pragma once
#include <QAbstractTableModel>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDate>
#include <QMenu>
#include <QToolButton>
#include <QWidgetAction>
#include <algorithm>
#include <string>

#include "platform/gui/impl.h"
#include "platform/gui/qtext.h"
#include "platform/text/strings.h"

namespace velmora::gui {

// A control's text with CR LF line ends as the toolkit shows it, and back.
inline QString qlines(const std::string& crlf) {
  return qs(text::replaceAll(crlf, "\r\n", "\n"));
}

inline std::string crlf(const QString& s) { return text::replaceAll(cp(s), "\n", "\r\n"); }

inline void fireChange(ControlImpl* c) { runHandler(c->desc.on.change); }

// Owner-drawn buttons take one pixel more on every side for their outline.
inline int margin(const ControlImpl& c) { return c.desc.kind == Kind::OwnerButton ? 1 : 0; }

// Browse rows asked from the caller's source each time they are drawn. The
// source is asked only for rows and columns it holds: a view asks for any
// index, an invalid one included (its key handling does), and may ask again
// before it has heard that the rows changed. Once its window is released or
// its control removed, the model lets go of the control and answers nothing,
// as the view may still lay itself out from queued events after the program
// has dropped what the source reads.
class BrowseModel : public QAbstractTableModel {
 public:
  explicit BrowseModel(ControlImpl* c, QObject* parent) : QAbstractTableModel(parent), c_(c) {}
  int rowCount(const QModelIndex& p) const override {
    return p.isValid() || !c_ || !c_->desc.source.rowCount ? 0 : std::max(0, c_->desc.source.rowCount());
  }
  int columnCount(const QModelIndex& p) const override {
    return p.isValid() || !c_ ? 0 : std::max<int>(1, int(c_->desc.items.size()));
  }
  // Whether the source holds that cell (row and column from 1).
  bool holds(int row, int column) const {
    return row >= 1 && column >= 1 && row <= rowCount({}) && column <= columnCount({});
  }
  // The cell's text from the source; "" for a cell it does not hold.
  std::string cell(int row, int column) const {
    return holds(row, column) && c_->desc.source.cell ? c_->desc.source.cell(row, column) : std::string();
  }
  QVariant data(const QModelIndex& i, int role) const override {
    if (!i.isValid() || !holds(i.row() + 1, i.column() + 1)) return {};
    if (role == Qt::DisplayRole && c_->desc.source.cell) return qs(c_->desc.source.cell(i.row() + 1, i.column() + 1));
    if (role == Qt::ForegroundRole && c_->desc.source.rowColor)
      if (auto col = c_->desc.source.rowColor(i.row() + 1)) return QBrush(qcolor(*col));
    return {};
  }
  QVariant headerData(int s, Qt::Orientation o, int role) const override {
    if (c_ && o == Qt::Horizontal && role == Qt::DisplayRole && s >= 0 && s < int(c_->desc.items.size()))
      return qs(c_->desc.items[static_cast<std::size_t>(s)]);
    return {};
  }
  void reset() {
    beginResetModel();
    endResetModel();
  }
  // From now on the model has no rows and asks nothing.
  void detach() {
    if (!c_) return;
    beginResetModel();
    c_ = nullptr;
    endResetModel();
  }

 private:
  ControlImpl* c_;
};

// The toolkit hides a combo box's list before it moves to the item taken,
// so the closing is reported from the event loop, after the choice.
class DropListBox : public QComboBox {
 public:
  DropListBox(QWidget* parent, ControlImpl* c) : QComboBox(parent), c_(c) {}
  void hidePopup() override {
    const bool shown = view()->isVisible();
    QComboBox::hidePopup();
    if (!shown) return;
    c_->listClosePending = true;
    ControlImpl* c = c_;
    QTimer::singleShot(0, c->guard.get(), [c] { fireListClosed(c); });
  }

 private:
  ControlImpl* c_;
};

// A date picker too narrow for its text: only its drop-down button, whose
// calendar gives the value.
class DateButton : public QToolButton {
 public:
  DateButton(ControlImpl* c, QWidget* parent) : QToolButton(parent), c_(c) {
    setArrowType(Qt::DownArrow);
    setPopupMode(QToolButton::InstantPopup);
    setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
    auto* menu = new QMenu(this);
    calendar_ = new QCalendarWidget(menu);
    auto* act = new QWidgetAction(menu);
    act->setDefaultWidget(calendar_);
    menu->addAction(act);
    setMenu(menu);
    QObject::connect(calendar_, &QCalendarWidget::clicked, c->guard.get(), [c, menu](QDate) {
      menu->hide();
      fireChange(c);
    });
  }
  QDate date() const { return calendar_->selectedDate(); }
  void setDate(QDate d) {
    calendar_->setSelectedDate(d);
    fireChange(c_);
  }

 private:
  ControlImpl* c_;
  QCalendarWidget* calendar_;
};

}  // namespace velmora::gui
