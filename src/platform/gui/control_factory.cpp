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
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QTableView>
#include <QTextDocument>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/gui/control_widgets.h"
#include "platform/gui/impl.h"
#include "platform/gui/owner_button.h"
#include "platform/gui/qtext.h"
#include "platform/text/strings.h"

namespace velmora::gui {

Qt::Alignment qalign(Align a) {
  switch (a) {
    case Align::Center: return Qt::AlignHCenter | Qt::AlignVCenter;
    case Align::Right: return Qt::AlignRight | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
  }
}

namespace {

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

// The rows of a grid or browse: no row headers, whole rows chosen one at a
// time, nothing edited in place, the last column taking the spare width.
void shapeRows(QTableView* v, const std::vector<int>& columnWidths) {
  v->verticalHeader()->hide();
  v->verticalHeader()->setDefaultSectionSize(v->fontMetrics().height() + 6);
  v->setSelectionBehavior(QAbstractItemView::SelectRows);
  v->setSelectionMode(QAbstractItemView::SingleSelection);
  v->setEditTriggers(QAbstractItemView::NoEditTriggers);
  setColumnWidths(v, columnWidths);
  v->horizontalHeader()->setStretchLastSection(true);
}

// A label that keeps drawing its plain text as it did when it takes the
// focus (a window may give the focus to its title so no button shows it):
// the toolkit's label would build a text document for its text then, to
// select or follow links in it, which a plain caption has none of, and draw
// it through that document from then on.
class TextLabel : public QLabel {
 public:
  using QLabel::QLabel;

 protected:
  void focusInEvent(QFocusEvent* e) override {
    const bool plain = textFormat() == Qt::PlainText || (textFormat() == Qt::AutoText && !Qt::mightBeRichText(text()));
    if (plain && (textInteractionFlags() & ~Qt::LinksAccessibleByMouse) == Qt::NoTextInteraction)
      QFrame::focusInEvent(e);
    else
      QLabel::focusInEvent(e);
  }
};

// A label in a symbol font the system lacks ("WingDings"): the signs the
// program uses are drawn as shapes, so they look as that font draws them.
class SymbolLabel : public TextLabel {
 public:
  using TextLabel::TextLabel;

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
  // Through qfont, which makes the program's own faces known first.
  return !QFontInfo(qfont(f, QFont())).family().contains(QStringLiteral("wingdings"), Qt::CaseInsensitive);
}

QWidget* makeWidget(ControlImpl& c, QWidget* parent) {
  const ControlDesc& d = c.desc;
  ControlImpl* p = &c;
  switch (d.kind) {
    case Kind::Label: {
      auto* l = missingSymbolFont(d.font) ? new SymbolLabel(qlines(d.caption), parent)
                                          : new TextLabel(qlines(d.caption), parent);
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
      shapeRows(t, d.columnWidths);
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
      shapeRows(v, d.columnWidths);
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
      for (std::size_t i = 0; i < d.items.size(); ++i) {
        auto* part = new QLabel(qs(d.items[i]), s);
        const int width = i < d.itemWidths.size() ? d.itemWidths[i] : 0;
        // A part without a width is cut rather than pushing the others out.
        if (width > 0) part->setFixedWidth(width);
        else part->setMinimumWidth(1);
        s->addWidget(part, width > 0 ? 0 : 1);
      }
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

// Where a combo box that cannot be typed in draws its shown entry: the
// style's edit field, a pixel in from each side.
QRect comboTextArea(const QComboBox& cb) {
  QStyleOptionComboBox opt;
  opt.initFrom(&cb);
  opt.editable = cb.isEditable();
  opt.frame = cb.hasFrame();
  return cb.style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, &cb).adjusted(1, 0, -1, 0);
}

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

// A caption on one line whose font is made a point smaller at a time, down
// to 6 points, until the caption fits the control's width (an owner-drawn
// button paints its caption a pixel in from each side). One that does not
// fit even then is cut at its end (a label here, a button where it is
// painted) and shows whole as the control's tool tip.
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
  if (QFontMetrics(f).horizontalAdvance(caption) <= room) return;
  if (auto* l = qobject_cast<QLabel*>(w)) l->setText(QFontMetrics(f).elidedText(caption, Qt::ElideRight, room));
  if (d.tooltip.empty()) d.tooltip = d.caption;
}

}  // namespace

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
  if (d.kind == Kind::ComboBox && d.fitText) fitComboToItems(c);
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

}  // namespace velmora::gui
