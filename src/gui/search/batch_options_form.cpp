// The batch search options dialog.
#include "gui/search/batch_options_form.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

#include "app/program_state.h"
#include "gui/results/advanced_sort_form.h"
#include "gui/search/context_options_form.h"

namespace korvane::gui {

TBatchOptionsForm::TBatchOptionsForm(ProgramState& state, TAdvancedSortColList& customKeys, QWidget* parent)
    : QDialog(parent), state_(state), customKeys_(customKeys) {
  setWindowTitle(QStringLiteral("Batch search options"));
  const ConcordConfig& config = state.ConcordConfig;
  // A stored context type above 3 falls back to 0; the four sizes are copied unchecked.
  context_.ContextType = config.BatchContextType <= 3 ? config.BatchContextType : 0;
  for (int i = 0; i < 4; ++i) context_.ContextSizes[i] = config.BatchContextSizes[i];

  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  ContextButton = new QPushButton(QStringLiteral("&Context type..."), this);
  SortingButton = new QPushButton(QStringLiteral("&Sorting..."), this);
  for (QPushButton* button : {ContextButton, SortingButton}) {
    // Without autoDefault these buttons do not become the default button when focused, so Enter
    // still reaches OK.
    button->setAutoDefault(false);
    row->addWidget(button);
  }
  layout->addLayout(row);
  auto* suppress = new QGroupBox(QStringLiteral("S&uppress"), this);
  auto* suppressLayout = new QVBoxLayout(suppress);
  SuppressTagsBox = new QCheckBox(QStringLiteral("&Tags"), suppress);
  SuppressPartOfSpeechBox = new QCheckBox(QStringLiteral("&Part of Speech"), suppress);
  SuppressWordsBox = new QCheckBox(QStringLiteral("&Words"), suppress);
  SuppressTagsBox->setChecked(config.BatchSuppressTags);
  SuppressPartOfSpeechBox->setChecked(config.BatchSuppressWordTags);
  SuppressWordsBox->setChecked(config.BatchSuppressWords);
  for (QCheckBox* box : {SuppressTagsBox, SuppressPartOfSpeechBox, SuppressWordsBox}) {
    suppressLayout->addWidget(box);
    connect(box, &QCheckBox::toggled, this, &TBatchOptionsForm::UpdateSuppress);
  }
  layout->addWidget(suppress);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &TBatchOptionsForm::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(ContextButton, &QPushButton::clicked, this, &TBatchOptionsForm::EditContext);
  connect(SortingButton, &QPushButton::clicked, this, &TBatchOptionsForm::EditSorting);
  // Running this once here applies the two-ticks rule to the state loaded from the configuration.
  UpdateSuppress();
}

void TBatchOptionsForm::UpdateSuppress() {
  QCheckBox* boxes[3] = {SuppressTagsBox, SuppressPartOfSpeechBox, SuppressWordsBox};
  int ticked = 0;
  for (QCheckBox* box : boxes) ticked += box->isChecked() ? 1 : 0;
  // A ticked box always stays enabled so it can be unticked. Example: with Tags and Words ticked,
  // ticked is 2 and only Part of Speech is disabled.
  for (QCheckBox* box : boxes) box->setEnabled(box->isChecked() || ticked < 2);
}

void TBatchOptionsForm::EditContext() {
  // Only the local copy context_ is edited, so the configuration changes only when accept() runs;
  // the dialog's result is not checked.
  TContextOptionsForm dialog(state_, this);
  dialog.Execute(context_);
}

void TBatchOptionsForm::EditSorting() {
  // The dialog starts from an empty sequence; a cancelled sort keeps the old one.
  TAdvancedSortColList keys;
  if (ExecuteAdvancedSort(state_.host, state_.ConcordConfig.BatchSortOptions, keys, state_.WatchedTags, this))
    customKeys_ = std::move(keys);
}

void TBatchOptionsForm::accept() {
  // Context and suppress flags reach the configuration only here. Cancel goes straight to reject
  // and stores none of them.
  ConcordConfig& config = state_.ConcordConfig;
  config.BatchContextType = context_.ContextType;
  for (int i = 0; i < 4; ++i) config.BatchContextSizes[i] = context_.ContextSizes[i];
  config.BatchSuppressTags = SuppressTagsBox->isChecked();
  config.BatchSuppressWordTags = SuppressPartOfSpeechBox->isChecked();
  config.BatchSuppressWords = SuppressWordsBox->isChecked();
  // Closes the dialog with an Accepted result after the configuration is written.
  QDialog::accept();
}

}  // namespace korvane::gui
