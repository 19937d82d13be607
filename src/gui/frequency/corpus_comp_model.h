// TCorpusCompModel: the comparison grid as a table model over the window's
// rows, seven columns from "Current Count" to "LL". Cell texts are made only
// for the cells on screen.
#pragma once

#include <QAbstractTableModel>

#include <vector>

#include "frequency/corpus_comparison.h"

namespace korvane::gui {

class TextCodec;

class TCorpusCompModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // rows and codec must outlive the model.
  TCorpusCompModel(const std::vector<TComparisonRow>& rows, const TextCodec& codec, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  // Around a change of the rows as a whole.
  void BeginReset() { beginResetModel(); }
  void EndReset() { endResetModel(); }

 private:
  const std::vector<TComparisonRow>& rows_;
  const TextCodec& codec_;
};

}  // namespace korvane::gui
