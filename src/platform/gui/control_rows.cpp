// The rows of grids, filled by the program, and of browses, asked from
// the caller's source.
#include <QAbstractItemView>
#include <QIcon>
#include <QTableWidget>

#include "platform/gui/control_makers.h"
#include "platform/gui/control_widgets.h"
#include "platform/gui/impl.h"
#include "platform/gui/qtext.h"

namespace velmora::gui {

// A new cell of a grid column, aligned as the grid's description asks.
static QTableWidgetItem* gridCell(const ControlDesc& desc, int column, const std::string& text) {
  // The new item is handed to the table by setItem, which owns it from then on. Columns beyond the
  // described alignments keep the default alignment.
  auto* item = new QTableWidgetItem(qs(text));
  if (column >= 0 && static_cast<std::size_t>(column) < desc.columnAlign.size())
    item->setTextAlignment(qalign(desc.columnAlign[static_cast<std::size_t>(column)]));
  return item;
}

void Control::setRows(const std::vector<std::vector<std::string>>& rows) {
  // Only grids hold rows set by the program; other kinds ignore the call.
  if (d_->desc.kind != Kind::Grid) return;
  auto* t = static_cast<QTableWidget*>(d_->widget.data());
  // The rows go in as one batch: the row count once, then the cells, with
  // repaints held until the grid is whole (or for as long as they were
  // held already).
  const bool held = !t->updatesEnabled();
  t->setUpdatesEnabled(false);
  // Dropping to zero rows first discards every old cell before the new count is set, so nothing
  // from the earlier rows survives.
  t->setRowCount(0);
  t->setRowCount(static_cast<int>(rows.size()));
  const int columns = t->columnCount();
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    const std::vector<std::string>& row = rows[static_cast<std::size_t>(r)];
    // Cells beyond the grid's columns are dropped, and a short row leaves its remaining cells
    // empty.
    for (int c = 0; c < static_cast<int>(row.size()) && c < columns; ++c)
      t->setItem(r, c, gridCell(d_->desc, c, row[static_cast<std::size_t>(c)]));
  }
  fitWholeColumns(*d_);
  // Repaints come back only if this call was the one that held them.
  if (!held) t->setUpdatesEnabled(true);
}

void Control::addRow(const std::vector<std::string>& row) {
  if (d_->desc.kind != Kind::Grid) return;
  auto* t = static_cast<QTableWidget*>(d_->widget.data());
  int r = t->rowCount();
  // The row is appended after the last one: with three rows, the new one has index 3 and is shown
  // as row 4.
  t->insertRow(r);
  for (size_t c = 0; c < row.size() && int(c) < t->columnCount(); ++c)
    t->setItem(r, int(c), gridCell(d_->desc, int(c), row[c]));
  fitWholeColumns(*d_);
}

std::string Control::cell(int row, int column) const {
  // A browse asks its model, which answers "" for any cell its source does not hold, and for every
  // cell once the model is detached.
  if (d_->desc.kind == Kind::Browse)
    return d_->browseModel ? static_cast<const BrowseModel*>(d_->browseModel.data())->cell(row, column) : "";
  if (d_->desc.kind != Kind::Grid) return "";
  auto* t = static_cast<QTableWidget*>(d_->widget.data());
  // Rows and columns count from 1 here and from 0 in the table, so cell(1,1) is the top-left item.
  // A cell that is out of range or was never set has no item and reads "".
  QTableWidgetItem* i = t->item(row - 1, column - 1);
  return i ? cp(i->text()) : "";
}

void Control::setCell(int row, int column, const std::string& text) {
  if (d_->desc.kind != Kind::Grid) return;
  auto* t = static_cast<QTableWidget*>(d_->widget.data());
  // Positions outside the grid are ignored; they never add rows.
  if (row < 1 || row > t->rowCount() || column < 1 || column > t->columnCount()) return;
  // An existing item keeps its alignment, colour and icon and changes only its text; an empty cell
  // gets a new aligned item.
  if (QTableWidgetItem* i = t->item(row - 1, column - 1)) i->setText(qs(text));
  else t->setItem(row - 1, column - 1, gridCell(d_->desc, column - 1, text));
  fitWholeColumns(*d_);
}

void Control::setRowColor(int row, Color fore) {
  if (d_->desc.kind != Kind::Grid) return;
  auto* t = static_cast<QTableWidget*>(d_->widget.data());
  // Only cells that have items are coloured. Empty cells in the row stay as they are, and a row
  // out of range colours nothing.
  for (int c = 0; c < t->columnCount(); ++c)
    if (QTableWidgetItem* i = t->item(row - 1, c)) i->setForeground(qcolor(fore));
}

void Control::setCellPicture(int row, int column, const std::string& picture) {
  if (d_->desc.kind != Kind::Grid) return;
  auto* t = static_cast<QTableWidget*>(d_->widget.data());
  if (row < 1 || row > t->rowCount() || column < 1 || column > t->columnCount()) return;
  QTableWidgetItem* i = t->item(row - 1, column - 1);
  // An empty cell gets a blank item to carry the picture.
  if (!i) t->setItem(row - 1, column - 1, i = gridCell(d_->desc, column - 1, ""));
  // An empty picture name removes the icon.
  i->setIcon(picture.empty() ? QIcon() : QIcon(loadPicture(picture)));
}

int Control::rowCount() const {
  if (d_->desc.kind == Kind::Grid) return static_cast<QTableWidget*>(d_->widget.data())->rowCount();
  // A browse without a model has no rows.
  if (d_->desc.kind == Kind::Browse) return d_->browseModel ? d_->browseModel->rowCount({}) : 0;
  if (d_->desc.kind == Kind::ComboBox || d_->desc.kind == Kind::ListBox) return int(items().size());
  return 0;
}

void Control::refresh() {
  if (d_->desc.kind != Kind::Browse || !d_->browseModel) return;
  // The current row is read before the reset, which loses the view's position. It is set back only
  // if it still exists, so row 5 is not restored when the source now holds 3 rows.
  int row = number();
  static_cast<BrowseModel*>(d_->browseModel.data())->reset();
  fitWholeColumns(*d_);
  if (row > 0 && row <= rowCount()) setNumber(row);
}

}  // namespace velmora::gui
