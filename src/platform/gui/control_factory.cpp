// The control factory: makes each control's widget through the maker of its
// kind, then places it, gives it its font, colours and event filter.
#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QRadioButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/gui/control_makers.h"
#include "platform/gui/control_widgets.h"
#include "platform/gui/qtext.h"

namespace velmora::gui {

// Any alignment but centre and right, left included, maps to left; every result is centred
// vertically.
Qt::Alignment qalign(Align a) {
  switch (a) {
    case Align::Center: return Qt::AlignHCenter | Qt::AlignVCenter;
    case Align::Right: return Qt::AlignRight | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
  }
}

namespace {

QWidget* makeImage(ControlImpl& c, QWidget* parent) {
  const ControlDesc& d = c.desc;
  ControlImpl* p = &c;
  // A scrolled picture sits in a label inside a frameless area that scrolls only vertically; the
  // label goes into pages so buildControl finds it at pages[0] to set the pixmap.
  if (d.scroll) {
    auto* area = new QScrollArea(parent);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // A non-resizable inner widget keeps the label at the picture's size, so a tall picture
    // scrolls rather than being squeezed into the area.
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

QWidget* makeTabs(ControlImpl& c, QWidget* parent) {
  const ControlDesc& d = c.desc;
  ControlImpl* p = &c;
  auto* t = new QTabWidget(parent);
  for (std::size_t i = 0; i < d.items.size(); ++i) {
    auto* page = new QWidget(t);
    // The pictures list may be shorter than the items; tabs beyond it, or with an empty name, get
    // no icon.
    const std::string picture = i < d.pictures.size() ? d.pictures[i] : std::string();
    if (picture.empty()) t->addTab(page, qs(d.items[i]));
    else t->addTab(page, QIcon(loadPicture(picture)), qs(d.items[i]));
    p->pages.push_back(page);
  }
  QObject::connect(t, &QTabWidget::currentChanged, p->guard.get(), [p] { fireChange(p); });
  return t;
}

QWidget* makeStatusBar(ControlImpl& c, QWidget* parent) {
  const ControlDesc& d = c.desc;
  auto* s = new QStatusBar(parent);
  s->setSizeGripEnabled(false);
  for (std::size_t i = 0; i < d.items.size(); ++i) {
    auto* part = new QLabel(qs(d.items[i]), s);
    // Parts beyond the widths list count as width 0.
    const int width = i < d.itemWidths.size() ? d.itemWidths[i] : 0;
    // A part without a width is cut rather than pushing the others out.
    if (width > 0) part->setFixedWidth(width);
    else part->setMinimumWidth(1);
    // Fixed parts do not stretch and the others share the spare room; with items A and B and
    // widths {80}, A stays 80 pixels and B takes the rest.
    s->addWidget(part, width > 0 ? 0 : 1);
  }
  return s;
}

QWidget* makeHost(ControlImpl&, QWidget* parent) {
  auto* h = new QWidget(parent);
  auto* lay = new QVBoxLayout(h);
  lay->setContentsMargins(0, 0, 0, 0);
  return h;
}

QWidget* makeWidget(ControlImpl& c, QWidget* parent) {
  const ControlDesc& d = c.desc;
  switch (d.kind) {
    case Kind::Label: return makeLabel(c, parent);
    case Kind::OwnerButton: return makeOwnerButton(c, parent);
    case Kind::Button: return makeButton(c, parent);
    case Kind::TextBox: return makeTextBox(c, parent);
    case Kind::EditBox: return makeEditBox(c, parent);
    case Kind::DatePicker: return makeDatePicker(c, parent);
    case Kind::Spinner: return makeSpinner(c, parent);
    case Kind::CheckBox: return makeCheckBox(c, parent);
    case Kind::RadioGroup: return makeRadioGroup(c, parent);
    case Kind::ComboBox: return makeComboBox(c, parent);
    case Kind::ListBox: return makeListBox(c, parent);
    case Kind::Grid: return makeGrid(c, parent);
    case Kind::Browse: return makeBrowse(c, parent);
    case Kind::Image: return makeImage(c, parent);
    case Kind::Frame: return new QGroupBox(qs(d.caption), parent);
    case Kind::Tabs: return makeTabs(c, parent);
    case Kind::ToolBar: return makeToolBar(c, parent);
    case Kind::StatusBar: return makeStatusBar(c, parent);
    case Kind::Host: return makeHost(c, parent);
    // buildControl returns before reaching this for timers, which have no widget.
    case Kind::Timer: return nullptr;
  }
  // A kind not handled by the switch yields no widget.
  return nullptr;
}

}  // namespace

void buildControl(ControlImpl& c) {
  ControlDesc& d = c.desc;
  if (d.kind == Kind::Timer) {
    // A timer still gets a guard object, so connections made with the guard as their context have
    // an owner to end them.
    c.guard = std::make_unique<QObject>();
    if (d.enabled) timerStart(c);
    return;
  }
  // The event filter doubles as the guard and has no Qt parent, so c.guard alone owns it; it is
  // made before the widget because the makers connect their signals with p->guard.get() as
  // context.
  auto* ev = new ControlEvents(&c, nullptr);
  c.guard.reset(ev);
  QWidget* parent = c.win->parentFor(d);
  QWidget* w = makeWidget(c, parent);
  c.widget = w;
  w->setObjectName(qs(d.name));
  int m = margin(c);
  // A status bar given no width spans its parent and sits at its bottom: a parent 400 high with a
  // hint of 22 puts it at y 378.
  if (d.kind == Kind::StatusBar && d.width == 0) {
    d.width = parent->width();
    d.height = w->sizeHint().height();
    d.y = parent->height() - d.height;
  }
  if (d.kind == Kind::ToolBar && d.width == 0) d.width = parent->width();
  if (d.kind == Kind::ToolBar && d.height == 0) d.height = w->sizeHint().height();
  if (d.kind == Kind::Image) {
    QPixmap px = loadPicture(d.picture);
    // In a scrolled image the pixmap goes to the inner label kept at pages[0], not to the scroll
    // area.
    auto* picture = d.scroll ? static_cast<QLabel*>(c.pages[0].data()) : static_cast<QLabel*>(w);
    picture->setPixmap(px);
    picture->resize(px.size());
    // When either size is 0, both are taken from the picture.
    if (d.width == 0 || d.height == 0) {
      d.width = px.width();
      d.height = px.height();
    }
  }
  // The margin widens the widget on every side: x 10, margin 2 and width 100 give x 8 and width
  // 104.
  w->setGeometry(d.x - m, d.y - m, d.width + 2 * m, d.height + 2 * m);
  // The widget keeps its inherited font unless some part of the font was given.
  if (!d.font.name.empty() || d.font.size > 0 || d.font.bold || d.font.italic || d.font.underline)
    w->setFont(qfont(d.font, w->font()));
  // The fitting steps come after the font, since each one measures text in the widget's final
  // font.
  if (d.kind == Kind::Label && d.breakWords) breakLabelWords(c);
  if (d.kind == Kind::Label && d.fitText) fitLabelToText(c);
  if (d.kind == Kind::ComboBox && d.fitText) fitComboToItems(c);
  if (d.shrinkToFit) shrinkFontToFit(c);
  c.handle->setColors(d.fore, d.back);
  if (d.transparent) w->setAutoFillBackground(false);
  if (!d.tooltip.empty()) w->setToolTip(qs(d.tooltip));
  if (auto* cb = qobject_cast<QComboBox*>(w)) shapeComboList(*cb, d.listHeight, d.listBack);
  w->setEnabled(d.enabled);
  QList<QWidget*> targets{w};
  // Mouse events of a scroll area arrive at its viewport, typed keys of an editable combo at its
  // line edit and clicks of a radio group at its buttons, so each of these gets the filter too.
  if (auto* sa = qobject_cast<QAbstractScrollArea*>(w)) targets << sa->viewport();
  if (auto* cb = qobject_cast<QComboBox*>(w); cb && cb->lineEdit()) targets << cb->lineEdit();
  if (d.kind == Kind::RadioGroup)
    for (QWidget* r : w->findChildren<QRadioButton*>()) targets << r;
  for (QWidget* t : targets) t->installEventFilter(ev);
  // A frame stays behind the other controls, and above the frames added
  // before it, so a frame drawn inside another one shows.
  if (d.kind == Kind::Frame) {
    // Siblings are scanned in child order; stacking under the first one that is not a frame puts
    // this frame above earlier frames but below the other controls, and with no such sibling it is
    // raised.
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
  // Visibility is set last, after geometry, font and colours are in place.
  w->setVisible(d.visible);
}

}  // namespace velmora::gui
