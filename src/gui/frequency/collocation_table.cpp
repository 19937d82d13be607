// The collocation list's columns.
#include "gui/frequency/collocation_table.h"

namespace korvane::gui {
namespace {

// These are the same parts as in the model, so a column index means the same cell in both.
enum Part { kSeparator = 0, kCount = 1, kWord = 2, kMI = 3, kT = 4, kLL = 5 };

}  // namespace

TCollocationTable::TCollocationTable(std::vector<TCollocRow>& rows, int first, int slotCount)
    : rows_(rows), first_(first), slots_(slotCount) {
  // This builds the plain column looks at once, so Column() has entries before the measures are
  // ever toggled.
  SetMeasuresShown(false);
}

TCollocKey TCollocationTable::KeyOfColumn(int column) const {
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

void TCollocationTable::SetMeasuresShown(bool shown) {
  measures_ = shown;
  static constexpr const char* kMeasureHeadings[] = {"MI", "T-score", "LL"};
  // measures_ is set first because ColumnCount and ColumnsPerSlot read it; the looks are rebuilt
  // wholly because their count changes.
  columns_.clear();
  for (int column = 0; column < ColumnCount(); ++column) {
    const int part = column % ColumnsPerSlot();
    TTableColumn look;
    look.Alignment = (part == kWord ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter;
    // Only word columns are flagged as corpus text.
    look.CorpusText = part == kWord;
    if (part == kWord)
      look.Heading = QString::fromLatin1(CollocSlotName(first_ + SlotOfColumn(column)));
    else if (part >= kMI)
      look.Heading = QString::fromLatin1(kMeasureHeadings[part - kMI]);
    columns_.push_back(look);
  }
}

const TTableColumn& TCollocationTable::Column(int column) const {
  // There is no bounds check, so the column must be below ColumnCount().
  return columns_[static_cast<std::size_t>(column)];
}

std::string TCollocationTable::Cell(std::size_t row, int column) const {
  const TCollocRow& cells = rows_[row];
  const auto slot = static_cast<std::size_t>(SlotOfColumn(column));
  // The same blank rule applies as in the model: a missing or null slot entry gives an empty text.
  if (slot >= cells.size() || !cells[slot]) return {};
  const TCollocCell& cell = *cells[slot];
  switch (column % ColumnsPerSlot()) {
    case kSeparator:
      return {};
    case kCount:
      return std::to_string(cell.Count);
    case kWord:
      // The word is returned in its corpus encoding and is not decoded.
      return cell.Word;
    default:
      return CollocMeasureCell(cell, KeyOfColumn(column));
  }
}

bool TCollocationTable::Sort(int column, bool /*descending*/) {
  // This reorders rows_ in place and always reports success. For example, with the measures shown,
  // column 9 is slot 1, part 3, so that slot ranks by MI.
  SortCollocationColumn(rows_, static_cast<std::size_t>(SlotOfColumn(column)), KeyOfColumn(column));
  return true;
}

}  // namespace korvane::gui
