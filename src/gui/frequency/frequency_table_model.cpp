// The frequency windows' table model.
#include "gui/frequency/frequency_table_model.h"

#include "gui/app/qt_convert.h"
#include "gui/app/text_codec.h"

namespace korvane::gui {

// Serves a TTableRows to Qt views: counts, alignment and headings come straight from the rows'
// column descriptions, and a cell's text is made on each data call, decoded through the codec only
// for corpus-text columns. Sorting reorders the rows in place inside a model reset. RowsText joins
// the raw code-page cells for copying, without decoding them.
TFrequencyTableModel::TFrequencyTableModel(std::unique_ptr<TTableRows> rows, const TextCodec& codec,
                                           QObject* parent)
    : QAbstractTableModel(parent), rows_(std::move(rows)), codec_(codec) {}

TFrequencyTableModel::~TFrequencyTableModel() = default;

int TFrequencyTableModel::rowCount(const QModelIndex& parent) const {
  // Child indexes have no rows, as a flat table model requires.
  return parent.isValid() ? 0 : static_cast<int>(rows_->RowCount());
}

int TFrequencyTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : rows_->ColumnCount();
}

QString TFrequencyTableModel::CellText(int row, int column) const {
  const std::string cell = rows_->Cell(static_cast<std::size_t>(row), column);
  // Corpus-text cells are decoded through the codec; number cells are plain ASCII and converted
  // directly.
  return rows_->Column(column).CorpusText ? codec_.Decode(cell) : Q(cell);
}

QVariant TFrequencyTableModel::data(const QModelIndex& index, int role) const {
  // Out-of-range indexes give an empty value and never reach Cell.
  if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return {};
  if (role == Qt::TextAlignmentRole) return QVariant::fromValue(rows_->Column(index.column()).Alignment);
  if (role != Qt::DisplayRole) return {};
  return CellText(index.row(), index.column());
}

QVariant TFrequencyTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
  const TTableColumn& column = rows_->Column(section);
  // A first click on a heading sorts numbers largest first, as a table of
  // counts is read, and words from A.
  if (role == Qt::InitialSortOrderRole)
    return QVariant::fromValue(column.CorpusText ? Qt::AscendingOrder : Qt::DescendingOrder);
  return role == Qt::DisplayRole ? QVariant(column.Heading) : QVariant();
}

void TFrequencyTableModel::sort(int column, Qt::SortOrder order) {
  if (column < 0 || column >= columnCount()) return;
  beginResetModel();
  // The whole model resets because any row may move. The result of Sort is not checked, so a
  // column with no order still resets while its rows stay where they were.
  rows_->Sort(column, order == Qt::DescendingOrder);
  endResetModel();
}

std::string TFrequencyTableModel::RowsText(const std::vector<int>& rows, int from, int to) const {
  std::string text;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // The separator goes before every row but the first, so nothing follows the last; rows {2,5}
    // over columns 0..1 give "a\tb\r\nc\td".
    if (i > 0) text += "\r\n";
    for (int column = from; column <= to; ++column) {
      if (column > from) text += '\t';
      text += rows_->Cell(static_cast<std::size_t>(rows[i]), column);
    }
  }
  return text;
}

}  // namespace korvane::gui
