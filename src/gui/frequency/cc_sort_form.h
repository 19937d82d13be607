// TCCSortForm: the "Sort Options" dialog of a comparison window: three
// levels (" First Sort ", " Second Sort ", " Third Sort "), each a list of
// the sort keys and a "Descending" box; "Sort" takes them, "Cancel" leaves
// everything.
#pragma once

#include <QDialog>

#include "frequency/corpus_comparison.h"

class QCheckBox;
class QListWidget;
class QPushButton;

namespace korvane::gui {

class TCCSortForm : public QDialog {
  Q_OBJECT

 public:
  explicit TCCSortForm(QWidget* parent = nullptr);

  // Shows sort and lets the user change it; true on "Sort".
  bool Execute(TComparisonSort& sort);
  void ShowSort(const TComparisonSort& sort);
  TComparisonSort Chosen() const;

  QListWidget* KeyList[3] = {};
  QCheckBox* DescendingBox[3] = {};
  QPushButton* SortButton = nullptr;
  QPushButton* CancelButton = nullptr;
};

}  // namespace korvane::gui
