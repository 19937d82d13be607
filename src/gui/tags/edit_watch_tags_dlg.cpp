// The tracked-tag editor.
#include "gui/tags/edit_watch_tags_dlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "base/errors.h"
#include "base/host.h"
#include "gui/app/dialog_buttons.h"
#include "gui/app/text_codec.h"

namespace korvane::gui {

TEditWatchTagsDlg::TEditWatchTagsDlg(const std::vector<TTrackedTagRow>& rows, int editedRow,
                                     const LanguageState& language, Host& host, const TextCodec& codec,
                                     QWidget* parent)
    : QDialog(parent), rows_(rows), editedRow_(editedRow), language_(language), host_(host), codec_(codec) {
  // The caption depends only on the sign of editedRow, so any negative value gets the add caption.
  setWindowTitle(editedRow < 0 ? QStringLiteral("Add new tag") : QStringLiteral("Edit tag"));
  auto* layout = new QGridLayout(this);
  NameEdit = new QLineEdit(this);
  StartEdit = new QLineEdit(this);
  StopEdit = new QLineEdit(this);
  NameEdit->setMinimumWidth(200);
  auto* nameLabel = new QLabel(QStringLiteral("Tag &Name:"), this);
  nameLabel->setBuddy(NameEdit);
  // StartLabel is created without text; FieldsChanged gives it its caption from the COCOA box.
  StartLabel = new QLabel(this);
  StartLabel->setBuddy(StartEdit);
  StopLabel = new QLabel(QStringLiteral("Tag St&op:"), this);
  StopLabel->setBuddy(StopEdit);
  CocoaBox = new QCheckBox(QStringLiteral("&COCOA Format"), this);
  const TOkCancelButtons buttons = AddOkCancelButtons(*this);
  OKButton = buttons.OK;
  layout->addWidget(nameLabel, 0, 0);
  layout->addWidget(NameEdit, 0, 1);
  layout->addWidget(StartLabel, 1, 0);
  layout->addWidget(StartEdit, 1, 1);
  layout->addWidget(StopLabel, 2, 0);
  layout->addWidget(StopEdit, 2, 1);
  layout->addWidget(CocoaBox, 3, 1);
  layout->addWidget(buttons.Box, 4, 0, 1, 2);

  // An editedRow that is out of range leaves every field empty and the COCOA box unchecked.
  if (editedRow >= 0 && editedRow < static_cast<int>(rows.size())) {
    const TTrackedTagRow& row = rows[static_cast<std::size_t>(editedRow)];
    NameEdit->setText(codec_.Decode(row.Name));
    StartEdit->setText(codec_.Decode(row.Start));
    StopEdit->setText(codec_.Decode(row.Stop));
    // A stored row with an empty stop is shown in COCOA format, which matches Row: it writes an
    // empty stop whenever the box is checked.
    CocoaBox->setChecked(row.Stop.empty());
  }
  // Every edit and the COCOA box rerun FieldsChanged, so the start caption, the stop field's state
  // and OK follow each keystroke and toggle.
  for (QLineEdit* edit : {NameEdit, StartEdit, StopEdit})
    connect(edit, &QLineEdit::textChanged, this, &TEditWatchTagsDlg::FieldsChanged);
  connect(CocoaBox, &QCheckBox::toggled, this, &TEditWatchTagsDlg::FieldsChanged);
  // Run once by hand so the captions and OK match the loaded row before any signal has fired.
  FieldsChanged();
  NameEdit->setFocus();
}

void TEditWatchTagsDlg::FieldsChanged() {
  const bool cocoa = CocoaBox->isChecked();
  StartLabel->setText(cocoa ? QStringLiteral("T&ag:") : QStringLiteral("T&ag Start:"));
  // In COCOA format the stop field is disabled but keeps its text; Row leaves that text out.
  StopLabel->setEnabled(!cocoa);
  StopEdit->setEnabled(!cocoa);
  // The tag texts have no other check: OK is enabled exactly when TrackedTagAcceptable accepts the
  // encoded start, the encoded stop and the COCOA flag.
  OKButton->setEnabled(
      TrackedTagAcceptable(codec_.Encode(StartEdit->text()), codec_.Encode(StopEdit->text()), cocoa));
}

TTrackedTagRow TEditWatchTagsDlg::Row() const {
  // Unlike the meta-tag editor, the texts are encoded but not trimmed.
  return {codec_.Encode(NameEdit->text()), codec_.Encode(StartEdit->text()),
          CocoaBox->isChecked() ? std::string() : codec_.Encode(StopEdit->text())};
}

void TEditWatchTagsDlg::accept() {
  // accept can also be called without pressing the button, so the disabled state of OK is checked
  // again and such a call does nothing.
  if (!OKButton->isEnabled()) return;
  try {
    // Only the name is checked here, against the grid's rows with editedRow_ so the edited row can
    // be told from the others.
    CheckTrackedTagName(codec_.Encode(NameEdit->text()), rows_, editedRow_, language_);
  } catch (const Exception& e) {
    host_.ShowError(e.what());
    NameEdit->setFocus();
    return;
  }
  QDialog::accept();
}

}  // namespace korvane::gui
