// The headings/contexts dialog.
#include "gui/search/heading_context_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/app/text_codec.h"
#include "gui/search/headings_dlg.h"
#include "base/field_text.h"
#include "search/search_state.h"

namespace korvane::gui {

namespace {

// The longest pattern a box takes, as in the search dialog.
constexpr int kPatternMaxLength = 255;

// NoInsert keeps Enter from adding items; history changes go through TakeText when the dialog
// closes.
QComboBox* PatternCombo(QWidget* parent) {
  auto* box = new QComboBox(parent);
  box->setEditable(true);
  box->setInsertPolicy(QComboBox::NoInsert);
  box->lineEdit()->setMaxLength(kPatternMaxLength);
  box->setMinimumWidth(260);
  return box;
}

// Items come from history, while the edit text is set to the current pattern, which need not be
// one of those items.
void ShowHistory(QComboBox* box, const std::vector<std::string>& history, const std::string& text,
                 const TextCodec& codec) {
  box->clear();
  for (const std::string& entry : history) box->addItem(codec.Decode(entry));
  box->setEditText(codec.Decode(text));
}

// The box's text, trimmed and moved to the top of its history.
std::string TakeText(QComboBox* box, std::vector<std::string>& history, const TextCodec& codec) {
  // The stored text, not the raw box text, is shown again and returned, so the box and the state
  // agree.
  const std::string text = AddToHistory(history, codec.Encode(box->currentText()));
  ShowHistory(box, history, text, codec);
  return text;
}

}  // namespace

THdCtxForm::THdCtxForm(SearchState& state, const TextCodec& codec, QWidget* parent)
    : QDialog(parent), state_(state), codec_(codec) {
  setWindowTitle(QStringLiteral("Headings/Contexts Search"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  HeadingSearchBox = new QCheckBox(QStringLiteral("&Heading search:"), this);
  HeadingChoice = new QComboBox(this);
  EditHeadingsButton = new QPushButton(QStringLiteral("&Edit..."), this);
  // Without this, Enter in a pattern box could press "Edit..." instead of the default "Close".
  EditHeadingsButton->setAutoDefault(false);
  auto* headingRow = new QHBoxLayout;
  headingRow->addWidget(HeadingChoice, 1);
  headingRow->addWidget(EditHeadingsButton);
  form->addRow(HeadingSearchBox, headingRow);
  HeadingPatternBox = PatternCombo(this);
  auto* pattern = new QLabel(QStringLiteral("&Pattern:"), this);
  pattern->setBuddy(HeadingPatternBox);
  form->addRow(pattern, HeadingPatternBox);
  ContextSearchBox = new QCheckBox(QStringLiteral("&Context search:"), this);
  form->addRow(ContextSearchBox);
  LeftBox = PatternCombo(this);
  RightBox = PatternCombo(this);
  auto* left = new QLabel(QStringLiteral("&Left:"), this);
  left->setBuddy(LeftBox);
  auto* right = new QLabel(QStringLiteral("&Right:"), this);
  right->setBuddy(RightBox);
  form->addRow(left, LeftBox);
  form->addRow(right, RightBox);
  layout->addLayout(form);
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* close = buttons->addButton(QStringLiteral("Close"), QDialogButtonBox::AcceptRole);
  close->setDefault(true);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(HeadingSearchBox, &QCheckBox::toggled, this, &THdCtxForm::UpdateEnabled);
  connect(ContextSearchBox, &QCheckBox::toggled, this, &THdCtxForm::UpdateEnabled);
  // The headings list may have changed or emptied in the editor, so the choice box and the enabled
  // states are refreshed.
  connect(EditHeadingsButton, &QPushButton::clicked, this, [this] {
    ExecuteHeadingsDlg(state_, codec_, this);
    ShowHeadings();
    UpdateEnabled();
  });
}

void THdCtxForm::ShowHeadings() {
  HeadingChoice->clear();
  for (const THeading& heading : state_.Headings.Items()) HeadingChoice->addItem(codec_.Decode(heading.Name));
  // The row to select comes from SelectedHeadingIndex, applied to the last heading used and the
  // language.
  HeadingChoice->setCurrentIndex(
      SelectedHeadingIndex(state_.Headings, state_.HeadingContext.LastHeading, state_.Language));
}

// With no headings, heading search is unchecked and disabled; the heading and pattern fields
// follow the heading check box and the context fields follow the context check box.
void THdCtxForm::UpdateEnabled() {
  const bool headings = state_.Headings.Count() > 0;
  if (!headings) HeadingSearchBox->setChecked(false);
  HeadingSearchBox->setEnabled(headings);
  HeadingChoice->setEnabled(HeadingSearchBox->isChecked());
  HeadingPatternBox->setEnabled(HeadingSearchBox->isChecked());
  LeftBox->setEnabled(ContextSearchBox->isChecked());
  RightBox->setEnabled(ContextSearchBox->isChecked());
}

// setChecked emits toggled, and so UpdateEnabled, only when the state changes; the explicit call
// below covers the rest.
void THdCtxForm::Load(TSearchFocus focus) {
  const HeadingContextSearch& hc = state_.HeadingContext;
  ShowHeadings();
  HeadingSearchBox->setChecked(hc.HeadingSearch);
  ContextSearchBox->setChecked(hc.ContextSearch);
  ShowHistory(HeadingPatternBox, hc.HeadingHistory, hc.HeadingPattern, codec_);
  ShowHistory(LeftBox, hc.LeftHistory, hc.LeftContext, codec_);
  ShowHistory(RightBox, hc.RightHistory, hc.RightContext, codec_);
  UpdateEnabled();
  QComboBox* target = focus == TSearchFocus::HeadingPattern ? HeadingPatternBox
                      : focus == TSearchFocus::LeftContext  ? LeftBox
                      : focus == TSearchFocus::RightContext ? RightBox
                                                            : nullptr;
  // Kept because showing the dialog moves the focus to the default button; showEvent sets it
  // again.
  focusTarget_ = target;
  if (target != nullptr) target->setFocus();
}

void THdCtxForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Showing gives the focus to the default button; the refused pattern wins.
  if (focusTarget_ != nullptr) focusTarget_->setFocus();
}

void THdCtxForm::Execute(TSearchFocus focus) {
  Load(focus);
  exec();
}

// Every way of closing, Close, Escape or the window's close button, ends here, so the settings and
// pattern histories are always stored. An empty heading list leaves the heading name empty.
void THdCtxForm::done(int result) {
  HeadingContextSearch& hc = state_.HeadingContext;
  hc.HeadingSearch = HeadingSearchBox->isChecked();
  hc.HeadingName = HeadingChoice->currentIndex() >= 0 ? codec_.Encode(HeadingChoice->currentText()) : std::string();
  hc.HeadingPattern = TakeText(HeadingPatternBox, hc.HeadingHistory, codec_);
  hc.ContextSearch = ContextSearchBox->isChecked();
  hc.LeftContext = TakeText(LeftBox, hc.LeftHistory, codec_);
  hc.RightContext = TakeText(RightBox, hc.RightHistory, codec_);
  QDialog::done(result);
}

}  // namespace korvane::gui
