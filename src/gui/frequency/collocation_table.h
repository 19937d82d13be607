// TCollocationTable: the columns of a "Frequency Statistics" window over the
// window's collocate rows. Each slot has an empty separator column, a count
// column and a word column captioned with the slot's name; with the
// association measures shown, three more columns follow the word: "MI",
// "T-score" and "LL". Sorting by a column ranks that slot's column by the
// column's key (its count, or its measure), largest first.
#pragma once

#include <vector>

#include "frequency/collocates.h"
#include "gui/frequency/frequency_table_model.h"

namespace korvane::gui {

class TCollocationTable final : public TTableRows {
 public:
  // The columns of one slot, plain and with the measures.
  static constexpr int kPlainColumns = 3;
  static constexpr int kMeasureColumns = 6;

  // rows must outlive the table; first is the slot of column 0.
  TCollocationTable(std::vector<TCollocRow>& rows, int first, int slotCount);

  int ColumnCount() const override { return slots_ * ColumnsPerSlot(); }
  const TTableColumn& Column(int column) const override;
  std::size_t RowCount() const override { return rows_.size(); }
  std::string Cell(std::size_t row, int column) const override;
  // Ranks the column's slot by its key; descending is ignored (a rank is
  // always largest first).
  bool Sort(int column, bool descending) override;

  int ColumnsPerSlot() const { return measures_ ? kMeasureColumns : kPlainColumns; }
  // The slot (0-based) of a column and the key of its cells: the count for
  // the separator, count and word columns, else its measure.
  int SlotOfColumn(int column) const { return column / ColumnsPerSlot(); }
  TCollocKey KeyOfColumn(int column) const;
  // Call between the model's BeginReset and EndReset.
  void SetMeasuresShown(bool shown);
  bool MeasuresShown() const { return measures_; }

 private:
  std::vector<TCollocRow>& rows_;
  int first_;
  int slots_;
  bool measures_ = false;
  std::vector<TTableColumn> columns_;  // ColumnCount() of them
};

}  // namespace korvane::gui
