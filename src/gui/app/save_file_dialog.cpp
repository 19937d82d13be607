// The save dialog that insists on an existing folder.
#include "gui/app/save_file_dialog.h"

#include <QDir>
#include <QFileInfo>

#include "gui/app/gui_messages.h"
#include "gui/app/message_dialog.h"

namespace korvane::gui {

TSaveFileDialog::TSaveFileDialog(QWidget* parent, const QString& caption, const QString& folder)
    : QFileDialog(parent, caption, folder) {
  setAcceptMode(QFileDialog::AcceptSave);
  setFileMode(QFileDialog::AnyFile);
}

void TSaveFileDialog::accept() {
  const QStringList files = selectedFiles();
  if (!files.isEmpty()) {
    const QFileInfo file(files.front());
    // A name that is itself a folder is Qt's to handle: it opens the folder.
    if (!file.isDir() && !QFileInfo(file.absolutePath()).isDir()) {
      TMessageDialog(FolderMissingMessage(QDir::toNativeSeparators(file.absolutePath())),
                     TMsgDlgType::mtWarning, {TMsgDlgBtn::mbOK}, TMsgDlgBtn::mbOK, this)
          .Execute();
      return;
    }
  }
  QFileDialog::accept();
}

}  // namespace korvane::gui
