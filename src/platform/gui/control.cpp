#include <algorithm>

#include <QAbstractTableModel>
#include <QApplication>
#include <QButtonGroup>
#include <QCalendarWidget>
#include <QWidgetAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QContextMenuEvent>
#include <QDateEdit>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/gui/control_widgets.h"
#include "platform/gui/impl.h"
#include "platform/gui/qtext.h"
#include "platform/text/strings.h"

namespace velmora::gui {

QWidget* ControlImpl::innerFocus() const {
  if (desc.kind == Kind::RadioGroup && widget) {
    auto* g = widget->findChild<QButtonGroup*>(QStringLiteral("group"));
    if (g && g->checkedButton()) return g->checkedButton();
    if (g && !g->buttons().isEmpty()) return g->buttons().first();
  }
  if (desc.kind == Kind::Host && widget && widget->focusProxy()) return widget->focusProxy();
  return widget;
}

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
    case Kind::Label: return crlf(static_cast<QLabel*>(w)->text());
    case Kind::OwnerButton: return d_->desc.caption;
    case Kind::Button: return crlf(static_cast<QAbstractButton*>(w)->text());
    case Kind::Frame: return cp(static_cast<QGroupBox*>(w)->title());
    case Kind::TextBox: {
      auto* e = static_cast<QLineEdit*>(w);
      if (d_->desc.mode == TextMode::Date && !e->hasAcceptableInput() &&
          e->text().trimmed() == QStringLiteral(".."))
        return "";
      return cp(e->text());
    }
    case Kind::EditBox: return crlf(static_cast<QPlainTextEdit*>(w)->toPlainText());
    case Kind::DatePicker: {
      QDate dt = dynamic_cast<DateButton*>(w) ? static_cast<DateButton*>(w)->date() : static_cast<QDateEdit*>(w)->date();
      return cp(dt.toString(QStringLiteral("dd.MM.yyyy")));
    }
    case Kind::StatusBar: {
      auto labels = w->findChildren<QLabel*>();
      return labels.isEmpty() ? "" : cp(labels.first()->text());
    }
    case Kind::Image: return d_->desc.picture;
    // a slot for another layer's widget and a row of tool buttons hold no value
    case Kind::Host: case Kind::ToolBar: return "";
    default: return std::to_string(number());
  }
}

int Control::number() const {
  QWidget* w = d_->widget;
  switch (d_->desc.kind) {
    case Kind::Spinner: return static_cast<QSpinBox*>(w)->value();
    case Kind::CheckBox: return static_cast<QCheckBox*>(w)->isChecked() ? 1 : 0;
    case Kind::RadioGroup: {
      int id = w->findChild<QButtonGroup*>(QStringLiteral("group"))->checkedId();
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
    default: return int(text::toNumber(value()));
  }
}

void Control::setNumber(int n) {
  QWidget* w = d_->widget;
  switch (d_->desc.kind) {
    case Kind::Spinner: static_cast<QSpinBox*>(w)->setValue(n); break;
    case Kind::CheckBox: static_cast<QCheckBox*>(w)->setChecked(n != 0); break;
    case Kind::RadioGroup: {
      auto* g = w->findChild<QButtonGroup*>(QStringLiteral("group"));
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
      t->setCurrentCell(n - 1, std::max(0, t->currentColumn()));
      break;
    }
    case Kind::Browse: {
      auto* v = static_cast<QTableView*>(w);
      v->setCurrentIndex(v->model()->index(n - 1, 0));
      break;
    }
    case Kind::Tabs: static_cast<QTabWidget*>(w)->setCurrentIndex(n - 1); break;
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
  d_->desc.caption = c;
  switch (d_->desc.kind) {
    case Kind::Label: static_cast<QLabel*>(w)->setText(qlines(c)); break;
    case Kind::OwnerButton: w->update(); break;
    case Kind::Button: case Kind::CheckBox: static_cast<QAbstractButton*>(w)->setText(qlines(c)); break;
    case Kind::Frame: static_cast<QGroupBox*>(w)->setTitle(qs(c)); break;
    default: setValue(c);
  }
}

std::string Control::caption() const {
  if (d_->desc.kind == Kind::CheckBox) return cp(static_cast<QCheckBox*>(d_->widget.data())->text());
  return d_->desc.kind == Kind::OwnerButton ? d_->desc.caption : value();
}

std::string Control::text() const {
  if (d_->desc.kind == Kind::ComboBox) return cp(static_cast<QComboBox*>(d_->widget.data())->currentText());
  if (d_->desc.kind == Kind::ListBox) {
    auto* l = static_cast<QListWidget*>(d_->widget.data());
    return l->currentItem() ? cp(l->currentItem()->text()) : "";
  }
  return value();
}

void Control::setEnabled(bool on) {
  d_->desc.enabled = on;
  if (d_->desc.kind == Kind::Timer) {
    if (on) timerStart(*d_);
    else timerStop(*d_);
  } else if (d_->widget) {
    d_->widget->setEnabled(on);
  }
}

void Control::setVisible(bool on) {
  d_->desc.visible = on;
  if (d_->widget) d_->widget->setVisible(on);
}

void Control::setRepaints(bool on) {
  if (d_->widget) d_->widget->setUpdatesEnabled(on);
}

bool Control::enabled() const { return d_->desc.kind == Kind::Timer ? d_->timerOn : d_->widget && d_->widget->isEnabled(); }
bool Control::visible() const { return d_->widget && !d_->widget->isHidden(); }

void Control::move(int x, int y) {
  d_->desc.x = x;
  d_->desc.y = y;
  if (d_->widget) d_->widget->move(x - margin(*d_), y - margin(*d_));
}

void Control::resize(int w, int h) {
  d_->desc.width = w;
  d_->desc.height = h;
  if (d_->widget) d_->widget->resize(w + 2 * margin(*d_), h + 2 * margin(*d_));
}

int Control::x() const { return d_->desc.x; }
int Control::y() const { return d_->desc.y; }
int Control::width() const { return d_->desc.width; }
int Control::height() const { return d_->desc.height; }

void Control::setFont(const Font& f) {
  d_->desc.font = f;
  if (d_->widget) d_->widget->setFont(qfont(f, QApplication::font()));
}

double Control::fontSize() const { return d_->widget ? d_->widget->font().pointSizeF() : 0; }

void Control::setCaret(int position) {
  if (auto* e = qobject_cast<QLineEdit*>(d_->widget.data())) e->setCursorPosition(position);
}

void Control::setColors(std::optional<Color> fore, std::optional<Color> back) {
  d_->desc.fore = fore;
  d_->desc.back = back;
  QWidget* w = d_->widget;
  if (!w) return;
  QPalette p = w->palette();
  if (fore) {
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) p.setColor(role, qcolor(*fore));
  }
  if (back) {
    for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button}) p.setColor(role, qcolor(*back));
  }
  w->setPalette(p);
  bool fill = back && !d_->desc.transparent;
  if (d_->desc.kind != Kind::OwnerButton) w->setAutoFillBackground(fill);
  w->update();
}

void Control::setItems(const std::vector<std::string>& items) {
  d_->desc.items = items;
  QWidget* w = d_->widget;
  switch (d_->desc.kind) {
    case Kind::ComboBox: {
      auto* cb = static_cast<QComboBox*>(w);
      cb->clear();
      for (auto& i : items) cb->addItem(qs(i));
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
      auto buttons = w->findChild<QButtonGroup*>(QStringLiteral("group"))->buttons();
      for (int i = 0; i < buttons.size() && i < int(items.size()); ++i) buttons[i]->setText(qs(items[i]));
      break;
    }
    case Kind::Grid: {
      auto* t = static_cast<QTableWidget*>(w);
      t->setColumnCount(std::max<int>(1, int(items.size())));
      QStringList h;
      for (auto& i : items) h << qs(i);
      t->setHorizontalHeaderLabels(h);
      break;
    }
    case Kind::Browse: refresh(); break;
    default: break;
  }
}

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

void Control::addItem(const std::string& item) {
  d_->desc.items.push_back(item);
  if (d_->desc.kind == Kind::ComboBox) static_cast<QComboBox*>(d_->widget.data())->addItem(qs(item));
  if (d_->desc.kind == Kind::ListBox) static_cast<QListWidget*>(d_->widget.data())->addItem(qs(item));
}

void Control::setPicture(const std::string& picture) {
  d_->desc.picture = picture;
  QWidget* w = d_->widget;
  if (!w) return;
  if (d_->desc.kind == Kind::Image) {
    auto* l = d_->desc.scroll && !d_->pages.empty() ? static_cast<QLabel*>(d_->pages[0].data())
                                                    : static_cast<QLabel*>(w);
    l->setPixmap(loadPicture(picture));
    if (d_->desc.scroll) l->resize(l->pixmap().size());
  }
  else if (auto* b = qobject_cast<QAbstractButton*>(w); b && d_->desc.kind != Kind::OwnerButton)
    b->setIcon(QIcon(loadPicture(picture)));
  w->update();
}

void Control::setFocus() {
  if (QWidget* f = d_->innerFocus()) f->setFocus(Qt::OtherFocusReason);
}

std::pair<int, int> Control::cursorPos() const {
  if (!d_->widget) return {0, 0};
  QWidget* origin = d_->desc.kind == Kind::Image && d_->desc.scroll && !d_->pages.empty() && d_->pages[0]
                        ? d_->pages[0].data()
                        : d_->widget.data();
  QPoint p = origin->mapFromGlobal(QCursor::pos());
  return {p.x(), p.y()};
}

void Control::setCursor(Cursor c) {
  if (d_->widget) d_->widget->setCursor(QCursor(qcursor(c)));
}

void Control::setContextMenu(std::vector<MenuItem> menu) {
  if (d_->contextMenuWidget) {
    for (const MenuItem& it : d_->contextMenu) d_->actions.erase(it.name);
    d_->contextMenuWidget->deleteLater();
  }
  d_->contextMenu = std::move(menu);
  d_->contextMenuWidget = d_->contextMenu.empty() || !d_->widget
                              ? nullptr
                              : buildMenu(d_->contextMenu, d_->widget, d_->actions);
}

void Control::setMenuItemEnabled(const std::string& item, bool on) {
  if (auto it = d_->actions.find(item); it != d_->actions.end() && it->second) it->second->setEnabled(on);
}

// A new cell of a grid column, aligned as the grid's description asks.
static QTableWidgetItem* gridCell(const ControlDesc& desc, int column, const std::string& text) {
  auto* item = new QTableWidgetItem(qs(text));
  if (column >= 0 && static_cast<std::size_t>(column) < desc.columnAlign.size())
    item->setTextAlignment(qalign(desc.columnAlign[static_cast<std::size_t>(column)]));
  return item;
}

void Control::setRows(const std::vector<std::vector<std::string>>& rows) {
  if (d_->desc.kind != Kind::Grid) return;
  auto* t = static_cast<QTableWidget*>(d_->widget.data());
  // The rows go in as one batch: the row count once, then the cells, with
  // repaints held until the grid is whole (or for as long as they were
  // held already).
  const bool held = !t->updatesEnabled();
  t->setUpdatesEnabled(false);
  t->setRowCount(0);
  t->setRowCount(static_cast<int>(rows.size()));
  const int columns = t->columnCount();
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    const std::vector<std::string>& row = rows[static_cast<std::size_t>(r)];
    for (int c = 0; c < static_cast<int>(row.size()) && c < columns; ++c)
      t->setItem(r, c, gridCell(d_->desc, c, row[static_cast<std::size_t>(c)]));
  }
  if (!held) t->setUpdatesEnabled(true);
}

void Control::addRow(const std::vector<std::string>& row) {
  if (d_->desc.kind != Kind::Grid) return;
  auto* t = static_cast<QTableWidget*>(d_->widget.data());
  int r = t->rowCount();
  t->insertRow(r);
  for (size_t c = 0; c < row.size() && int(c) < t->columnCount(); ++c)
    t->setItem(r, int(c), gridCell(d_->desc, int(c), row[c]));
}

std::string Control::cell(int row, int column) const {
  if (d_->desc.kind == Kind::Browse)
    return d_->desc.source.cell ? d_->desc.source.cell(row, column) : "";
  if (d_->desc.kind != Kind::Grid) return "";
  auto* t = static_cast<QTableWidget*>(d_->widget.data());
  QTableWidgetItem* i = t->item(row - 1, column - 1);
  return i ? cp(i->text()) : "";
}

void Control::setCell(int row, int column, const std::string& text) {
  if (d_->desc.kind != Kind::Grid) return;
  auto* t = static_cast<QTableWidget*>(d_->widget.data());
  if (row < 1 || row > t->rowCount() || column < 1 || column > t->columnCount()) return;
  if (QTableWidgetItem* i = t->item(row - 1, column - 1)) i->setText(qs(text));
  else t->setItem(row - 1, column - 1, gridCell(d_->desc, column - 1, text));
}

void Control::setRowColor(int row, Color fore) {
  if (d_->desc.kind != Kind::Grid) return;
  auto* t = static_cast<QTableWidget*>(d_->widget.data());
  for (int c = 0; c < t->columnCount(); ++c)
    if (QTableWidgetItem* i = t->item(row - 1, c)) i->setForeground(qcolor(fore));
}

void Control::setCellPicture(int row, int column, const std::string& picture) {
  if (d_->desc.kind != Kind::Grid) return;
  auto* t = static_cast<QTableWidget*>(d_->widget.data());
  if (row < 1 || row > t->rowCount() || column < 1 || column > t->columnCount()) return;
  QTableWidgetItem* i = t->item(row - 1, column - 1);
  if (!i) t->setItem(row - 1, column - 1, i = gridCell(d_->desc, column - 1, ""));
  i->setIcon(picture.empty() ? QIcon() : QIcon(loadPicture(picture)));
}

int Control::rowCount() const {
  if (d_->desc.kind == Kind::Grid) return static_cast<QTableWidget*>(d_->widget.data())->rowCount();
  if (d_->desc.kind == Kind::Browse) return d_->browseModel ? d_->browseModel->rowCount({}) : 0;
  if (d_->desc.kind == Kind::ComboBox || d_->desc.kind == Kind::ListBox) return int(items().size());
  return 0;
}

void Control::refresh() {
  if (d_->desc.kind != Kind::Browse || !d_->browseModel) return;
  int row = number();
  static_cast<BrowseModel*>(d_->browseModel)->reset();
  if (row > 0 && row <= rowCount()) setNumber(row);
}

void Control::setStatusText(int part, const std::string& text) {
  if (d_->desc.kind != Kind::StatusBar || !d_->widget) return;
  auto labels = d_->widget->findChildren<QLabel*>();
  if (part >= 1 && part <= labels.size()) labels[part - 1]->setText(qs(text));
}

void Control::start() { setEnabled(true); }
void Control::stop() { setEnabled(false); }

QWidget* Control::hostWidget() const { return d_->desc.kind == Kind::Host ? d_->widget.data() : nullptr; }

void Control::placeInHost(QWidget* w) {
  QWidget* h = hostWidget();
  if (!h || !w) return;
  w->setParent(h);
  h->layout()->addWidget(w);
  // Focus and keys given to the host go to what it holds, as a click there does.
  h->setFocusProxy(w);
  w->show();
}

}  // namespace velmora::gui
