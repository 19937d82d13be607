// The search dialog.
#include "gui/search/search_template_dlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "base/errors.h"
#include "app/program_state.h"
#include "base/text_lines.h"
#include "gui/app/qt_convert.h"
#include "gui/app/text_codec.h"
#include "gui/search/patterns_edit_form.h"
#include "base/field_text.h"

namespace korvane::gui {

QString SearchDialogCaption(bool advanced) {
  return advanced ? QStringLiteral("Advanced Search") : QStringLiteral("Text Search");
}

namespace {
// The longest pattern the box takes.
constexpr int kPatternMaxLength = 255;
// Prompt shown instead of the pattern box in batch mode.
QString BatchPromptText() {
  return QStringLiteral("Press \"Edit\" to edit or \"Import\" to load search patterns");
}
}  // namespace

TSearchTemplateDlg::TSearchTemplateDlg(ProgramState& state, TSearchHistories& histories, const TextCodec& codec,
                                       QWidget* parent)
    : QDialog(parent), state_(state), histories_(histories), codec_(codec) {
  setObjectName(QStringLiteral("SearchTemplateDlg"));
  CreateControls();
}

void TSearchTemplateDlg::CreateControls() {
  auto* layout = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  layout->addLayout(left, 1);

  // The pattern box, or in batch mode the batch buttons.
  auto* patternStack = new QStackedWidget(this);
  // Page 0 holds the single pattern box and page 1 the batch buttons; the BatchBox handler
  // switches pages by these indices.
  patternStack->setObjectName(QStringLiteral("PatternStack"));
  auto* single = new QWidget(patternStack);
  auto* singleLayout = new QVBoxLayout(single);
  singleLayout->setContentsMargins(0, 0, 0, 0);
  PatternBox = new QComboBox(single);
  PatternBox->setEditable(true);
  // With NoInsert, Enter adds no entry; the box's entries come only from the histories, see
  // ShowHistory and LeavePatternBox.
  PatternBox->setInsertPolicy(QComboBox::NoInsert);
  PatternBox->lineEdit()->setMaxLength(kPatternMaxLength);
  PatternBox->setMinimumWidth(320);
  PatternBox->installEventFilter(this);
  // Both the combo box and its line edit are watched, because focus can leave from either; see
  // eventFilter.
  PatternBox->lineEdit()->installEventFilter(this);
  PatternLabel = new QLabel(QStringLiteral("&Pattern:"), single);
  PatternLabel->setBuddy(PatternBox);
  singleLayout->addWidget(PatternLabel);
  singleLayout->addWidget(PatternBox);
  auto* batch = new QWidget(patternStack);
  auto* batchLayout = new QVBoxLayout(batch);
  batchLayout->setContentsMargins(0, 0, 0, 0);
  BatchPrompt = new QLabel(BatchPromptText(), batch);
  auto* batchButtons = new QHBoxLayout;
  EditPatternsButton = new QPushButton(QStringLiteral("Edit &Patterns..."), batch);
  ImportPatternsButton = new QPushButton(QStringLiteral("I&mport Patterns..."), batch);
  BatchOptionsButton = new QPushButton(QStringLiteral("Ba&tch Options..."), batch);
  batchButtons->addWidget(EditPatternsButton);
  batchButtons->addWidget(ImportPatternsButton);
  batchButtons->addWidget(BatchOptionsButton);
  batchLayout->addWidget(BatchPrompt);
  batchLayout->addLayout(batchButtons);
  patternStack->addWidget(single);
  patternStack->addWidget(batch);
  left->addWidget(patternStack);
  // Holds SearchExamples for the current mode; it is refreshed on every syntax change and after
  // the options dialog.
  ExamplesLabel = new QLabel(this);
  left->addWidget(ExamplesLabel);

  // Visible only in the advanced form; SetAdvanced shows or hides it.
  AdvancedPanel = new QWidget(this);
  auto* panel = new QGridLayout(AdvancedPanel);
  panel->setContentsMargins(0, 0, 0, 0);
  auto* syntax = new QGroupBox(QStringLiteral("Search type"), AdvancedPanel);
  auto* syntaxLayout = new QVBoxLayout(syntax);
  TextSearchButton = new QRadioButton(QStringLiteral("Te&xt Search"), syntax);
  RegexButton = new QRadioButton(QStringLiteral("&Regular Expression"), syntax);
  TagSearchButton = new QRadioButton(QStringLiteral("Ta&g Search"), syntax);
  for (QRadioButton* button : {TextSearchButton, RegexButton, TagSearchButton}) syntaxLayout->addWidget(button);
  auto* general = new QGroupBox(QStringLiteral("General options"), AdvancedPanel);
  auto* generalLayout = new QVBoxLayout(general);
  IgnoreCaseBox = new QCheckBox(QStringLiteral("&Ignore case of letters"), general);
  SkipEqualBox = new QCheckBox(QStringLiteral("&Use skipping and equal characters"), general);
  SentenceModeBox = new QCheckBox(QStringLiteral("Sente&nce mode"), general);
  for (QCheckBox* box : {IgnoreCaseBox, SkipEqualBox, SentenceModeBox}) generalLayout->addWidget(box);
  auto* additional = new QGroupBox(QStringLiteral("Additional options"), AdvancedPanel);
  auto* additionalLayout = new QGridLayout(additional);
  HeadingsContextsBox = new QCheckBox(QStringLiteral("&Headings/Contexts"), additional);
  HeadingsEditButton = new QPushButton(QStringLiteral("&Edit..."), additional);
  AppendBox = new QCheckBox(QStringLiteral("&Append search"), additional);
  BatchBox = new QCheckBox(QStringLiteral("&Batch search"), additional);
  SaveToFileBox = new QCheckBox(QStringLiteral("&Save to file"), additional);
  SaveOptionsButton = new QPushButton(QStringLiteral("Sa&ve Options..."), additional);
  additionalLayout->addWidget(HeadingsContextsBox, 0, 0);
  additionalLayout->addWidget(HeadingsEditButton, 0, 1);
  additionalLayout->addWidget(AppendBox, 1, 0);
  additionalLayout->addWidget(BatchBox, 2, 0);
  additionalLayout->addWidget(SaveToFileBox, 3, 0);
  additionalLayout->addWidget(SaveOptionsButton, 3, 1);
  panel->addWidget(syntax, 0, 0);
  panel->addWidget(general, 0, 1);
  panel->addWidget(additional, 1, 0, 1, 2);
  left->addWidget(AdvancedPanel);
  left->addStretch();

  auto* buttons = new QVBoxLayout;
  OkButton = new QPushButton(QStringLiteral("OK"), this);
  OkButton->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  OptionsButton = new QPushButton(QStringLiteral("&Options..."), this);
  AdvancedButton = new QPushButton(QStringLiteral("Advance&d >>"), this);
  for (QPushButton* button : {OkButton, cancel, OptionsButton, AdvancedButton}) buttons->addWidget(button);
  buttons->addStretch();
  layout->addLayout(buttons);

  connect(OkButton, &QPushButton::clicked, this, &TSearchTemplateDlg::accept);
  connect(cancel, &QPushButton::clicked, this, &TSearchTemplateDlg::reject);
  // Switches between the two forms; going back to the simple form also forces text search, see
  // SetAdvanced.
  connect(AdvancedButton, &QPushButton::clicked, this, [this] { SetAdvanced(!advanced_); });
  connect(OptionsButton, &QPushButton::clicked, this, [this] {
    if (OnSearchOptions) OnSearchOptions();
    // The options may change the configuration the examples depend on, so the examples are rebuilt
    // after the callback.
    ExamplesLabel->setText(Q(SearchExamples(state_.ConcordConfig, Mode())));
  });
  for (QRadioButton* button : {TextSearchButton, RegexButton, TagSearchButton})
    connect(button, &QRadioButton::toggled, this, [this](bool on) {
      // toggled fires both for the button turned off and for the one turned on; only the latter
      // acts, so one switch runs SyntaxChanged once.
      if (on) SyntaxChanged();
    });
  // With the mode unchanged, SyntaxChanged only refreshes the examples.
  connect(SentenceModeBox, &QCheckBox::toggled, this, [this] { SyntaxChanged(); });
  // Edit can be used only while Headings/Contexts is checked.
  connect(HeadingsContextsBox, &QCheckBox::toggled, HeadingsEditButton, &QWidget::setEnabled);
  connect(HeadingsEditButton, &QPushButton::clicked, this, [this] {
    if (OnHeadingsContexts) OnHeadingsContexts(TSearchFocus::None);
  });
  connect(BatchBox, &QCheckBox::toggled, this, [this, patternStack](bool on) {
    // Index 1 is the batch page and 0 the pattern box.
    patternStack->setCurrentIndex(on ? 1 : 0);
    BatchChanged();
  });
  connect(SaveToFileBox, &QCheckBox::toggled, this, [this] { SaveToFileChanged(); });
  connect(EditPatternsButton, &QPushButton::clicked, this, [this] { EditPatterns(); });
  connect(ImportPatternsButton, &QPushButton::clicked, this, [this] {
    const QString path =
        QFileDialog::getOpenFileName(this, SelectPatternsFileCaption(), QString(), PatternsFileFilter());
    // A cancelled file dialog imports nothing.
    if (!path.isEmpty()) ImportPatterns(path);
  });
  connect(BatchOptionsButton, &QPushButton::clicked, this, [this] {
    if (OnBatchOptions) OnBatchOptions();
  });
  connect(SaveOptionsButton, &QPushButton::clicked, this, [this] {
    if (OnSaveOptions) OnSaveOptions();
  });
}

// ---- Opening ------------------------------------------------------------------

bool TSearchTemplateDlg::Execute(bool advanced, bool canAppend, TSearchRec& request) {
  const ConcordConfig& config = state_.ConcordConfig;
  // Read later by SaveToFileChanged and accept, which allow appending without a file only when the
  // caller allowed it.
  canAppend_ = canAppend;
  // Each opening starts outside batch mode. BatchChanged is called directly because setChecked
  // emits no toggled when the box was already clear.
  BatchBox->setChecked(false);
  BatchChanged();
  const bool doubleByte = state_.Language.DoubleByte();
  // Case cannot be ignored for a double-byte language, so the box is cleared and disabled.
  IgnoreCaseBox->setChecked(config.IgnoreCase && !doubleByte);
  IgnoreCaseBox->setEnabled(!doubleByte);
  SkipEqualBox->setChecked(config.UseSkipEqualChars);
  {
    // The syntax is set without swapping histories: the box is filled below.
    const QSignalBlocker blockSentence(SentenceModeBox);
    SentenceModeBox->setChecked(config.SentenceMode);
  }
  // The simple form always searches text. The advanced form takes the mode from the configuration,
  // and tag search takes precedence over regular expressions.
  const TSearchMode mode = !advanced ? smText : config.TagSearch ? smTag : config.RegularExpressions ? smRegex : smText;
  // Signals are blocked so SyntaxChanged does not store the box into the previous mode's history;
  // shownMode_ and the box are set directly below.
  for (QRadioButton* button : {TextSearchButton, RegexButton, TagSearchButton}) button->blockSignals(true);
  (mode == smTag ? TagSearchButton : mode == smRegex ? RegexButton : TextSearchButton)->setChecked(true);
  for (QRadioButton* button : {TextSearchButton, RegexButton, TagSearchButton}) button->blockSignals(false);
  shownMode_ = mode;
  ExamplesLabel->setText(Q(SearchExamples(config, mode)));
  AppendBox->setChecked(false);
  AppendBox->setEnabled(canAppend_);
  HeadingsContextsBox->setChecked(false);
  HeadingsEditButton->setEnabled(false);
  // Fills the box from the history of shownMode_.
  ShowHistory();
  // For the simple form this also forces text mode; it then sizes and centres the dialog and
  // focuses the pattern.
  SetAdvanced(advanced);
  if (exec() != QDialog::Accepted) return false;
  // choices_ and patterns_ were filled by accept; the request is built only after OK.
  request = MakeSearchRequest(state_, choices_, patterns_);
  return true;
}

void TSearchTemplateDlg::SetAdvanced(bool advanced) {
  advanced_ = advanced;
  AdvancedPanel->setVisible(advanced);
  AdvancedButton->setText(advanced ? QStringLiteral("<< Simp&le") : QStringLiteral("Advance&d >>"));
  // SetMode may toggle a radio button, which runs SyntaxChanged and swaps the box over to the text
  // history.
  if (!advanced) SetMode(smText);
  setWindowTitle(SearchDialogCaption(advanced));
  // The size is adjusted before Recentre so that centring uses the size with or without the
  // advanced panel.
  adjustSize();
  Recentre();
  FocusPattern();
}

void TSearchTemplateDlg::Recentre() {
  const QScreen* screen = this->screen();
  if (screen == nullptr) return;
  const QRect area = screen->availableGeometry();
  // The dialog is centred on the screen's available area but is never placed above its top or left
  // of its left edge. A 1200-pixel frame on a 1000-pixel area gives (1000 - 1200) / 2 = -100 and
  // is clamped to the top.
  const int top = std::max(area.top(), area.top() + (area.height() - frameGeometry().height()) / 2);
  const int leftPos = area.left() + (area.width() - frameGeometry().width()) / 2;
  move(std::max(area.left(), leftPos), top);
}

void TSearchTemplateDlg::FocusPattern() {
  // Batch mode hides the pattern box, so Edit Patterns takes the focus.
  if (BatchBox->isChecked())
    EditPatternsButton->setFocus();
  else
    PatternBox->setFocus();
}

// ---- Syntax and histories ---------------------------------------------------------

TSearchMode TSearchTemplateDlg::Mode() const {
  // With no button checked this reads as text search.
  return TagSearchButton->isChecked() ? smTag : RegexButton->isChecked() ? smRegex : smText;
}

void TSearchTemplateDlg::SetMode(TSearchMode mode) {
  (mode == smTag ? TagSearchButton : mode == smRegex ? RegexButton : TextSearchButton)->setChecked(true);
}

void TSearchTemplateDlg::StoreBoxIntoHistory(TSearchMode mode) {
  // The history of mode is replaced by the box's entries as they stand, in the box's order.
  std::vector<std::string>& history = histories_.For(mode);
  history.clear();
  for (int i = 0; i < PatternBox->count(); ++i) history.push_back(codec_.Encode(PatternBox->itemText(i)));
}

void TSearchTemplateDlg::ShowHistory() {
  const std::vector<std::string>& history = histories_.For(shownMode_);
  PatternBox->clear();
  for (const std::string& entry : history) PatternBox->addItem(codec_.Decode(entry));
  // An empty history leaves a blank edit text; otherwise the first entry is shown.
  if (history.empty())
    PatternBox->setEditText(QString());
  else
    PatternBox->setCurrentIndex(0);
}

void TSearchTemplateDlg::SyntaxChanged() {
  const TSearchMode mode = Mode();
  ExamplesLabel->setText(Q(SearchExamples(state_.ConcordConfig, mode)));
  // The examples refresh on every call, but the box changes only when the mode really changed.
  if (mode == shownMode_) return;
  // The outgoing mode's entries are saved before the new mode's history replaces them in the box.
  StoreBoxIntoHistory(shownMode_);
  shownMode_ = mode;
  ShowHistory();
}

void TSearchTemplateDlg::LeavePatternBox() {
  std::vector<std::string>& history = histories_.For(shownMode_);
  // The box's entries are stored first so AddToHistory works on the current list; its result is
  // the text shown afterwards.
  StoreBoxIntoHistory(shownMode_);
  const std::string text = AddToHistory(history, codec_.Encode(PatternBox->currentText()));
  PatternBox->clear();
  for (const std::string& entry : history) PatternBox->addItem(codec_.Decode(entry));
  PatternBox->setEditText(codec_.Decode(text));
  // With a non-empty result the first entry becomes current; with an empty one the edit text stays
  // blank.
  if (!text.empty()) PatternBox->setCurrentIndex(0);
}

bool TSearchTemplateDlg::eventFilter(QObject* watched, QEvent* event) {
  if ((watched == PatternBox || watched == PatternBox->lineEdit()) && event->type() == QEvent::FocusOut) {
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    // Focus moving to the box's own popup, or between the box and its line edit, does not count as
    // leaving the box.
    if (reason != Qt::PopupFocusReason && !PatternBox->hasFocus()) LeavePatternBox();
  }
  return QDialog::eventFilter(watched, event);
}

// ---- Batch search ----------------------------------------------------------------

std::vector<std::string>& TSearchTemplateDlg::BatchList() {
  TBatchPatternLists& lists = state_.BatchPatternLists;
  const TSearchMode mode = Mode();
  // Each mode has its own batch list in the program state; the returned reference lets editing and
  // importing write straight into it.
  return mode == smRegex ? lists.GrepPatterns : mode == smTag ? lists.TagsPatterns : lists.Patterns;
}

void TSearchTemplateDlg::BatchChanged() {
  const bool batch = BatchBox->isChecked();
  SaveToFileBox->setEnabled(batch);
  // Saving to a file needs batch mode, so leaving batch mode clears that box.
  if (!batch) SaveToFileBox->setChecked(false);
  SaveToFileChanged();
  FocusPattern();
}

void TSearchTemplateDlg::SaveToFileChanged() {
  const bool save = SaveToFileBox->isChecked();
  BatchOptionsButton->setEnabled(save);
  SaveOptionsButton->setEnabled(save);
  // Append is allowed when saving to a file or when the caller allowed appending; otherwise it is
  // also cleared.
  AppendBox->setEnabled(save || canAppend_);
  if (!AppendBox->isEnabled()) AppendBox->setChecked(false);
}

bool TSearchTemplateDlg::EditPatterns(std::int32_t selStart, std::int32_t selLength) {
  TPatternsEditForm editor(state_, codec_, this);
  // The editor writes back into the current mode's list only on OK.
  return editor.Execute(BatchList(), selStart, selLength);
}

void TSearchTemplateDlg::ImportPatterns(const QString& path) {
  try {
    // Replaces the current mode's batch list; if reading throws, the assignment never happens and
    // the list stays as it was.
    BatchList() = ReadTextLines(S(path));
  } catch (const Exception& e) {
    state_.host.ShowError(e.what());
  }
}

// ---- OK ------------------------------------------------------------------------------

void TSearchTemplateDlg::accept() {
  saveToFile_ = SaveToFileBox->isChecked();
  // Appending needs a file or an allowed window to append to, the same rule SaveToFileChanged
  // enforces.
  append_ = (canAppend_ || saveToFile_) && AppendBox->isChecked();
  // Starting from fresh choices keeps fields from an earlier OK from carrying over.
  choices_ = TSearchChoices{};
  choices_.Mode = Mode();
  choices_.IgnoreCase = IgnoreCaseBox->isChecked();
  choices_.UseSkipEqual = SkipEqualBox->isChecked();
  choices_.SentenceMode = SentenceModeBox->isChecked();
  choices_.Batch = BatchBox->isChecked();
  choices_.HeadingsContexts = HeadingsContextsBox->isChecked();
  if (choices_.Batch) {
    choices_.BatchLines = BatchList();
  } else {
    // Commits the typed pattern to the history and the box before the text is read.
    LeavePatternBox();
    choices_.Pattern = codec_.Encode(PatternBox->currentText());
  }
  const TSearchVerdict verdict = CheckSearchChoices(state_, choices_);
  // The batch lines as they stand after the check go back into the mode's list, also when the
  // check refuses them.
  if (choices_.Batch) BatchList() = choices_.BatchLines;
  // A refusal keeps the dialog open and moves the focus to where the verdict points.
  if (!verdict.Accepted) {
    switch (verdict.Focus) {
      case TSearchFocus::PatternBox:
        PatternBox->setFocus();
        PatternBox->lineEdit()->selectAll();
        break;
      case TSearchFocus::PatternsEditor:
        // The patterns editor opens with the offending span selected; the offsets count
        // two-character line ends, as MemoPosition expects.
        EditPatterns(verdict.SelectStart, verdict.SelectLength);
        break;
      case TSearchFocus::HeadingPattern:
      case TSearchFocus::LeftContext:
      case TSearchFocus::RightContext:
        // The headings and contexts form opens on the field the verdict names.
        if (OnHeadingsContexts) OnHeadingsContexts(verdict.Focus);
        break;
      case TSearchFocus::None:
        break;
    }
    return;
  }
  // Kept for MakeSearchRequest, which Execute calls once exec returns.
  patterns_ = verdict.Patterns;
  QDialog::accept();
}

}  // namespace korvane::gui
