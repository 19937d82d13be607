// The meta-tag editor.
#include "gui/tags/edit_meta_tags_dlg.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "base/errors.h"
#include "base/host.h"
#include "gui/app/dialog_buttons.h"
#include "gui/app/text_codec.h"
#include "base/field_text.h"

namespace korvane::gui {

TEditMetaTagsDlg::TEditMetaTagsDlg(const std::vector<TMetaTagRow>& rows, int editedRow,
                                   const LanguageState& language, Host& host, const TextCodec& codec,
                                   QWidget* parent)
    : QDialog(parent), rows_(rows), editedRow_(editedRow), language_(language), host_(host), codec_(codec) {
  // The caption depends only on the sign of editedRow, so any negative value gets the add caption,
  // not just -1.
  setWindowTitle(editedRow < 0 ? QStringLiteral("Add new meta-tag") : QStringLiteral("Edit meta-tag"));
  auto* layout = new QGridLayout(this);
  NameEdit = new QLineEdit(this);
  ContentsEdit = new QLineEdit(this);
  ContentsEdit->setMinimumWidth(260);
  auto* nameLabel = new QLabel(QStringLiteral("Meta-tag &Name:"), this);
  nameLabel->setBuddy(NameEdit);
  auto* contentsLabel = new QLabel(QStringLiteral("&Contents:"), this);
  contentsLabel->setBuddy(ContentsEdit);
  const TOkCancelButtons buttons = AddOkCancelButtons(*this);
  layout->addWidget(nameLabel, 0, 0);
  layout->addWidget(NameEdit, 0, 1);
  layout->addWidget(contentsLabel, 1, 0);
  layout->addWidget(ContentsEdit, 1, 1);
  layout->addWidget(buttons.Box, 2, 0, 1, 2);
  // An editedRow that is negative or past the end of rows leaves both fields empty, so the dialog
  // opens blank, as for an add.
  if (editedRow >= 0 && editedRow < static_cast<int>(rows.size())) {
    // Rows hold encoded bytes; Decode turns them into the shown text, and Row turns the text back
    // with Encode.
    NameEdit->setText(codec_.Decode(rows[static_cast<std::size_t>(editedRow)].Name));
    ContentsEdit->setText(codec_.Decode(rows[static_cast<std::size_t>(editedRow)].Tags));
  }
  NameEdit->setFocus();
}

TMetaTagRow TEditMetaTagsDlg::Row() const {
  // Both fields are encoded and then trimmed, so blanks the user types before or after the text
  // never reach the row.
  return {TrimField(codec_.Encode(NameEdit->text())), TrimField(codec_.Encode(ContentsEdit->text()))};
}

void TEditMetaTagsDlg::accept() {
  const TMetaTagRow row = Row();
  // The name is checked before the contents; the first field whose trimmed text is empty gets the
  // focus and a beep, and the dialog stays open.
  for (QLineEdit* field : {NameEdit, ContentsEdit}) {
    if (!TrimField(codec_.Encode(field->text())).empty()) continue;
    field->setFocus();
    QApplication::beep();
    return;
  }
  try {
    // The check gets editedRow_ along with the grid's rows, so it can tell the row being edited
    // from the other rows.
    CheckMetaTagName(row.Name, rows_, editedRow_, language_);
  } catch (const Exception& e) {
    // A refused name shows the exception's message and puts the focus back on the name, without
    // closing the dialog.
    host_.ShowError(e.what());
    NameEdit->setFocus();
    return;
  }
  QDialog::accept();
}

}  // namespace korvane::gui
