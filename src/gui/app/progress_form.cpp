// The single progress dialog.
#include "gui/app/progress_form.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "gui/app/qt_convert.h"

namespace korvane::gui {
namespace {

constexpr int kDialogWidth = 360;

}  // namespace

// Centres on the widget's own screen, or on the primary one when it has none yet; with no screen
// at all the window is just shown where it is. adjustSize runs before frameGeometry is read, so
// the centring uses the size the current texts need.
void ShowCentred(QWidget& w) {
  const QScreen* screen = w.screen() != nullptr ? w.screen() : QGuiApplication::primaryScreen();
  if (screen != nullptr) {
    w.adjustSize();
    QRect frame = w.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    w.move(frame.topLeft());
  }
  w.show();
  w.raise();
  // Take the keyboard, so that Escape cancels at once.
  w.activateWindow();
}

// The range 0 to 100 matches the form's ProgressBar field, which ShowFields copies unchanged. The
// style sheet replaces the platform's drawing, so the chunk is blue on white.
QProgressBar* CreateBlueProgressBar(QWidget* parent) {
  auto* bar = new QProgressBar(parent);
  bar->setRange(0, 100);
  bar->setValue(0);
  bar->setTextVisible(false);
  bar->setFixedHeight(16);
  bar->setStyleSheet(QStringLiteral(
      "QProgressBar { border: 1px solid gray; background: white; }"
      "QProgressBar::chunk { background-color: #0000ff; }"));
  return bar;
}

// CustomizeWindowHint with only WindowTitleHint leaves a title bar without close, minimise or
// maximise buttons.
Qt::WindowFlags ProgressDialogFlags() {
  return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
}

TProgressDialog::TProgressDialog(TProgressForm& form, QWidget* parent)
    : QDialog(parent, ProgressDialogFlags()), form_(form) {
  setMinimumWidth(kDialogWidth);
  auto* layout = new QVBoxLayout(this);
  ProgressLabel = new QLabel(this);
  ProgressLabel->setTextFormat(Qt::PlainText);
  ProgressBar = CreateBlueProgressBar(this);
  SpecialText = new QLabel(this);
  SpecialText->setTextFormat(Qt::PlainText);
  QFont italic = SpecialText->font();
  italic.setItalic(true);
  SpecialText->setFont(italic);
  layout->addWidget(ProgressLabel);
  layout->addWidget(ProgressBar);
  layout->addWidget(SpecialText);
  // The italic line is shown only when Cancel All is not offered.
  SpecialText->setVisible(!form.CancelAllOffered);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
  // The lambdas write through form_, a reference, so the form must outlive the dialog;
  // QtProgressForm deletes its dialog in its own destructor.
  connect(CancelButton, &QPushButton::clicked, this, [this] { form_.Tag = 1; });
  buttons->addWidget(CancelButton);
  if (form.CancelAllOffered) {
    CancelAllButton = new QPushButton(QStringLiteral("Cancel All"), this);
    connect(CancelAllButton, &QPushButton::clicked, this, [this] { form_.Tag = 2; });
    buttons->addWidget(CancelAllButton);
  }
  buttons->addStretch();
  layout->addLayout(buttons);
}

void TProgressDialog::ShowFields() {
  setWindowTitle(Q(form_.Caption));
  ProgressLabel->setText(Q(form_.ProgressLabel));
  ProgressBar->setValue(form_.ProgressBar);
  SpecialText->setText(Q(form_.SpecialText));
}

// Escape and the window's close request end here. QDialog::reject is not called, so the dialog
// stays open and only Tag records the request.
void TProgressDialog::reject() { form_.Tag = 1; }

QtProgressForm::QtProgressForm(bool cancelAll, QWidget* parent)
    : TProgressForm(cancelAll), dialog_(new TProgressDialog(*this, parent)) {}

// dialog_ is a QPointer: if the parent window has already destroyed the dialog, data() is null and
// the delete does nothing.
QtProgressForm::~QtProgressForm() { delete dialog_.data(); }

void QtProgressForm::Show() {
  if (!dialog_) return;
  // The fields are set first, so that ShowCentred sizes the dialog to the current texts.
  dialog_->ShowFields();
  ShowCentred(*dialog_);
}

void QtProgressForm::Update() {
  if (dialog_) dialog_->ShowFields();
}

}  // namespace korvane::gui
