// The "OK" and "Cancel" buttons of a settings dialog: OK is the default
// button and accepts the dialog (through its own accept, which may check the
// fields first); Cancel rejects it.
#pragma once

class QDialog;
class QDialogButtonBox;
class QPushButton;

namespace korvane::gui {

struct TOkCancelButtons {
  QDialogButtonBox* Box = nullptr;
  QPushButton* OK = nullptr;
  QPushButton* Cancel = nullptr;
};

// Adds OK and Cancel to box, after any buttons it already holds, or to a new
// box of dialog when box is null.
TOkCancelButtons AddOkCancelButtons(QDialog& dialog, QDialogButtonBox* box = nullptr);

}  // namespace korvane::gui
