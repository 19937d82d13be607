// TSaveFileDialog: the program's dialog for choosing a file to write. Qt's
// own save dialog accepts a name in a folder that does not exist and leaves
// the failure to the writer, long after the dialog has gone; this one
// refuses such a name with a message and stays open on it, so that the user
// can correct the path where it was typed.
#pragma once

#include <QFileDialog>

namespace korvane::gui {

class TSaveFileDialog : public QFileDialog {
  Q_OBJECT

 public:
  // A save dialog (any file name, overwrite confirmation) titled caption
  // that starts in folder.
  TSaveFileDialog(QWidget* parent, const QString& caption, const QString& folder);

 public slots:
  // Refuses a file whose folder does not exist (the message dialog lets
  // pending messages run); otherwise as QFileDialog.
  void accept() override;
};

}  // namespace korvane::gui
