// TCorpusCompColsSelectForm: "Select columns to save": seven boxes, all
// ticked when it opens, for the columns a saved comparison holds.
#pragma once

#include <QDialog>

#include "frequency/corpus_comparison.h"

class QCheckBox;
class QPushButton;

namespace korvane::gui {

class TCorpusCompColsSelectForm : public QDialog {
  Q_OBJECT

 public:
  explicit TCorpusCompColsSelectForm(QWidget* parent = nullptr);

  // True on OK, with the ticked columns.
  bool Execute(TComparisonColumns& columns);

  QCheckBox* ColumnBox[7] = {};
  QPushButton* OKButton = nullptr;
  QPushButton* CancelButton = nullptr;
};

}  // namespace korvane::gui
