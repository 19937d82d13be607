// TCollocationModel: the list of a "Frequency Statistics" window as a table
// model over the window's collocate rows. Each slot has an empty separator
// column, a count column and a word column captioned with the slot's name;
// with the association measures shown, three more columns follow the word:
// "MI", "T-score" and "LL". Cells are made only when the view asks for them.
#pragma once

#include <QAbstractTableModel>

#include <vector>

#include "frequency/collocates.h"

namespace korvane::gui {

class TextCodec;

class TCollocationModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // The columns of one slot, plain and with the measures.
  static constexpr int kPlainColumns = 3;
  static constexpr int kMeasureColumns = 6;

  // rows and codec must outlive the model; first is the slot of column 0.
  TCollocationModel(const std::vector<TCollocRow>& rows, int first, int slotCount, const TextCodec& codec,
                    QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  int ColumnsPerSlot() const { return measures_ ? kMeasureColumns : kPlainColumns; }
  // The slot (0-based) of a column and the key of its cells: the count for
  // the separator, count and word columns, else its measure.
  int SlotOfColumn(int column) const { return column / ColumnsPerSlot(); }
  TCollocKey KeyOfColumn(int column) const;
  void SetMeasuresShown(bool shown);
  bool MeasuresShown() const { return measures_; }

  // Around a change of the rows as a whole.
  void BeginReset() { beginResetModel(); }
  void EndReset() { endResetModel(); }

 private:
  const std::vector<TCollocRow>& rows_;
  int first_;
  int slots_;
  const TextCodec& codec_;
  bool measures_ = false;
};

}  // namespace korvane::gui
