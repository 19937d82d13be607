// The "Output Information" dialog.
#include "gui/output/output_config_dlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

#include "gui/app/qt_convert.h"
#include "output/concordance_writer.h"

namespace korvane::gui {

namespace {

// The edit holds at most this many digits.
constexpr int kLinesEditLength = 7;

// Each box gets an object name alongside its caption.
QCheckBox* Box(const char* caption, const char* name, QWidget* parent) {
  auto* box = new QCheckBox(QString::fromLatin1(caption), parent);
  box->setObjectName(QString::fromLatin1(name));
  return box;
}

}  // namespace

TOutputConfigDlg::TOutputConfigDlg(TOutputForm form, TOutputWord word, QWidget* parent)
    : QDialog(parent), form_(form) {
  setWindowTitle(QStringLiteral("Output Information"));
  frame_ = new QGroupBox(this);
  // word changes only the verb in the prompt.
  const QString wordText = word == TOutputWord::Print ? QStringLiteral("print") : QStringLiteral("save");
  prompt_ = new QLabel(QStringLiteral("Enter maximum number of &lines to ") + wordText + QStringLiteral(":"), frame_);
  linesEdit_ = new QLineEdit(frame_);
  linesEdit_->setObjectName(QStringLiteral("LinesEdit"));
  // Seven digits allow at most 9,999,999 to be typed.
  linesEdit_->setMaxLength(kLinesEditLength);
  // The filter turns arrow keys into steps and beeps at non-digits; see eventFilter.
  linesEdit_->installEventFilter(this);
  prompt_->setBuddy(linesEdit_);
  // The spin control: two arrow buttons beside the edit, stepping by 15.
  spin_ = new QWidget(frame_);
  auto* spinLayout = new QVBoxLayout(spin_);
  spinLayout->setContentsMargins(0, 0, 0, 0);
  spinLayout->setSpacing(0);
  for (const auto& [arrow, direction] : {std::pair{Qt::UpArrow, 1}, std::pair{Qt::DownArrow, -1}}) {
    auto* button = new QToolButton(spin_);
    button->setArrowType(arrow);
    // The arrows take no focus, so typing carries on in the edit after a click.
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(16, 11);
    // direction is copied into each lambda, so each button keeps its own sign after the loop ends.
    connect(button, &QToolButton::clicked, this, [this, d = direction] { Step(d); });
    spinLayout->addWidget(button);
  }
  noLimit_ = new QLabel(QStringLiteral("(0 indicates no limit)"), frame_);

  // The same box serves the word-list form as its frequencies box; RunWordList reads its
  // ShowFileNames value as includeFrequencies.
  showFileNames_ = Box(form == TOutputForm::WordList ? "Include &frequencies with words"
                                                     : "Show &file names on each line",
                       "ShowFileNames", frame_);
  concealHits_ = Box("&Conceal hits", "ConcealHits", frame_);
  concealCollocates_ = Box("Conceal Collocates", "ConcealCollocates", frame_);
  lineNumbers_ = Box("Line Numbers", "LineNumbers", frame_);
  pageNumbers_ = Box("Page Numbers", "PageNumbers", frame_);
  relativeLines_ = Box("Relative Lines", "RelativeLines", frame_);
  sortLabels_ = Box("Defined Sort Labels", "SortLabels", frame_);
  trackedTags_ = Box("Tracked Tags", "TrackedTags", frame_);
  // This box belongs to the dialog rather than the frame because it sits in the bottom row beside
  // the buttons.
  html_ = Box("Save as HTML", "SaveAsHtml", this);
  // Relative Lines can be changed only while Page Numbers is checked.
  connect(pageNumbers_, &QCheckBox::toggled, relativeLines_, &QWidget::setEnabled);

  auto* grid = new QGridLayout(frame_);
  grid->setContentsMargins(12, 8, 12, 16);
  grid->addWidget(prompt_, 0, 0, 1, 2);
  auto* limitRow = new QHBoxLayout;
  limitRow->setSpacing(0);
  limitRow->addWidget(linesEdit_);
  limitRow->addWidget(spin_);
  limitRow->addSpacing(8);
  limitRow->addWidget(noLimit_);
  limitRow->addStretch();
  grid->addLayout(limitRow, 1, 0, 1, 2);
  grid->addWidget(showFileNames_, 2, 0, 1, 2);
  grid->addWidget(concealHits_, 3, 0);
  grid->addWidget(concealCollocates_, 3, 1);
  grid->addWidget(lineNumbers_, 4, 0);
  grid->addWidget(pageNumbers_, 5, 0);
  grid->addWidget(relativeLines_, 5, 1);
  grid->addWidget(sortLabels_, 6, 0);
  grid->addWidget(trackedTags_, 7, 0);

  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(html_);
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(frame_);
  // The gap between the frame and the buttons comes out at exactly 8 pixels, whatever the layout's
  // own spacing.
  layout->addSpacing(8 - layout->spacing());
  layout->addLayout(buttons);
  // The dialog takes its layout's size, so boxes hidden in the smaller forms leave no empty space.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  switch (form) {
    case TOutputForm::Full: break;
    case TOutputForm::Batch:
      // The batch form greys the line limit with its spin, the sort labels and the collocate box,
      // but keeps them visible.
      for (QWidget* w : {static_cast<QWidget*>(prompt_), static_cast<QWidget*>(linesEdit_), spin_,
                         static_cast<QWidget*>(noLimit_), static_cast<QWidget*>(sortLabels_),
                         static_cast<QWidget*>(concealCollocates_)})
        w->setEnabled(false);
      break;
    case TOutputForm::LinesOnly:
    case TOutputForm::WordList:
      // Both small forms hide every box except the first; the lines-only form hides that one too,
      // leaving just the limit.
      for (QCheckBox* box : {concealHits_, concealCollocates_, lineNumbers_, pageNumbers_, relativeLines_,
                             sortLabels_, trackedTags_, html_})
        box->hide();
      if (form == TOutputForm::LinesOnly) showFileNames_->hide();
      break;
  }
  // Defaults apply to a dialog built directly: a limit of 0 with every box off.
  Load(0, false, false, false);
}

void TOutputConfigDlg::Load(std::int32_t maximumLines, bool showFileNames, bool concealHits,
                            bool concealCollocates) {
  // The spin position is clamped: -1 becomes 0, and a value above kMaximumOutputLines becomes that
  // maximum.
  spinPosition_ = std::clamp(maximumLines, 0, kMaximumOutputLines);
  // The edit shows a negative value as 0, but does not cap large values.
  linesEdit_->setText(QString::number(maximumLines < 0 ? 0 : maximumLines));
  showFileNames_->setChecked(showFileNames);
  concealHits_->setChecked(concealHits);
  concealCollocates_->setChecked(concealCollocates);
  // These boxes are never loaded from the caller and always open unchecked.
  for (QCheckBox* box : {lineNumbers_, pageNumbers_, relativeLines_, trackedTags_, sortLabels_, html_})
    box->setChecked(false);
  // Unchecking an already unchecked Page Numbers sends no toggled signal, so Relative Lines is
  // greyed here explicitly.
  relativeLines_->setEnabled(false);
}

TOutputDialogValues TOutputConfigDlg::Values() const {
  TOutputDialogValues values;
  // The text goes out unparsed together with the spin position; the core's OutputLinesFromText
  // turns the pair into a number.
  values.LinesText = S(linesEdit_->text());
  values.SpinPosition = spinPosition_;
  values.ShowFileNames = showFileNames_->isChecked();
  values.ConcealHits = concealHits_->isChecked();
  values.ConcealCollocates = concealCollocates_->isChecked();
  values.LineNumbers = lineNumbers_->isChecked();
  values.PageNumbers = pageNumbers_->isChecked();
  values.RelativeLines = relativeLines_->isChecked();
  // The enabled state travels too, because Relative Lines stays checked when Page Numbers is later
  // unchecked.
  values.RelativeLinesEnabled = relativeLines_->isEnabled();
  values.SortLabels = sortLabels_->isChecked();
  values.TrackedTags = trackedTags_->isChecked();
  values.Html = html_->isChecked();
  return values;
}

void TOutputConfigDlg::Step(int direction) {
  // Steps start from the typed value: "100" steps up to 115, and "10" steps down to -5, which the
  // clamp raises to 0.
  const std::int32_t current = OutputLinesFromText(S(linesEdit_->text()), spinPosition_);
  spinPosition_ = std::clamp(current + direction * kOutputLinesStep, 0, kMaximumOutputLines);
  linesEdit_->setText(QString::number(spinPosition_));
}

bool TOutputConfigDlg::eventFilter(QObject* watched, QEvent* event) {
  if (watched == linesEdit_ && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // The arrow keys step just as the buttons do, and the edit never sees them.
    if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
      Step(key->key() == Qt::Key_Up ? 1 : -1);
      return true;
    }
    // Only digits and backspace are typed; other characters beep.
    const QString text = key->text();
    // Keys with no printable text, such as Backspace and the cursor keys, and keys held with Ctrl
    // pass through to the edit.
    const bool typed = !text.isEmpty() && text.at(0).isPrint() && !(key->modifiers() & Qt::ControlModifier);
    if (typed && !text.at(0).isDigit()) {
      QApplication::beep();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

bool TOutputConfigDlg::RunFull(QWidget* parent, TOutputWord word, bool batch,
                               TConcordanceOutputOptions& options) {
  TOutputConfigDlg dialog(batch ? TOutputForm::Batch : TOutputForm::Full, word, parent);
  // The batch form loads -1, so its greyed limit shows 0.
  dialog.Load(batch ? -1 : options.MaximumLines, options.ShowFileNames, options.ConcealHits,
              options.ConcealCollocates);
  if (dialog.exec() != QDialog::Accepted) return false;
  // options change only after OK.
  ApplyOutputDialog(dialog.Values(), batch, options);
  return true;
}

bool TOutputConfigDlg::RunLinesOnly(QWidget* parent, TOutputWord word, std::int32_t& maximumLines) {
  TOutputConfigDlg dialog(TOutputForm::LinesOnly, word, parent);
  // On Cancel, maximumLines keeps its value.
  dialog.Load(maximumLines, false, false, false);
  if (dialog.exec() != QDialog::Accepted) return false;
  const TOutputDialogValues values = dialog.Values();
  maximumLines = OutputLinesFromText(values.LinesText, values.SpinPosition);
  return true;
}

bool TOutputConfigDlg::RunWordList(QWidget* parent, TOutputWord word, std::int32_t& maximumLines,
                                   bool& includeFrequencies) {
  TOutputConfigDlg dialog(TOutputForm::WordList, word, parent);
  // The caller's includeFrequencies is loaded into the file-names box that this form relabels.
  dialog.Load(maximumLines, includeFrequencies, false, false);
  if (dialog.exec() != QDialog::Accepted) return false;
  const TOutputDialogValues values = dialog.Values();
  maximumLines = OutputLinesFromText(values.LinesText, values.SpinPosition);
  // The answer is read back from that same box.
  includeFrequencies = values.ShowFileNames;
  return true;
}

}  // namespace korvane::gui
