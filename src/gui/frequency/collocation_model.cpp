// The collocation list's model.
#include "gui/frequency/collocation_model.h"

#include "gui/app/qt_convert.h"
#include "gui/app/text_codec.h"

namespace korvane::gui {
namespace {

// The position of a column within its slot. kMI to kLL occur only while the measures are shown,
// because ColumnsPerSlot is then 6 and the remainder can reach 5. For example, plain column 5
// gives 5 % 3 = 2, the word column of slot 1, but with the measures column 5 is LL of slot 0.
enum Part { kSeparator = 0, kCount = 1, kWord = 2, kMI = 3, kT = 4, kLL = 5 };

}  // namespace

TCollocationModel::TCollocationModel(const std::vector<TCollocRow>& rows, int first, int slotCount,
                                     const TextCodec& codec, QObject* parent)
    : QAbstractTableModel(parent), rows_(rows), first_(first), slots_(slotCount), codec_(codec) {}

int TCollocationModel::rowCount(const QModelIndex& parent) const {
  // The model is flat: only the invalid root has rows.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int TCollocationModel::columnCount(const QModelIndex& parent) const {
  // For example, 4 slots give 12 columns plain and 24 with the measures.
  return parent.isValid() ? 0 : slots_ * ColumnsPerSlot();
}

TCollocKey TCollocationModel::KeyOfColumn(int column) const {
  // The separator, count and word columns all fall to the default, so they rank by count.
  switch (column % ColumnsPerSlot()) {
    case kMI:
      return TCollocKey::ckMutualInformation;
    case kT:
      return TCollocKey::ckTScore;
    case kLL:
      return TCollocKey::ckLogLikelihood;
    default:
      return TCollocKey::ckCount;
  }
}

void TCollocationModel::SetMeasuresShown(bool shown) {
  // An unchanged setting skips the reset, so the view keeps its state.
  if (shown == measures_) return;
  // The reset brackets the change because the column count and the meaning of every column depend
  // on measures_.
  beginResetModel();
  measures_ = shown;
  endResetModel();
}

QVariant TCollocationModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= static_cast<int>(rows_.size())) return {};
  const int part = index.column() % ColumnsPerSlot();
  // Alignment is answered before the slot check, so blank cells are aligned too.
  if (role == Qt::TextAlignmentRole)
    return QVariant::fromValue((part == kWord ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
  if (role != Qt::DisplayRole) return {};
  const TCollocRow& row = rows_[static_cast<std::size_t>(index.row())];
  const auto slot = static_cast<std::size_t>(SlotOfColumn(index.column()));
  // A row shorter than the slot or a null entry for the slot shows a blank cell.
  if (slot >= row.size() || !row[slot]) return {};
  const TCollocCell& cell = *row[slot];
  switch (part) {
    case kSeparator:
      return {};
    case kCount:
      return QString::number(cell.Count);
    case kWord:
      // Only words are decoded through the codec as corpus text.
      return codec_.Decode(cell.Word);
    default:
      return Q(CollocMeasureCell(cell, KeyOfColumn(index.column())));
  }
}

QVariant TCollocationModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0) return {};
  switch (section % ColumnsPerSlot()) {
    case kWord:
      // The caption uses the absolute slot first_ plus the slot index. For example, with first_ 2
      // and the measures shown, column 8 is slot 1, which is captioned with the name of slot 3.
      return QString::fromLatin1(CollocSlotName(first_ + SlotOfColumn(section)));
    case kMI:
      return QStringLiteral("MI");
    case kT:
      return QStringLiteral("T-score");
    case kLL:
      return QStringLiteral("LL");
    // The separator and count columns have empty headings.
    default:
      return QString();
  }
}

}  // namespace korvane::gui
