// The frequency options dialog.
#include "gui/frequency/freq_config_dlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/program_state.h"
#include "language/hash_strings.h"
#include "gui/app/dialog_buttons.h"
#include "gui/app/up_down.h"

namespace korvane::gui {
namespace {

// This is the digit limit given to the up-downs and to the Maximum Lines filter.
constexpr int kEditLength = 7;
// This is the upper bound of both frequency up-downs.
constexpr int kMaxFrequencyLimit = 32000;

}  // namespace

TFreqConfigDlg::TFreqConfigDlg(ProgramState& state, std::function<void()> editStopList, QWidget* parent)
    : QDialog(parent), state_(state), editStopList_(std::move(editStopList)) {
  setWindowTitle(QStringLiteral("Frequency and Collocation Options"));
  auto* grid = new QGridLayout;
  int row = 0;
  // The helper fills columns 0 and 1 of the current row without advancing it, and the caller
  // advances row after adding an up-down. Each edit is sized to eight zeros plus 8 pixels.
  const auto addNumber = [&](const QString& caption, QLineEdit*& edit, QLabel** label) {
    auto* text = new QLabel(caption, this);
    edit = new QLineEdit(this);
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("00000000")) + 8);
    // The buddy makes the caption's mnemonic focus the edit.
    text->setBuddy(edit);
    grid->addWidget(text, row, 0);
    grid->addWidget(edit, row, 1);
    if (label != nullptr) *label = text;
  };
  addNumber(QStringLiteral("Mi&nimum Frequency:"), MinFreqEdit, nullptr);
  MinFreqUpDown = new TUpDown(MinFreqEdit, 1, kMaxFrequencyLimit, kEditLength, this);
  grid->addWidget(MinFreqUpDown, row++, 2);
  addNumber(QStringLiteral("Ma&ximum Frequency:"), MaxFreqEdit, &MaxFreqLabel);
  // Maximum frequency may be 0, unlike the minimum; its label is then disabled.
  MaxFreqUpDown = new TUpDown(MaxFreqEdit, 0, kMaxFrequencyLimit, kEditLength, this);
  grid->addWidget(MaxFreqUpDown, row++, 2);
  addNumber(QStringLiteral("Maximum &Lines:"), MaxLinesEdit, nullptr);
  // Maximum Lines has no up-down, only a digit filter, so the row is advanced by hand.
  AcceptDigitsOnly(MaxLinesEdit, kEditLength);
  ++row;
  auto* spanLabel = new QLabel(QStringLiteral("Collocation &Span:"), this);
  CollocSpanCombo = new QComboBox(this);
  // Item i stands for span i + 1, the mapping ShowSettings and ReadFields both use.
  CollocSpanCombo->addItems({QStringLiteral("1L-1R"), QStringLiteral("2L-2R"), QStringLiteral("3L-3R"),
                             QStringLiteral("4L-4R")});
  spanLabel->setBuddy(CollocSpanCombo);
  grid->addWidget(spanLabel, row, 0);
  grid->addWidget(CollocSpanCombo, row++, 1);
  addNumber(QStringLiteral("&Highlight first:"), HighlightFirstEdit, nullptr);
  // Highlighting is bounded by the top-list capacity of THashStrings.
  HighlightFirstUpDown = new TUpDown(HighlightFirstEdit, 1, THashStrings::kMaxTopCapacity, kEditLength, this);
  grid->addWidget(HighlightFirstUpDown, row++, 2);
  IgnoreCaseBox = new QCheckBox(QStringLiteral("&Ignore case"), this);
  TagsBox = new QCheckBox(QStringLiteral("Skip &tags"), this);
  grid->addWidget(IgnoreCaseBox, row++, 0, 1, 3);
  grid->addWidget(TagsBox, row++, 0, 1, 3);

  auto* stopGroup = new QGroupBox(QStringLiteral(" Stop List Options "), this);
  auto* stopLayout = new QVBoxLayout(stopGroup);
  CountAllButton = new QRadioButton(QStringLiteral("Count &all words"), stopGroup);
  ContentWordsButton = new QRadioButton(QStringLiteral("&Content words only"), stopGroup);
  EditButton = new QPushButton(QStringLiteral("&Edit..."), stopGroup);
  auto* contentRow = new QHBoxLayout;
  contentRow->addWidget(ContentWordsButton);
  contentRow->addStretch();
  contentRow->addWidget(EditButton);
  stopLayout->addWidget(CountAllButton);
  stopLayout->addLayout(contentRow);

  const TOkCancelButtons okCancel = AddOkCancelButtons(*this);
  QDialogButtonBox* buttons = okCancel.Box;
  OKButton = okCancel.OK;
  CancelButton = okCancel.Cancel;

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(stopGroup);
  layout->addWidget(buttons);

  connect(MaxFreqEdit, &QLineEdit::textChanged, this,
          [this](const QString& text) { MaxFreqLabel->setEnabled(text.toInt() > 0); });
  connect(ContentWordsButton, &QRadioButton::clicked, this, [this] {
    // Choosing content words with an empty stop list moves focus to Edit.
    if (state_.StopList.Words().empty()) EditButton->setFocus();
  });
  connect(EditButton, &QPushButton::clicked, this, &TFreqConfigDlg::EditStopList);
}

void TFreqConfigDlg::ShowSettings() {
  const TFreqSettings& s = state_.FreqSettings;
  MinFreqUpDown->SetPosition(s.MinimumFrequency);
  MaxFreqUpDown->SetPosition(s.MaximumFrequency);
  MaxLinesEdit->setText(QString::number(s.MaximumLines));
  CollocSpanCombo->setCurrentIndex(s.CollocationSpan - 1);
  HighlightFirstUpDown->SetPosition(s.CollocHighliteFirst);
  IgnoreCaseBox->setChecked(s.IgnoreCase);
  TagsBox->setChecked(s.SkipTags);
  // Content words are shown only when the stop list is non-empty and active; otherwise Count all
  // is ticked even if the settings ask for content words.
  const bool contentWords = !s.CountAllWords && !state_.StopList.Words().empty() && state_.StopList.Active();
  (contentWords ? ContentWordsButton : CountAllButton)->setChecked(true);
  MaxFreqLabel->setEnabled(s.MaximumFrequency > 0);
  // The flag is reset on each opening, so it reports only this session's edits.
  stopListEdited_ = false;
  MinFreqEdit->setFocus();
  MinFreqEdit->selectAll();
}

TFreqSettings TFreqConfigDlg::ReadFields() {
  // Starting from the current settings keeps every field the dialog does not show.
  TFreqSettings s = state_.FreqSettings;
  s.MinimumFrequency = MinFreqUpDown->ValidateEdit();
  s.MaximumFrequency = MaxFreqUpDown->ValidateEdit();
  s.CollocHighliteFirst = HighlightFirstUpDown->ValidateEdit();
  bool ok = false;
  const int lines = MaxLinesEdit->text().toInt(&ok);
  // Unparsable or empty text gives 100; larger values are capped at kMaxLinesCap.
  s.MaximumLines = ok ? std::min(lines, TFreqSettings::kMaxLinesCap) : 100;
  // No selection (-1) gives span 1.
  s.CollocationSpan = CollocSpanCombo->currentIndex() >= 0 ? CollocSpanCombo->currentIndex() + 1 : 1;
  s.IgnoreCase = IgnoreCaseBox->isChecked();
  s.SkipTags = TagsBox->isChecked();
  s.CountAllWords = CountAllButton->isChecked();
  return s;
}

void TFreqConfigDlg::EditStopList() {
  // Editing the stop list implies counting content words only.
  ContentWordsButton->setChecked(true);
  const bool ignoreCase = state_.FreqSettings.IgnoreCase;
  // The editor sees the dialog's unconfirmed case choice; the stored setting is restored
  // afterwards, so nothing changes before OK.
  state_.FreqSettings.IgnoreCase = IgnoreCaseBox->isChecked();
  // The callback may be empty; the edit is still recorded as made.
  if (editStopList_) editStopList_();
  state_.FreqSettings.IgnoreCase = ignoreCase;
  stopListEdited_ = true;
}

bool TFreqConfigDlg::Execute(TFreqOptionsEffect& effect) {
  ShowSettings();
  if (exec() != QDialog::Accepted) return false;
  // Fields are read and confirmed only on OK, together with whether the stop list was edited.
  effect = ConfirmFreqOptions(state_, ReadFields(), stopListEdited_);
  return true;
}

}  // namespace korvane::gui
