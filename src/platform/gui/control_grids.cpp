// Grids, whose rows the program fills, and browses, whose rows are asked
// from the caller's source as they are drawn.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <QAbstractItemView>
#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QStringList>
#include <QTableView>
#include <QTableWidget>

#include "platform/gui/control_makers.h"
#include "platform/gui/control_widgets.h"
#include "platform/gui/qtext.h"

namespace velmora::gui {

namespace {

// Column widths of a grid or browse; a column of width 0 is not shown (its
// cells still hold their values).
void setColumnWidths(QTableView* v, const std::vector<int>& widths) {
  for (size_t i = 0; i < widths.size(); ++i) {
    v->setColumnWidth(int(i), widths[i]);
    v->setColumnHidden(int(i), widths[i] == 0);
  }
}

// Rows as high as a line of the view's own font and a little room.
void fitRowsToFont(QTableView* v) { v->verticalHeader()->setDefaultSectionSize(v->fontMetrics().height() + 6); }

// A grid or browse whose rows, and the columns that show their values
// whole, follow its font: the font a control is given comes after its
// widget is made, and may change later.
template <class View>
class FontRowsView : public View {
 public:
  template <class... Args>
  explicit FontRowsView(ControlImpl* c, Args&&... args) : View(std::forward<Args>(args)...), c_(c) {}

 protected:
  void changeEvent(QEvent* e) override {
    View::changeEvent(e);
    if (e->type() != QEvent::FontChange) return;
    fitRowsToFont(this);
    fitWholeColumns(*c_);
  }

 private:
  ControlImpl* c_;
};

// The rows of a grid or browse: no row headers, whole rows chosen one at a
// time, nothing edited in place, the last column taking the spare width.
void shapeRows(QTableView* v, const std::vector<int>& columnWidths) {
  v->verticalHeader()->hide();
  fitRowsToFont(v);
  v->setSelectionBehavior(QAbstractItemView::SelectRows);
  v->setSelectionMode(QAbstractItemView::SingleSelection);
  v->setEditTriggers(QAbstractItemView::NoEditTriggers);
  setColumnWidths(v, columnWidths);
  v->horizontalHeader()->setStretchLastSection(true);
}

}  // namespace

void fitWholeColumns(ControlImpl& c) {
  auto* v = qobject_cast<QTableView*>(c.widget.data());
  if (!v || c.desc.wholeColumns.empty()) return;
  const std::vector<int>& given = c.desc.columnWidths;
  for (int column : c.desc.wholeColumns) {
    const int i = column - 1;
    if (i < 0 || i >= v->model()->columnCount() || v->isColumnHidden(i)) continue;
    const int least = i < int(given.size()) ? given[static_cast<std::size_t>(i)] : 0;
    // the table view's own measure of its cells (public on its base)
    const int cells = static_cast<const QAbstractItemView*>(v)->sizeHintForColumn(i);
    const int need = std::max(cells, v->horizontalHeader()->sectionSizeHint(i));
    v->setColumnWidth(i, std::max(least, need));
  }
}

QWidget* makeGrid(ControlImpl& c, QWidget* parent) {
  const ControlDesc& d = c.desc;
  ControlImpl* p = &c;
  auto* t = new FontRowsView<QTableWidget>(p, 0, std::max<int>(1, int(d.items.size())), parent);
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

void detachBrowse(ControlImpl& c) {
  if (auto* m = static_cast<BrowseModel*>(c.browseModel.data())) m->detach();
}

QWidget* makeBrowse(ControlImpl& c, QWidget* parent) {
  const ControlDesc& d = c.desc;
  ControlImpl* p = &c;
  auto* v = new FontRowsView<QTableView>(p, parent);
  auto* m = new BrowseModel(p, v);
  p->browseModel = m;
  v->setModel(m);
  shapeRows(v, d.columnWidths);
  QObject::connect(v->selectionModel(), &QItemSelectionModel::currentRowChanged, p->guard.get(), [p] { fireChange(p); });
  return v;
}

}  // namespace velmora::gui
