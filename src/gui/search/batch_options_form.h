// TBatchOptionsForm ("Batch search options"): how a batch search saved to a
// file writes its lines: the context type and size ("&Context type..."), the
// sort before writing ("&Sorting...", which changes the batch sort at once)
// and which characters are left out ("S&uppress": "&Tags", "&Part of
// Speech", "&Words", at most two of them). OK stores the context and the
// suppress flags; Cancel drops them.
//
// User-interface thread.
#pragma once

#include <QDialog>

#include "corpus/context_settings.h"
#include "results/custom_sort.h"

class QCheckBox;
class QPushButton;

namespace korvane {
class ProgramState;
}

namespace korvane::gui {

class TBatchOptionsForm : public QDialog {
  Q_OBJECT

 public:
  // customKeys is the batch's customised sort sequence, replaced when the
  // sort dialog is accepted; it must outlive the dialog.
  TBatchOptionsForm(ProgramState& state, TAdvancedSortColList& customKeys, QWidget* parent = nullptr);

  // The context as it will be stored on OK.
  const ContextSettings& Context() const { return context_; }
  void EditContext();
  void EditSorting();

  QPushButton* ContextButton = nullptr;
  QPushButton* SortingButton = nullptr;
  QCheckBox* SuppressTagsBox = nullptr;
  QCheckBox* SuppressPartOfSpeechBox = nullptr;
  QCheckBox* SuppressWordsBox = nullptr;

 public slots:
  void accept() override;

 private:
  // With two boxes ticked the third is disabled.
  void UpdateSuppress();

  ProgramState& state_;
  TAdvancedSortColList& customKeys_;
  ContextSettings context_;
};

}  // namespace korvane::gui
