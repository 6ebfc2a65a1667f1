// Texts a window shows cut: a label, check box, radio button or spin box
// whose text does not fit its control in the control's own font (cut at the
// right, or at top and bottom), a grid whose rows are lower than its font's
// line height (its rows then overlap), and a grid cell holding a value of
// fixed width (a number, a date, a time) wider than its column leaves for
// text. Each finding names the control, its text and the sizes that do not
// fit.
#pragma once
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableView>
#include <QWidget>
#include <string>
#include <vector>

namespace velmora::testutil {

namespace cut_detail {

inline std::string describe(const QWidget& w, const QString& text, const QFontMetrics& fm, int needW, int needH,
                            QRect room) {
  return (w.objectName().isEmpty() ? w.parentWidget()->objectName() : w.objectName()).toStdString() + " \"" +
         text.toStdString() + "\" in " + QFontInfo(w.font()).family().toStdString() + " " +
         std::to_string(w.font().pointSizeF()) + "pt needs " + std::to_string(needW) + "x" +
         std::to_string(needH) + ", has " + std::to_string(room.width()) + "x" + std::to_string(room.height()) +
         " (line " + std::to_string(fm.height()) + ")";
}

// A text shown in `room`, wrapped at its width when `wrap`. A text that
// stays on one line needs its advance and the font's height; one of
// several lines the box the toolkit lays them out in.
inline void check(std::vector<std::string>& out, const QWidget& w, const QString& text, QRect room, bool wrap) {
  if (text.trimmed().isEmpty()) return;
  const QFontMetrics fm(w.font());
  int needW = fm.horizontalAdvance(text), needH = fm.height();
  if (text.contains(QChar('\n')) || (wrap && needW > room.width())) {
    const QRect lines = fm.boundingRect(QRect(0, 0, room.width(), 100000),
                                        (wrap ? Qt::TextWordWrap : 0) | Qt::TextExpandTabs, text);
    needW = lines.width();
    needH = lines.height();
  }
  const bool shortened = text.contains(QChar(0x2026));
  if (needW > room.width() || needH > room.height() || shortened)
    out.push_back(describe(w, text, fm, needW, needH, room) + (shortened ? " (shortened)" : ""));
}

// A value of fixed width: digits with points, commas, colons or slashes
// between them ("16.12.2024", "12", "3.5", "10:45").
inline bool fixedWidthValue(const QString& text) {
  static const QRegularExpression shape(QStringLiteral("^[-+]?[0-9]+([.,:/][0-9]+)*$"));
  return shape.match(text.trimmed()).hasMatch();
}

// The shown columns of a grid with cells that hold values of fixed width
// and do not show whole, one finding a column naming its widest such value:
// the view draws a cell's text inside its column less the grid line, a
// focus margin and a pixel at each side.
inline void checkCells(std::vector<std::string>& out, const QTableView& v) {
  const QAbstractItemModel* m = v.model();
  if (!m) return;
  const int margin = v.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &v) + 1;
  const QFontMetrics fm(v.font());
  for (int c = 0; c < m->columnCount(); ++c) {
    if (v.isColumnHidden(c) || v.columnWidth(c) <= 0) continue;
    const int room = v.columnWidth(c) - (v.showGrid() ? 1 : 0) - 2 * margin;
    QString widest;
    int cut = 0;
    for (int r = 0; r < m->rowCount(); ++r) {
      const QString text = m->index(r, c).data().toString();
      if (!fixedWidthValue(text) || fm.horizontalAdvance(text) <= room) continue;
      ++cut;
      if (fm.horizontalAdvance(text) > fm.horizontalAdvance(widest)) widest = text;
    }
    if (cut > 0)
      out.push_back(v.objectName().toStdString() + " column " + std::to_string(c + 1) + ": " + std::to_string(cut) +
                    " cells cut, \"" + widest.toStdString() + "\" in " + QFontInfo(v.font()).family().toStdString() +
                    " " + std::to_string(v.font().pointSizeF()) + "pt needs " +
                    std::to_string(fm.horizontalAdvance(widest)) + ", has " + std::to_string(room));
  }
}

}  // namespace cut_detail

inline std::vector<std::string> cutTexts(const QWidget& window) {
  std::vector<std::string> out;
  for (const QWidget* w : window.findChildren<QWidget*>()) {
    if (!w->isVisibleTo(&window)) continue;
    if (const auto* l = qobject_cast<const QLabel*>(w)) {
      if (!l->pixmap().isNull()) continue;
      const QRect room = l->contentsRect().marginsRemoved(QMargins(l->margin(), l->margin(), l->margin(), l->margin()));
      cut_detail::check(out, *l, l->text(), room, l->wordWrap());
    } else if (const auto* b = qobject_cast<const QAbstractButton*>(w);
               b && (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w))) {
      QStyleOptionButton opt;
      opt.initFrom(b);
      opt.text = b->text();
      const bool radio = qobject_cast<const QRadioButton*>(w) != nullptr;
      const QRect room =
          b->style()->subElementRect(radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &opt, b);
      cut_detail::check(out, *b, b->text(), room, false);
    } else if (const auto* s = qobject_cast<const QAbstractSpinBox*>(w)) {
      const auto* edit = s->findChild<QLineEdit*>();
      if (!edit) continue;
      // The line edit keeps two pixels of its own at each side.
      const QRect room = edit->contentsRect().adjusted(2, 0, -2, 0);
      cut_detail::check(out, *s, s->text(), room, false);
    } else if (const auto* v = qobject_cast<const QTableView*>(w)) {
      const int line = QFontMetrics(v->font()).height();
      const int rows = v->model() ? v->model()->rowCount() : 0;
      int low = v->verticalHeader()->defaultSectionSize();
      for (int r = 0; r < rows; ++r) low = std::min(low, v->rowHeight(r));
      if (low < line)
        out.push_back(v->objectName().toStdString() + ": rows " + std::to_string(low) + " high for a line of " +
                      std::to_string(line) + " in " + QFontInfo(v->font()).family().toStdString() + " " +
                      std::to_string(v->font().pointSizeF()) + "pt");
      cut_detail::checkCells(out, *v);
    }
  }
  return out;
}

}  // namespace velmora::testutil
