// TWordListModel: the grid of a word-list window as a table model over the
// window's rows (count, percentage, word). A cell's text is made only when
// the view asks for it, so a list of hundreds of thousands of words opens and
// scrolls at once.
#pragma once

#include <QAbstractTableModel>

#include <vector>

#include "frequency/word_list.h"

namespace korvane::gui {

class TextCodec;

class TWordListModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // rows and codec must outlive the model.
  TWordListModel(const std::vector<TWordListRow>& rows, const TextCodec& codec, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  // Around a change of the rows as a whole.
  void BeginReset() { beginResetModel(); }
  void EndReset() { endResetModel(); }

 private:
  const std::vector<TWordListRow>& rows_;
  const TextCodec& codec_;
};

}  // namespace korvane::gui
