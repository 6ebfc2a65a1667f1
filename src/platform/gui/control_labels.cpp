// Labels: plain captions, signs of a symbol font the system lacks, and
// captions (of labels, check boxes and owner-drawn buttons) fitted to their
// control.
#include <algorithm>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextDocument>

#include "platform/gui/control_makers.h"
#include "platform/gui/control_widgets.h"
#include "platform/gui/qtext.h"

namespace velmora::gui {

namespace {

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

}  // namespace

QWidget* makeLabel(ControlImpl& c, QWidget* parent) {
  const ControlDesc& d = c.desc;
  auto* l = missingSymbolFont(d.font) ? new SymbolLabel(qlines(d.caption), parent)
                                      : new TextLabel(qlines(d.caption), parent);
  l->setAlignment(qalign(d.align));
  l->setWordWrap(true);
  if (d.sunken) l->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
  return l;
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

// The room a caption has in its control: a label's inside, a check box's
// beside its box, an owner-drawn button's a pixel in from each side (where it
// is painted); an empty room for other kinds.
static QSize captionRoom(const ControlImpl& c) {
  QWidget* w = c.widget;
  if (auto* l = qobject_cast<QLabel*>(w))
    return l->contentsRect().size() - QSize(2 * l->margin(), 2 * l->margin());
  if (auto* b = qobject_cast<QCheckBox*>(w)) {
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    return b->style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, b).size();
  }
  if (c.desc.kind == Kind::OwnerButton) return {c.desc.width - 2, c.desc.height};
  return {};
}

void breakLabelWords(ControlImpl& c) {
  auto* l = qobject_cast<QLabel*>(c.widget);
  if (!l) return;
  l->setText(qlines(wrapToWidth(c.desc.caption, l->font(), captionRoom(c).width())));
}

// Whether a caption shows whole in `room` in the font f: on one line, or,
// in a label that wraps its lines, on the lines it wraps into at word ends.
static bool captionFits(const QFont& f, const QString& caption, QSize room, bool wraps) {
  const QFontMetrics fm(f);
  if (fm.horizontalAdvance(caption) <= room.width()) return true;
  if (!wraps) return false;
  const QRect lines =
      fm.boundingRect(QRect(0, 0, room.width(), QWIDGETSIZE_MAX), Qt::TextWordWrap | Qt::TextExpandTabs, caption);
  return lines.width() <= room.width() && lines.height() <= room.height();
}

// A caption whose font is made a point smaller at a time, down to 6 points,
// until the caption fits the control: on one line, or in a label high
// enough for more, on the lines it wraps into. Each fit starts from the size
// the control was given, so a later caption that fits gets that size back.
// One that does not fit even at 6 points is cut at its end on one line (a
// label or check box here, a button where it is painted) and shows whole as
// the control's tool tip.
void shrinkFontToFit(ControlImpl& c) {
  QWidget* w = c.widget;
  ControlDesc& d = c.desc;
  const QSize room = captionRoom(c);
  if (room.isEmpty()) return;
  auto* label = qobject_cast<QLabel*>(w);
  const bool wraps = label && label->wordWrap();
  // The font as the control shows it now, only its size changed: a font
  // given in part would take what it leaves open from the window's parents.
  QFont f = w->font();
  f.setResolveMask(QFont::AllPropertiesResolved);
  if (c.fitFontSize <= 0) c.fitFontSize = f.pointSizeF();
  if (c.fitFontSize <= 0) return;
  f.setPointSizeF(c.fitFontSize);
  const QString caption = qlines(d.caption);
  while (f.pointSizeF() > 6 && !captionFits(f, caption, room, wraps))
    f.setPointSizeF(std::max(6.0, f.pointSizeF() - 1));
  if (f.pointSizeF() != w->font().pointSizeF()) w->setFont(f);
  d.font.size = f.pointSizeF();
  if (captionFits(f, caption, room, wraps)) return;
  const QString cut = QFontMetrics(f).elidedText(caption, Qt::ElideRight, room.width());
  if (label) label->setText(cut);
  if (auto* b = qobject_cast<QCheckBox*>(w)) b->setText(cut);
  if (d.tooltip.empty()) d.tooltip = d.caption;
  w->setToolTip(qs(d.tooltip));
}

}  // namespace velmora::gui
