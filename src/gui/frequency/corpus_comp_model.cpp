// The comparison grid's model.
#include "gui/frequency/corpus_comp_model.h"

#include "gui/app/qt_convert.h"
#include "gui/app/text_codec.h"

namespace korvane::gui {

namespace {
// Current Word is the only column decoded through the codec as corpus text.
constexpr int kWordColumn = 2;
}  // namespace

TCorpusCompModel::TCorpusCompModel(const std::vector<TComparisonRow>& rows, const TextCodec& codec,
                                   QObject* parent)
    : QAbstractTableModel(parent), rows_(rows), codec_(codec) {}

int TCorpusCompModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

// The column count is fixed at seven, whatever the rows hold.
int TCorpusCompModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 7; }

QVariant TCorpusCompModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= static_cast<int>(rows_.size())) return {};
  // Every cell is left aligned, numbers included, unlike the collocation list.
  if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
  if (role != Qt::DisplayRole) return {};
  const TComparisonRow& row = rows_[static_cast<std::size_t>(index.row())];
  const std::string cell = ComparisonCell(row, index.column());
  // Cells other than the word are plain text converted with Q.
  return index.column() == kWordColumn ? codec_.Decode(cell) : Q(cell);
}

QVariant TCorpusCompModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // Headings exist only for horizontal sections 0 to 6.
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section > 6) return {};
  return QString::fromLatin1(ComparisonHeading(section));
}

}  // namespace korvane::gui
