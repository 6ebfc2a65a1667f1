// Text boxes with their masks (dates, numbers, passwords), edit boxes of
// several lines, date pickers and spinners.
#include <string>

#include <QAbstractItemView>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSpinBox>

#include "platform/gui/control_makers.h"
#include "platform/gui/control_widgets.h"
#include "platform/gui/qtext.h"
#include "platform/text/strings.h"

namespace velmora::gui {

namespace {

// Each mask character becomes one optional group nested inside the one before it. For example,
// "99.9" gives ^(?:[0-9](?:[0-9](?:\.(?:[0-9])?)?)?)?$, which accepts "", "1", "12." and "12.3"
// but not "1.2".
QRegularExpression maskPattern(const std::string& mask) {
  // Each position may be left out from the end on: the text is a prefix.
  QString re = "^";
  int open = 0;
  for (char m : mask) {
    QString cls;
    switch (m) {
      case '9': cls = "[0-9]"; break;
      case '#': cls = "[0-9+\\- ]"; break;
      // These accept letters of any script, not only Latin.
      case 'A': case 'a': case 'N': cls = "\\p{L}"; break;
      case 'X': case 'x': case '!': cls = "."; break;
      // Any other mask character stands for itself, escaped.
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
  // For example, "99.9" gives ^-?[0-9]{0,2}(?:[.,][0-9]{0,1})?$ (two integer places, one decimal),
  // and "999" gives three places with no decimals.
  int whole = int(dot == std::string::npos ? mask.size() : dot);
  int decimals = dot == std::string::npos ? 0 : int(mask.size() - dot - 1);
  QString re = QString("^-?[0-9]{0,%1}").arg(whole);
  if (decimals > 0) re += QString("(?:[.,][0-9]{0,%1})?").arg(decimals);
  return QRegularExpression(re + "$");
}

QWidget* makeDateButton(ControlImpl& c, QWidget* parent) {
  auto* b = new DateButton(&c, parent);
  // A caption that does not parse as a date leaves the calendar on its default date.
  if (auto dt = text::parseDate(c.desc.caption)) b->setDate(QDate(dt->year, dt->month, dt->day));
  return b;
}

}  // namespace

QWidget* makeTextBox(ControlImpl& c, QWidget* parent) {
  auto* e = new QLineEdit(parent);
  const ControlDesc& d = c.desc;
  switch (d.mode) {
    case TextMode::Password: e->setEchoMode(QLineEdit::Password); break;
    // A date box uses a fixed day.month.year input mask, with '_' shown for blank positions.
    case TextMode::Date: e->setInputMask(QStringLiteral("99.99.9999;_")); break;
    case TextMode::Number:
      if (!d.mask.empty()) {
        e->setValidator(new QRegularExpressionValidator(numberPattern(d.mask), e));
        // The extra character leaves room for the minus sign, as in "-12.3" under the mask "99.9".
        e->setMaxLength(int(d.mask.size()) + 1);
        break;
      }
      // A number box without a mask falls through to the masked case, with a pattern of ten nines
      // (up to ten digits).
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
  // An explicit maximum length overrides any length taken from the mask.
  if (d.maxLength > 0) e->setMaxLength(d.maxLength);
  e->setReadOnly(d.readOnly);
  e->setAlignment(qalign(d.align));
  // The caption is set before textChanged is connected, so filling the box does not report a
  // change.
  e->setText(qs(d.caption));
  QObject::connect(e, &QLineEdit::textChanged, c.guard.get(), [p = &c] { fireChange(p); });
  return e;
}

QWidget* makeEditBox(ControlImpl& c, QWidget* parent) {
  const ControlDesc& d = c.desc;
  ControlImpl* p = &c;
  auto* e = new QPlainTextEdit(parent);
  e->setPlainText(qlines(d.caption));
  e->setReadOnly(d.readOnly);
  QObject::connect(e, &QPlainTextEdit::textChanged, p->guard.get(), [p] {
    auto* e = static_cast<QPlainTextEdit*>(p->widget.data());
    // Text past the maximum is cut back and the cursor moved to the end. Setting the text emits
    // textChanged again, and that second pass, now within the limit, reports the change.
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

QWidget* makeDatePicker(ControlImpl& c, QWidget* parent) {
  const ControlDesc& d = c.desc;
  ControlImpl* p = &c;
  // A width from 1 to 39 makes the picker only a drop-down button; a width of 0 gets the full date
  // box.
  if (d.width > 0 && d.width < 40) return makeDateButton(c, parent);
  auto* e = new QDateEdit(parent);
  e->setCalendarPopup(true);
  e->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
  // Today's date stands until a caption that parses as a date replaces it. Both happen before
  // dateChanged is connected, so neither reports a change.
  e->setDate(QDate::currentDate());
  if (auto dt = text::parseDate(d.caption)) e->setDate(QDate(dt->year, dt->month, dt->day));
  QObject::connect(e, &QDateEdit::dateChanged, p->guard.get(), [p] { fireChange(p); });
  return e;
}

QWidget* makeSpinner(ControlImpl& c, QWidget* parent) {
  const ControlDesc& d = c.desc;
  ControlImpl* p = &c;
  auto* s = new QSpinBox(parent);
  // QSpinBox clamps the caption's number to the range, and the value is set before valueChanged is
  // connected.
  s->setRange(d.min, d.max);
  s->setValue(int(text::toNumber(d.caption)));
  QObject::connect(s, &QSpinBox::valueChanged, p->guard.get(), [p] { fireChange(p); });
  return s;
}

}  // namespace velmora::gui
