// The double progress dialog with its detail panels.
#include "gui/app/double_progress_form.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/app/progress_form.h"
#include "gui/app/qt_convert.h"

namespace korvane::gui {
namespace {

constexpr int kDialogWidth = 400;

// Labels are plain text, so text copied from the form, such as a file name containing "<", shows
// as written and is never read as rich text.
QLabel* PlainLabel(QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setTextFormat(Qt::PlainText);
  return label;
}

// Caption of the details button for the given state: false gives "Details >>", which opens the
// panels, and true gives "No details <<".
QString DetailsCaption(bool shown) {
  return shown ? QStringLiteral("No details <<") : QStringLiteral("Details >>");
}

}  // namespace

// Builds the rows from top to bottom: action, sub progress label and bar, overall label and bar,
// special text, the centred button row, then the four detail panels, which start hidden because
// detailsShown_ is false.
TDoubleProgressDialog::TDoubleProgressDialog(TDoubleProgressForm& form, QWidget* parent)
    : QDialog(parent, ProgressDialogFlags()), form_(form) {
  setMinimumWidth(kDialogWidth);
  auto* layout = new QVBoxLayout(this);
  // With a fixed size constraint the dialog takes the size of its layout, so showing or hiding a
  // panel grows or shrinks the dialog.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  ActionLabel = PlainLabel(this);
  SubProgressLabel = PlainLabel(this);
  SubProgressBar = CreateBlueProgressBar(this);
  ProgressLabel = PlainLabel(this);
  ProgressBar = CreateBlueProgressBar(this);
  SpecialText = PlainLabel(this);
  QFont italic = SpecialText->font();
  italic.setItalic(true);
  SpecialText->setFont(italic);
  for (QWidget* w : {static_cast<QWidget*>(ActionLabel), static_cast<QWidget*>(SubProgressLabel),
                     static_cast<QWidget*>(SubProgressBar), static_cast<QWidget*>(ProgressLabel),
                     static_cast<QWidget*>(ProgressBar), static_cast<QWidget*>(SpecialText)})
    layout->addWidget(w);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
  // Cancel only sets the form's Tag to 1; it neither closes the dialog nor stops anything here.
  connect(CancelButton, &QPushButton::clicked, this, [this] { form_.Tag = 1; });
  DetailsButton = new QPushButton(DetailsCaption(false), this);
  connect(DetailsButton, &QPushButton::clicked, this, &TDoubleProgressDialog::ToggleDetails);
  buttons->addWidget(CancelButton);
  buttons->addWidget(DetailsButton);
  buttons->addStretch();
  layout->addLayout(buttons);

  // The caption counts and their order here (4, 2, 5 and 2 labels) must match the 13 field
  // pointers in ShowFields, which are handed out in this panel order.
  OptionsPanel = AddPanel({"Search:", "Ignore case:", "Freq. of hits:", "Sent. mode:"}, options_);
  PaddingPanel = AddPanel({"Skipping characters:", "Equal characters:"}, padding_);
  HeadingsPanel =
      AddPanel({"Heading start:", "Heading stop:", "Heading match:", "Text start:", "Text stop:"}, headings_);
  ContextsPanel = AddPanel({"Left context:", "Right context:"}, contexts_);
  ShowPanels();
}

QWidget* TDoubleProgressDialog::AddPanel(const std::initializer_list<const char*>& captions,
                                         std::vector<QLabel*>& values) {
  auto* panel = new QWidget(this);
  auto* form = new QFormLayout(panel);
  form->setContentsMargins(0, 0, 0, 0);
  for (const char* caption : captions) {
    QLabel* value = PlainLabel(panel);
    QFont bold = value->font();
    bold.setBold(true);
    value->setFont(bold);
    form->addRow(QString::fromLatin1(caption), value);
    values.push_back(value);
  }
  // The panel goes at the end of the dialog's vertical layout, below the button row; the cast
  // holds because the constructor made a QVBoxLayout for this dialog.
  static_cast<QVBoxLayout*>(layout())->addWidget(panel);
  return panel;
}

// The options panel follows only the details toggle; the other three also need the form's flag for
// that panel, so such a panel stays hidden even with details shown.
void TDoubleProgressDialog::ShowPanels() {
  OptionsPanel->setVisible(detailsShown_);
  PaddingPanel->setVisible(detailsShown_ && form_.PaddingPanelVisible);
  HeadingsPanel->setVisible(detailsShown_ && form_.HeadingsPanelVisible);
  ContextsPanel->setVisible(detailsShown_ && form_.ContextsPanelVisible);
  DetailsButton->setText(DetailsCaption(detailsShown_));
}

void TDoubleProgressDialog::ToggleDetails() {
  detailsShown_ = !detailsShown_;
  ShowPanels();
}

// Copies every field of the form into the widgets; it runs on each Show and Update, so it also
// reapplies panel visibility whenever the form's panel flags have changed.
void TDoubleProgressDialog::ShowFields() {
  setWindowTitle(Q(form_.Caption));
  ActionLabel->setText(Q(form_.ActionLabel));
  SubProgressLabel->setText(Q(form_.SubProgressLabel));
  SubProgressBar->setValue(form_.SubProgressBar);
  ProgressLabel->setText(Q(form_.ProgressLabel));
  ProgressBar->setValue(form_.ProgressBar);
  SpecialText->setText(Q(form_.SpecialText));
  DetailsButton->setVisible(form_.DetailsButtonVisible);
  const std::string* values[] = {&form_.DetailSearch,       &form_.DetailIgnoreCase,   &form_.DetailFreqOfHits,
                                 &form_.DetailSentMode,     &form_.DetailSkippingChars, &form_.DetailEqualChars,
                                 &form_.DetailHeadingStart, &form_.DetailHeadingStop,  &form_.DetailHeadingMatch,
                                 &form_.DetailTextStart,    &form_.DetailTextStop,     &form_.DetailLeftContext,
                                 &form_.DetailRightContext};
  std::size_t k = 0;
  // k runs over values in panel order: 0 to 3 for options, 4 and 5 for padding, 6 to 10 for
  // headings, 11 and 12 for contexts.
  for (auto* group : {&options_, &padding_, &headings_, &contexts_})
    for (QLabel* label : *group) label->setText(Q(*values[k++]));
  ShowPanels();
}

// Escape and the window's close button go through reject; overriding it keeps the dialog open and
// only marks cancellation, just as the Cancel button does.
void TDoubleProgressDialog::reject() { form_.Tag = 1; }

QtDoubleProgressForm::QtDoubleProgressForm(QWidget* parent) : dialog_(new TDoubleProgressDialog(*this, parent)) {}

// The QPointer is null if the parent has already destroyed the dialog, and deleting null does
// nothing.
QtDoubleProgressForm::~QtDoubleProgressForm() { delete dialog_.data(); }

void QtDoubleProgressForm::Show() {
  // Does nothing once the dialog is gone; the fields are filled before the dialog is shown
  // centred.
  if (!dialog_) return;
  dialog_->ShowFields();
  ShowCentred(*dialog_);
}

void QtDoubleProgressForm::Update() {
  if (dialog_) dialog_->ShowFields();
}

}  // namespace korvane::gui
