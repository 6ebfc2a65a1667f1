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

#include "platform/gui/impl.h"
#include "platform/gui/owner_button.h"
#include "platform/gui/qtext.h"
#include "platform/text/strings.h"

namespace velmora::gui {
namespace {

QString qlines(const std::string& crlf) {
  return qs(text::replaceAll(crlf, "\r\n", "\n"));
}

std::string crlf(const QString& s) { return text::replaceAll(cp(s), "\n", "\r\n"); }

Qt::Alignment qalign(Align a) {
  switch (a) {
    case Align::Center: return Qt::AlignHCenter | Qt::AlignVCenter;
    case Align::Right: return Qt::AlignRight | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
  }
}

// Browse rows asked from the caller's source each time they are drawn.
class BrowseModel : public QAbstractTableModel {
 public:
  explicit BrowseModel(ControlImpl* c, QObject* parent) : QAbstractTableModel(parent), c_(c) {}
  int rowCount(const QModelIndex& p) const override {
    return p.isValid() || !c_->desc.source.rowCount ? 0 : c_->desc.source.rowCount();
  }
  int columnCount(const QModelIndex& p) const override {
    return p.isValid() ? 0 : std::max<int>(1, int(c_->desc.items.size()));
  }
  QVariant data(const QModelIndex& i, int role) const override {
    if (role == Qt::DisplayRole && c_->desc.source.cell)
      return qs(c_->desc.source.cell(i.row() + 1, i.column() + 1));
    if (role == Qt::ForegroundRole && c_->desc.source.rowColor)
      if (auto col = c_->desc.source.rowColor(i.row() + 1)) return QBrush(qcolor(*col));
    return {};
  }
  QVariant headerData(int s, Qt::Orientation o, int role) const override {
    if (o == Qt::Horizontal && role == Qt::DisplayRole && s < int(c_->desc.items.size()))
      return qs(c_->desc.items[s]);
    return {};
  }
  void reset() {
    beginResetModel();
    endResetModel();
  }

 private:
  ControlImpl* c_;
};

// Clicks, double clicks, focus, keys and the context menu of one control.
class ControlEvents : public QObject {
 public:
  ControlEvents(ControlImpl* c, QObject* parent) : QObject(parent), c_(c) {}

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    Events& on = c_->desc.on;
    switch (e->type()) {
      case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton && nativeClick() == false && on.click)
          runHandler(on.click);
        break;
      case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton && on.mouseDown) on.mouseDown();
        break;
      case QEvent::MouseButtonDblClick:
        runHandler(on.dblclick);
        break;
      case QEvent::FocusIn:
        if (auto* edit = qobject_cast<QLineEdit*>(c_->widget.data()); edit && c_->desc.selectOnFocus) {
          edit->selectAll();
          // again once the click that gave the focus has placed the caret
          QTimer::singleShot(0, edit, [edit] { edit->selectAll(); });
        }
        runHandler(on.gotFocus);
        break;
      case QEvent::FocusOut:
        runHandler(on.lostFocus);
        break;
      case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(e);
        int mods = int(k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
        if (KeyHandler h = on.keyPress; h && h(k->key(), mods)) return true;
        break;
      }
      case QEvent::ContextMenu:
        if (c_->contextMenuWidget) {
          c_->contextMenuWidget->popup(static_cast<QContextMenuEvent*>(e)->globalPos());
          return true;
        }
        break;
      default:
        break;
    }
    return false;
  }

 private:
  bool nativeClick() const {
    switch (c_->desc.kind) {
      case Kind::Button: case Kind::OwnerButton: case Kind::CheckBox: case Kind::RadioGroup:
        return true;
      default:
        return false;
    }
  }
  ControlImpl* c_;
};

void fireChange(ControlImpl* c) { runHandler(c->desc.on.change); }

}  // namespace

void fireListClosed(ControlImpl* c) {
  if (!c->listClosePending) return;
  c->listClosePending = false;
  runHandler(c->desc.on.listClosed);
}

namespace {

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

QRegularExpression maskPattern(const std::string& mask) {
  // Each position may be left out from the end on: the text is a prefix.
  QString re = "^";
  int open = 0;
  for (char m : mask) {
    QString cls;
    switch (m) {
      case '9': cls = "[0-9]"; break;
      case '#': cls = "[0-9+\\- ]"; break;
      case 'A': case 'a': case 'N': cls = "\\p{L}"; break;
      case 'X': case 'x': case '!': cls = "."; break;
      default: cls = QRegularExpression::escape(QString(QChar(m)));
    }
    re += "(?:" + cls;
    ++open;
  }
  for (int i = 0; i < open; ++i) re += ")?";
  return QRegularExpression(re + "$");
}

// A number entry's mask ("999", "99.9"): as many integer places as the
// nines before its point, as many decimals as after it; typed from the left
// like any number, a decimal comma taken for the point.
QRegularExpression numberPattern(const std::string& mask) {
  size_t dot = mask.find('.');
  int whole = int(dot == std::string::npos ? mask.size() : dot);
  int decimals = dot == std::string::npos ? 0 : int(mask.size() - dot - 1);
  QString re = QString("^-?[0-9]{0,%1}").arg(whole);
  if (decimals > 0) re += QString("(?:[.,][0-9]{0,%1})?").arg(decimals);
  return QRegularExpression(re + "$");
}

QWidget* makeTextBox(ControlImpl& c, QWidget* parent) {
  auto* e = new QLineEdit(parent);
  const ControlDesc& d = c.desc;
  switch (d.mode) {
    case TextMode::Password: e->setEchoMode(QLineEdit::Password); break;
    case TextMode::Date: e->setInputMask(QStringLiteral("99.99.9999;_")); break;
    case TextMode::Number:
      if (!d.mask.empty()) {
        e->setValidator(new QRegularExpressionValidator(numberPattern(d.mask), e));
        e->setMaxLength(int(d.mask.size()) + 1);
        break;
      }
      [[fallthrough]];
    case TextMode::Masked:
      e->setValidator(new QRegularExpressionValidator(
          maskPattern(d.mask.empty() ? std::string(d.mode == TextMode::Number ? 10 : 255, d.mode == TextMode::Number ? '9' : 'X')
                                     : d.mask),
          e));
      if (!d.mask.empty()) e->setMaxLength(int(d.mask.size()));
      break;
    default: break;
  }
  if (d.maxLength > 0) e->setMaxLength(d.maxLength);
  e->setReadOnly(d.readOnly);
  e->setAlignment(qalign(d.align));
  e->setText(qs(d.caption));
  QObject::connect(e, &QLineEdit::textChanged, c.guard.get(), [p = &c] { fireChange(p); });
  return e;
}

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

QWidget* makeDateButton(ControlImpl& c, QWidget* parent) {
  auto* b = new DateButton(&c, parent);
  if (auto dt = text::parseDate(c.desc.caption)) b->setDate(QDate(dt->year, dt->month, dt->day));
  return b;
}

QWidget* makeToolBar(ControlImpl& c, QWidget* parent) {
  auto* bar = new QToolBar(parent);
  bar->setIconSize(QSize(24, 24));
  WindowImpl* win = c.win;
  for (const ToolButton& t : c.desc.tools) {
    if (t.name.empty()) {
      bar->addSeparator();
      continue;
    }
    auto* b = new QToolButton(bar);
    b->setObjectName(qs(t.name));
    b->setIcon(QIcon(loadPicture(t.picture)));
    b->setToolTip(qs(t.tooltip));
    if (!t.caption.empty()) {
      b->setText(qs(t.caption));
      b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
    b->setCheckable(t.checkable);
    b->setAutoRaise(true);
    if (c.desc.toolSize > 0 && t.caption.empty()) {
      b->setFixedSize(c.desc.toolSize, c.desc.toolSize);
      b->setIconSize(QSize(c.desc.toolSize - 4, c.desc.toolSize - 4));
    }
    auto rec = std::make_unique<ControlImpl>();
    rec->guard = std::make_unique<QObject>();
    rec->desc.name = t.name;
    rec->desc.kind = Kind::Button;
    rec->desc.picture = t.picture;
    rec->desc.caption = t.caption;
    rec->desc.tooltip = t.tooltip;
    rec->desc.on.click = t.click;
    rec->win = win;
    rec->widget = b;
    rec->handle = std::make_unique<Control>(rec.get());
    ControlImpl* raw = rec.get();
    if (!t.dropDown.empty()) {
      b->setMenu(buildMenu(t.dropDown, b, raw->actions));
      b->setPopupMode(t.click ? QToolButton::MenuButtonPopup : QToolButton::InstantPopup);
    }
    QObject::connect(b, &QToolButton::clicked, raw->guard.get(), [raw] { runHandler(raw->desc.on.click); });
    bar->addWidget(b);
    win->controls.push_back(std::move(rec));
  }
  return bar;
}

// Column widths of a grid or browse; a column of width 0 is not shown (its
// cells still hold their values).
void setColumnWidths(QTableView* v, const std::vector<int>& widths) {
  for (size_t i = 0; i < widths.size(); ++i) {
    v->setColumnWidth(int(i), widths[i]);
    v->setColumnHidden(int(i), widths[i] == 0);
  }
}

// A label in a symbol font the system lacks ("WingDings"): the signs the
// program uses are drawn as shapes, so they look as that font draws them.
class SymbolLabel : public QLabel {
 public:
  using QLabel::QLabel;

 protected:
  void paintEvent(QPaintEvent* e) override {
    if (text() != QString(QChar(0xA4))) {
      QLabel::paintEvent(e);
      return;
    }
    // Code 164 of that font: a ring with a dot in its middle (a target mark).
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QColor c = palette().color(QPalette::WindowText);
    const qreal size = std::min<qreal>(std::min(width(), height()) - 1, QFontInfo(font()).pixelSize() * 0.8);
    const QPointF centre(width() / 2.0, height() / 2.0);
    const qreal pen = std::max<qreal>(1.5, size / (font().bold() ? 7.0 : 9.0));
    p.setPen(QPen(c, pen));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, size / 2.0 - pen / 2.0, size / 2.0 - pen / 2.0);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(centre, size / 5.0, size / 5.0);
  }
};

bool missingSymbolFont(const Font& f) {
  if (QString::fromStdString(f.name).compare(QStringLiteral("WingDings"), Qt::CaseInsensitive) != 0) return false;
  return !QFontInfo(QFont(QString::fromStdString(f.name))).family().contains(QStringLiteral("wingdings"),
                                                                                Qt::CaseInsensitive);
}

QWidget* makeWidget(ControlImpl& c, QWidget* parent) {
  const ControlDesc& d = c.desc;
  ControlImpl* p = &c;
  switch (d.kind) {
    case Kind::Label: {
      auto* l = missingSymbolFont(d.font) ? new SymbolLabel(qlines(d.caption), parent)
                                          : new QLabel(qlines(d.caption), parent);
      l->setAlignment(qalign(d.align));
      l->setWordWrap(true);
      if (d.sunken) l->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
      return l;
    }
    case Kind::OwnerButton: {
      auto* b = new OwnerButtonWidget(p, parent);
      QObject::connect(b, &QAbstractButton::clicked, p->guard.get(), [p] { runHandler(p->desc.on.click); });
      return b;
    }
    case Kind::Button: {
      auto* b = new QPushButton(qlines(d.caption), parent);
      if (!d.picture.empty()) b->setIcon(QIcon(loadPicture(d.picture)));
      QObject::connect(b, &QPushButton::clicked, p->guard.get(), [p] { runHandler(p->desc.on.click); });
      return b;
    }
    case Kind::TextBox: return makeTextBox(c, parent);
    case Kind::EditBox: {
      auto* e = new QPlainTextEdit(parent);
      e->setPlainText(qlines(d.caption));
      e->setReadOnly(d.readOnly);
      QObject::connect(e, &QPlainTextEdit::textChanged, p->guard.get(), [p] {
        auto* e = static_cast<QPlainTextEdit*>(p->widget.data());
        if (p->desc.maxLength > 0 && e->toPlainText().size() > p->desc.maxLength) {
          QString t = e->toPlainText().left(p->desc.maxLength);
          e->setPlainText(t);
          e->moveCursor(QTextCursor::End);
          return;
        }
        fireChange(p);
      });
      return e;
    }
    case Kind::DatePicker: {
      if (d.width > 0 && d.width < 40) return makeDateButton(c, parent);
      auto* e = new QDateEdit(parent);
      e->setCalendarPopup(true);
      e->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
      e->setDate(QDate::currentDate());
      if (auto dt = text::parseDate(d.caption)) e->setDate(QDate(dt->year, dt->month, dt->day));
      QObject::connect(e, &QDateEdit::dateChanged, p->guard.get(), [p] { fireChange(p); });
      return e;
    }
    case Kind::Spinner: {
      auto* s = new QSpinBox(parent);
      s->setRange(d.min, d.max);
      s->setValue(int(text::toNumber(d.caption)));
      QObject::connect(s, &QSpinBox::valueChanged, p->guard.get(), [p] { fireChange(p); });
      return s;
    }
    case Kind::CheckBox: {
      auto* b = new QCheckBox(qs(d.caption), parent);
      QObject::connect(b, &QCheckBox::clicked, p->guard.get(), [p] { runHandler(p->desc.on.click); });
      QObject::connect(b, &QCheckBox::toggled, p->guard.get(), [p] { fireChange(p); });
      return b;
    }
    case Kind::RadioGroup: {
      auto* box = new QWidget(parent);
      QBoxLayout* lay = d.horizontal ? static_cast<QBoxLayout*>(new QHBoxLayout(box)) : new QVBoxLayout(box);
      lay->setContentsMargins(0, 0, 0, 0);
      lay->setSpacing(0);
      auto* group = new QButtonGroup(box);
      group->setObjectName(QStringLiteral("group"));
      int id = 1;
      for (const std::string& it : d.items) {
        auto* r = new QRadioButton(qs(it), box);
        group->addButton(r, id++);
        lay->addWidget(r);
      }
      QObject::connect(group, &QButtonGroup::idClicked, p->guard.get(), [p] { runHandler(p->desc.on.click); });
      QObject::connect(group, &QButtonGroup::idToggled, p->guard.get(), [p](int, bool on) { if (on) fireChange(p); });
      return box;
    }
    case Kind::ComboBox: {
      auto* cb = new DropListBox(parent, p);
      cb->setEditable(d.editable);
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
    case Kind::ListBox: {
      auto* l = new QListWidget(parent);
      for (const std::string& it : d.items) l->addItem(qs(it));
      QObject::connect(l, &QListWidget::currentRowChanged, p->guard.get(), [p] { fireChange(p); });
      return l;
    }
    case Kind::Grid: {
      auto* t = new QTableWidget(0, std::max<int>(1, int(d.items.size())), parent);
      QStringList h;
      for (const std::string& it : d.items) h << qs(it);
      t->setHorizontalHeaderLabels(h);
      if (std::all_of(d.items.begin(), d.items.end(), [](const std::string& it) { return it.empty(); }))
        t->horizontalHeader()->hide();
      t->verticalHeader()->hide();
      t->verticalHeader()->setDefaultSectionSize(t->fontMetrics().height() + 6);
      t->setSelectionBehavior(QAbstractItemView::SelectRows);
      t->setSelectionMode(QAbstractItemView::SingleSelection);
      t->setEditTriggers(QAbstractItemView::NoEditTriggers);
      setColumnWidths(t, d.columnWidths);
      t->horizontalHeader()->setStretchLastSection(true);
      QObject::connect(t, &QTableWidget::currentCellChanged, p->guard.get(), [p](int r, int, int pr, int) {
        if (r != pr) fireChange(p);
      });
      return t;
    }
    case Kind::Browse: {
      auto* v = new QTableView(parent);
      auto* m = new BrowseModel(p, v);
      p->browseModel = m;
      v->setModel(m);
      v->verticalHeader()->hide();
      v->verticalHeader()->setDefaultSectionSize(v->fontMetrics().height() + 6);
      v->setSelectionBehavior(QAbstractItemView::SelectRows);
      v->setSelectionMode(QAbstractItemView::SingleSelection);
      v->setEditTriggers(QAbstractItemView::NoEditTriggers);
      setColumnWidths(v, d.columnWidths);
      v->horizontalHeader()->setStretchLastSection(true);
      QObject::connect(v->selectionModel(), &QItemSelectionModel::currentRowChanged, p->guard.get(), [p] { fireChange(p); });
      return v;
    }
    case Kind::Image: {
      if (d.scroll) {
        auto* area = new QScrollArea(parent);
        area->setFrameShape(QFrame::NoFrame);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        area->setWidgetResizable(false);
        area->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        auto* l = new QLabel(area);
        l->setObjectName(qs(d.name + "Picture"));
        area->setWidget(l);
        p->pages.push_back(l);
        return area;
      }
      auto* l = new QLabel(parent);
      l->setScaledContents(d.stretch);
      return l;
    }
    case Kind::Frame: return new QGroupBox(qs(d.caption), parent);
    case Kind::Tabs: {
      auto* t = new QTabWidget(parent);
      for (std::size_t i = 0; i < d.items.size(); ++i) {
        auto* page = new QWidget(t);
        const std::string picture = i < d.pictures.size() ? d.pictures[i] : std::string();
        if (picture.empty()) t->addTab(page, qs(d.items[i]));
        else t->addTab(page, QIcon(loadPicture(picture)), qs(d.items[i]));
        p->pages.push_back(page);
      }
      QObject::connect(t, &QTabWidget::currentChanged, p->guard.get(), [p] { fireChange(p); });
      return t;
    }
    case Kind::ToolBar: return makeToolBar(c, parent);
    case Kind::StatusBar: {
      auto* s = new QStatusBar(parent);
      s->setSizeGripEnabled(false);
      for (const std::string& it : d.items) s->addWidget(new QLabel(qs(it), s), 1);
      return s;
    }
    case Kind::Host: {
      auto* h = new QWidget(parent);
      auto* lay = new QVBoxLayout(h);
      lay->setContentsMargins(0, 0, 0, 0);
      return h;
    }
    case Kind::Timer: return nullptr;
  }
  return nullptr;
}

// Owner-drawn buttons take one pixel more on every side for their outline.
int margin(const ControlImpl& c) { return c.desc.kind == Kind::OwnerButton ? 1 : 0; }

// A label sized to its text: as wide as its longest line when it was given
// no width, and at least as high as its lines wrapped at its width.
void fitLabelToText(ControlImpl& c) {
  auto* l = qobject_cast<QLabel*>(c.widget);
  if (!l) return;
  ControlDesc& d = c.desc;
  const QMargins edges = l->contentsMargins();
  const int spare = edges.left() + edges.right() + 2 * l->margin();
  if (d.width == 0) {
    const QRect lines = l->fontMetrics().boundingRect(QRect(0, 0, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX),
                                                       Qt::TextExpandTabs, l->text());
    d.width = lines.width() + spare + 1;
  }
  d.height = std::max(d.height, l->heightForWidth(d.width));
  l->setGeometry(d.x, d.y, d.width, d.height);
}

// A caption on one line whose font is made a point smaller at a time, down
// to 6 points, until the caption fits the control's width (an owner-drawn
// button paints its caption a pixel in from each side).
void shrinkFontToFit(ControlImpl& c) {
  QWidget* w = c.widget;
  ControlDesc& d = c.desc;
  int room = 0;
  if (auto* l = qobject_cast<QLabel*>(w)) room = l->contentsRect().width() - 2 * l->margin();
  else if (d.kind == Kind::OwnerButton) room = d.width - 2;
  else return;
  const QString caption = qlines(d.caption);
  QFont f = w->font();
  if (f.pointSizeF() <= 0) return;
  while (f.pointSizeF() > 6 && QFontMetrics(f).horizontalAdvance(caption) > room)
    f.setPointSizeF(std::max(6.0, f.pointSizeF() - 1));
  w->setFont(f);
  d.font.size = f.pointSizeF();
}

}  // namespace

QWidget* ControlImpl::innerFocus() const {
  if (desc.kind == Kind::RadioGroup && widget) {
    auto* g = widget->findChild<QButtonGroup*>(QStringLiteral("group"));
    if (g && g->checkedButton()) return g->checkedButton();
    if (g && !g->buttons().isEmpty()) return g->buttons().first();
  }
  return widget;
}

// The drop-down list of a combo box: at most `height` pixels high (the
// list scrolls beyond), on its own background. The list is a window of its
// own, so the combo's colours do not reach it.
static void shapeComboList(QComboBox& cb, int height, std::optional<Color> back) {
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

void buildControl(ControlImpl& c) {
  ControlDesc& d = c.desc;
  if (d.kind == Kind::Timer) {
    c.guard = std::make_unique<QObject>();
    if (d.enabled) timerStart(c);
    return;
  }
  auto* ev = new ControlEvents(&c, nullptr);
  c.guard.reset(ev);
  QWidget* parent = c.win->parentFor(d);
  QWidget* w = makeWidget(c, parent);
  c.widget = w;
  w->setObjectName(qs(d.name));
  int m = margin(c);
  if (d.kind == Kind::StatusBar && d.width == 0) {
    d.width = parent->width();
    d.height = w->sizeHint().height();
    d.y = parent->height() - d.height;
  }
  if (d.kind == Kind::ToolBar && d.width == 0) d.width = parent->width();
  if (d.kind == Kind::ToolBar && d.height == 0) d.height = w->sizeHint().height();
  if (d.kind == Kind::Image) {
    QPixmap px = loadPicture(d.picture);
    auto* picture = d.scroll ? static_cast<QLabel*>(c.pages[0].data()) : static_cast<QLabel*>(w);
    picture->setPixmap(px);
    picture->resize(px.size());
    if (d.width == 0 || d.height == 0) {
      d.width = px.width();
      d.height = px.height();
    }
  }
  w->setGeometry(d.x - m, d.y - m, d.width + 2 * m, d.height + 2 * m);
  if (!d.font.name.empty() || d.font.size > 0 || d.font.bold || d.font.italic || d.font.underline)
    w->setFont(qfont(d.font, w->font()));
  if (d.kind == Kind::Label && d.fitText) fitLabelToText(c);
  if (d.shrinkToFit) shrinkFontToFit(c);
  c.handle->setColors(d.fore, d.back);
  if (d.transparent) w->setAutoFillBackground(false);
  if (!d.tooltip.empty()) w->setToolTip(qs(d.tooltip));
  if (auto* cb = qobject_cast<QComboBox*>(w)) shapeComboList(*cb, d.listHeight, d.listBack);
  w->setEnabled(d.enabled);
  QList<QWidget*> targets{w};
  if (auto* sa = qobject_cast<QAbstractScrollArea*>(w)) targets << sa->viewport();
  if (auto* cb = qobject_cast<QComboBox*>(w); cb && cb->lineEdit()) targets << cb->lineEdit();
  if (d.kind == Kind::RadioGroup)
    for (QWidget* r : w->findChildren<QRadioButton*>()) targets << r;
  for (QWidget* t : targets) t->installEventFilter(ev);
  // A frame stays behind the other controls, and above the frames added
  // before it, so a frame drawn inside another one shows.
  if (d.kind == Kind::Frame) {
    QWidget* firstOther = nullptr;
    for (QObject* o : parent->children()) {
      auto* sibling = qobject_cast<QWidget*>(o);
      if (!sibling || sibling == w || qobject_cast<QGroupBox*>(sibling)) continue;
      firstOther = sibling;
      break;
    }
    if (firstOther) w->stackUnder(firstOther);
    else w->raise();
  }
  w->setVisible(d.visible);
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

void Control::setFont(const Font& f) {
  d_->desc.font = f;
  if (d_->widget) d_->widget->setFont(qfont(f, QApplication::font()));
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

void Control::setRows(const std::vector<std::vector<std::string>>& rows) {
  if (d_->desc.kind != Kind::Grid) return;
  auto* t = static_cast<QTableWidget*>(d_->widget.data());
  // The rows go in as one batch: the row count once, then the cells, with
  // repaints held until the grid is whole.
  t->setUpdatesEnabled(false);
  t->setRowCount(0);
  t->setRowCount(static_cast<int>(rows.size()));
  const int columns = t->columnCount();
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    const std::vector<std::string>& row = rows[static_cast<std::size_t>(r)];
    for (int c = 0; c < static_cast<int>(row.size()) && c < columns; ++c)
      t->setItem(r, c, new QTableWidgetItem(qs(row[static_cast<std::size_t>(c)])));
  }
  t->setUpdatesEnabled(true);
}

void Control::addRow(const std::vector<std::string>& row) {
  if (d_->desc.kind != Kind::Grid) return;
  auto* t = static_cast<QTableWidget*>(d_->widget.data());
  int r = t->rowCount();
  t->insertRow(r);
  for (size_t c = 0; c < row.size() && int(c) < t->columnCount(); ++c)
    t->setItem(r, int(c), new QTableWidgetItem(qs(row[c])));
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
  else t->setItem(row - 1, column - 1, new QTableWidgetItem(qs(text)));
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
  if (!i) t->setItem(row - 1, column - 1, i = new QTableWidgetItem());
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
  w->show();
}

// ---- properties by name ----

std::string Control::get(const std::string& property) const {
  const std::string p = text::lower(property);
  const ControlDesc& d = d_->desc;
  if (p == "value") return value();
  if (p == "text") {
    if (d.kind == Kind::ComboBox) return cp(static_cast<QComboBox*>(d_->widget.data())->currentText());
    if (d.kind == Kind::ListBox) {
      auto* l = static_cast<QListWidget*>(d_->widget.data());
      return l->currentItem() ? cp(l->currentItem()->text()) : "";
    }
    return value();
  }
  if (p == "caption") {
    if (d.kind == Kind::CheckBox) return cp(static_cast<QCheckBox*>(d_->widget.data())->text());
    return d.kind == Kind::OwnerButton ? d.caption : value();
  }
  if (p == "enabled") return enabled() ? "1" : "0";
  if (p == "visible") return visible() ? "1" : "0";
  if (p == "x") return std::to_string(d.x);
  if (p == "y") return std::to_string(d.y);
  if (p == "width") return std::to_string(d.width);
  if (p == "height") return std::to_string(d.height);
  if (p == "fontname") return d_->widget ? cp(d_->widget->font().family()) : "";
  if (p == "fontsize") return d_->widget ? text::formatNumber(d_->widget->font().pointSizeF(), 0, 0) : "";
  if (p == "fontbold") return d_->widget && d_->widget->font().bold() ? "1" : "0";
  if (p == "forecolor") return d.fore ? colorText(*d.fore) : "";
  if (p == "backcolor") return d.back ? colorText(*d.back) : "";
  if (p == "items") {
    std::string r;
    for (auto& i : items()) r += (r.empty() ? "" : "\r\n") + i;
    return r;
  }
  if (p == "itemcount" || p == "rowcount") return std::to_string(rowCount());
  if (p == "cargo") return d.cargo;
  if (p == "picture") return d.picture;
  if (p == "readonly") return d.readOnly ? "1" : "0";
  if (p == "interval") return std::to_string(d.interval);
  if (p == "caret")
    if (auto* e = qobject_cast<QLineEdit*>(d_->widget.data())) return std::to_string(e->cursorPosition());
  if (p == "focused") return d_->win->handle->focusedControl() == d.name ? "1" : "0";
  return "";
}

bool Control::set(const std::string& property, const std::string& v) {
  const std::string p = text::lower(property);
  int n = int(text::toNumber(v));
  if (p == "value" || p == "text") setValue(v);
  else if (p == "caption") setCaption(v);
  else if (p == "enabled") setEnabled(n != 0);
  else if (p == "visible") setVisible(n != 0);
  else if (p == "x") move(n, d_->desc.y);
  else if (p == "y") move(d_->desc.x, n);
  else if (p == "width") resize(n, d_->desc.height);
  else if (p == "height") resize(d_->desc.width, n);
  else if (p == "fontname") { Font f = d_->desc.font; f.name = v; setFont(f); }
  else if (p == "fontsize") { Font f = d_->desc.font; f.size = text::toNumber(v); setFont(f); }
  else if (p == "fontbold") { Font f = d_->desc.font; f.bold = n != 0; setFont(f); }
  else if (p == "forecolor") { auto c = parseColor(v); if (!c) return false; setColors(c, d_->desc.back); }
  else if (p == "backcolor") { auto c = parseColor(v); if (!c) return false; setColors(d_->desc.fore, c); }
  else if (p == "items") setItems(v.empty() ? std::vector<std::string>{} : text::splitPlain(v, "\r\n"));
  else if (p == "cargo") d_->desc.cargo = v;
  else if (p == "caret") {
    auto* e = qobject_cast<QLineEdit*>(d_->widget.data());
    if (!e) return false;
    e->setCursorPosition(n);
  }
  else if (p == "picture") setPicture(v);
  else if (p == "interval") { d_->desc.interval = n; if (d_->timerOn) timerStart(*d_); }
  else if (p == "readonly") {
    d_->desc.readOnly = n != 0;
    if (auto* e = qobject_cast<QLineEdit*>(d_->widget.data())) e->setReadOnly(n != 0);
    if (auto* e = qobject_cast<QPlainTextEdit*>(d_->widget.data())) e->setReadOnly(n != 0);
  } else if (p == "caret") {
    auto* e = qobject_cast<QLineEdit*>(d_->widget.data());
    if (!e) return false;
    e->setCursorPosition(n);
  } else return false;
  return true;
}

}  // namespace velmora::gui
