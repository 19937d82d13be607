// The comparison window's sort dialog.
#include "gui/frequency/cc_sort_form.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvane::gui {

// Each of the three levels has a key list and a Descending box, kept at the same index in KeyList
// and DescendingBox.
TCCSortForm::TCCSortForm(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Sort Options"));
  auto* levels = new QHBoxLayout;
  const char* captions[3] = {" First Sort ", " Second Sort ", " Third Sort "};
  for (int level = 0; level < 3; ++level) {
    auto* group = new QGroupBox(QString::fromLatin1(captions[level]), this);
    auto* layout = new QVBoxLayout(group);
    KeyList[level] = new QListWidget(group);
    // The row number is the key's value: Chosen casts the current row straight to TComparisonKey.
    for (int key = 0; key < 8; ++key) KeyList[level]->addItem(QString::fromLatin1(ComparisonSortCaption(key)));
    // The list is sized to show all eight rows at once, plus 6 pixels for its frame.
    KeyList[level]->setFixedHeight(KeyList[level]->sizeHintForRow(0) * 8 + 6);
    DescendingBox[level] = new QCheckBox(QStringLiteral("Descending"), group);
    layout->addWidget(KeyList[level]);
    layout->addWidget(DescendingBox[level]);
    levels->addWidget(group);
  }
  auto* buttons = new QDialogButtonBox(this);
  SortButton = buttons->addButton(QStringLiteral("Sort"), QDialogButtonBox::AcceptRole);
  CancelButton = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
  // Sort is the default button, so Enter accepts the dialog.
  SortButton->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(levels);
  layout->addWidget(buttons);
}

void TCCSortForm::ShowSort(const TComparisonSort& sort) {
  for (int level = 0; level < 3; ++level) {
    // Each level's key value is used directly as the row to select.
    KeyList[level]->setCurrentRow(sort.Key[level]);
    DescendingBox[level]->setChecked(sort.Descending[level]);
  }
  KeyList[0]->setFocus();
}

TComparisonSort TCCSortForm::Chosen() const {
  TComparisonSort sort;
  for (int level = 0; level < 3; ++level) {
    const int row = KeyList[level]->currentRow();
    // A level with no current row falls back to key 0.
    sort.Key[level] = static_cast<TComparisonKey>(row < 0 ? 0 : row);
    sort.Descending[level] = DescendingBox[level]->isChecked();
  }
  return sort;
}

bool TCCSortForm::Execute(TComparisonSort& sort) {
  ShowSort(sort);
  // sort is written back only on Sort; Cancel leaves it as it was passed in.
  if (exec() != QDialog::Accepted) return false;
  sort = Chosen();
  return true;
}

}  // namespace korvane::gui
