// The OK and Cancel buttons of a settings dialog.
#include "gui/app/dialog_buttons.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

namespace korvane::gui {

TOkCancelButtons AddOkCancelButtons(QDialog& dialog, QDialogButtonBox* box) {
  if (box == nullptr) box = new QDialogButtonBox(&dialog);
  TOkCancelButtons buttons{box, box->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole),
                           box->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole)};
  buttons.OK->setDefault(true);
  // accept is virtual: a dialog's own accept runs.
  QObject::connect(box, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(box, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  return buttons;
}

}  // namespace korvane::gui
