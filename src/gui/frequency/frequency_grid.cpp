// The grid of a frequency window.
#include "gui/frequency/frequency_grid.h"

#include <QHeaderView>

#include <algorithm>
#include <climits>

#include "gui/app/qt_convert.h"

namespace korvane::gui {

// Builds a read-only QTableView over a TFrequencyTableModel that it creates and parents to itself,
// and turns Qt's selection into the row lists and cell blocks that a window's copy reads.
// Selecting chooses between whole-row extended selection and one contiguous block of cells. Row
// height follows the font given to ApplyFont, and sorting on a heading click stays off until
// SortOnHeaderClick turns it on.
TFrequencyGrid::TFrequencyGrid(const QString& name, std::unique_ptr<TTableRows> rows, const TextCodec& codec,
                               Selecting selecting, QWidget* parent)
    : QTableView(parent) {
  setObjectName(name);
  model_ = new TFrequencyTableModel(std::move(rows), codec, this);
  setModel(model_);
  if (selecting == Selecting::Rows) {
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
  } else {
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
  }
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setWordWrap(false);
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setSectionsClickable(false);
}

void TFrequencyGrid::ApplyFont(const QFont& font, std::int32_t colour) {
  setFont(font);
  QPalette colours = palette();
  colours.setColor(QPalette::Text, ToQColor(colour));
  setPalette(colours);
  // Row height is the font's line height plus 4, so a 16-pixel line gives 20-pixel rows; the fixed
  // resize mode keeps every row at that size.
  verticalHeader()->setDefaultSectionSize(QFontMetrics(font).height() + 4);
}

void TFrequencyGrid::SortOnHeaderClick(bool on) {
  QHeaderView* header = horizontalHeader();
  header->setSectionsClickable(on);
  header->setSortIndicatorShown(on);
  // With section -1 no arrow is shown. When sorting is enabled, the view sorts by that indicator,
  // and the model's sort ignores column -1, so the rows keep their order.
  if (on) header->setSortIndicator(-1, Qt::DescendingOrder);  // no column sorted yet
  setSortingEnabled(on);
}

std::vector<int> TFrequencyGrid::SelectedRows() const {
  std::vector<int> rows;
  for (const QModelIndex& index : selectionModel()->selectedRows()) rows.push_back(index.row());
  // With no whole row selected, the current row stands in. In Cells mode selectedRows reports only
  // rows whose every cell is selected.
  if (rows.empty() && currentIndex().isValid()) rows.push_back(currentIndex().row());
  std::sort(rows.begin(), rows.end());
  return rows;
}

bool TFrequencyGrid::SelectedBlock(int& top, int& left, int& bottom, int& right) const {
  // INT_MAX and -1 start the bounds so that the first index sets them; bottom stays -1 only when
  // nothing is selected.
  top = left = INT_MAX;
  bottom = right = -1;
  for (const QModelIndex& index : selectionModel()->selectedIndexes()) {
    top = std::min(top, index.row());
    bottom = std::max(bottom, index.row());
    left = std::min(left, index.column());
    right = std::max(right, index.column());
  }
  if (bottom >= 0) return true;
  const QModelIndex current = currentIndex();
  // Without a selection, the current cell (or 0,0 when there is none) stands as a one-cell block;
  // the result is true whenever the table has rows.
  top = bottom = current.isValid() ? current.row() : 0;
  left = right = current.isValid() ? current.column() : 0;
  return model_->rowCount() > 0;
}

std::string TFrequencyGrid::SelectedRowsText(int from) const {
  // Columns run from from through the last column, inclusive.
  return model_->RowsText(SelectedRows(), from, model_->columnCount() - 1);
}

}  // namespace korvane::gui
