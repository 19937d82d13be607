// The word-list grid's model.
#include "gui/frequency/word_list_model.h"

#include "gui/app/qt_convert.h"
#include "gui/app/text_codec.h"

namespace korvane::gui {
namespace {

// The headings are indexed by column, in the same order as data's switch.
constexpr const char* kHeadings[3] = {"Count", "Pct", "Word"};

}  // namespace

TWordListModel::TWordListModel(const std::vector<TWordListRow>& rows, const TextCodec& codec, QObject* parent)
    : QAbstractTableModel(parent), rows_(rows), codec_(codec) {}

int TWordListModel::rowCount(const QModelIndex& parent) const {
  // A table model has no children, so any valid parent gets no rows.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int TWordListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 3; }

QVariant TWordListModel::data(const QModelIndex& index, int role) const {
  // Rows past the end of the vector answer nothing, so a stale index never reads outside it.
  if (!index.isValid() || index.row() >= static_cast<int>(rows_.size())) return {};
  // Every column, counts included, is aligned left.
  if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
  if (role != Qt::DisplayRole) return {};
  const TWordListRow& row = rows_[static_cast<std::size_t>(index.row())];
  switch (index.column()) {
    case 0:
      return Q(CountCell(row));
    case 1:
      return Q(PercentageCell(row));
    default:
      // Column 2, and any later one, shows the word decoded by the codec.
      return codec_.Decode(row.Word);
  }
}

QVariant TWordListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // Sections outside 0..2 return nothing, which keeps kHeadings from being indexed out of range.
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section > 2) return {};
  return QString::fromLatin1(kHeadings[section]);
}

}  // namespace korvane::gui
