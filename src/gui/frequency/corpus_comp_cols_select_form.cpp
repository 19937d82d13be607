// The column choice of a saved comparison.
#include "gui/frequency/corpus_comp_cols_select_form.h"
#include "gui/app/dialog_buttons.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvane::gui {

TCorpusCompColsSelectForm::TCorpusCompColsSelectForm(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Select columns to save"));
  auto* layout = new QVBoxLayout(this);
  // The order of captions fixes the index shared by ColumnBox and columns.Show.
  const char* captions[7] = {"Current Count",     "Current Percent", "Current Word", "Reference Count",
                             "Reference Percent", "Percent Change",  "LL"};
  for (int c = 0; c < 7; ++c) {
    ColumnBox[c] = new QCheckBox(QString::fromLatin1(captions[c]), this);
    layout->addWidget(ColumnBox[c]);
  }
  const TOkCancelButtons okCancel = AddOkCancelButtons(*this);
  QDialogButtonBox* buttons = okCancel.Box;
  OKButton = okCancel.OK;
  CancelButton = okCancel.Cancel;
  layout->addWidget(buttons);
}

bool TCorpusCompColsSelectForm::Execute(TComparisonColumns& columns) {
  // Every box is re-ticked on each opening, so an earlier choice is not kept.
  for (QCheckBox* box : ColumnBox) box->setChecked(true);
  if (exec() != QDialog::Accepted) return false;
  // columns is written only on OK; a cancel leaves it untouched.
  for (int c = 0; c < 7; ++c) columns.Show[c] = ColumnBox[c]->isChecked();
  return true;
}

}  // namespace korvane::gui
