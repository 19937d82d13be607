// Finding and opening the help page.
#include "gui/app/help.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "base/host.h"
#include "gui/app/gui_messages.h"
#include "gui/app/message_dialog.h"

namespace korvane::gui {

QString HelpFilePath() {
  // Candidates are tried in order, and the first that exists wins, as an absolute path. The
  // installed path is joined to the program's folder, so it is taken relative to it.
  const QDir programDir(QCoreApplication::applicationDirPath());
  const QString candidates[] = {
      programDir.filePath(QStringLiteral("help/index.html")),
      programDir.filePath(QStringLiteral(KORVANE_INSTALLED_HELP)),
#ifdef KORVANE_SOURCE_DIR
      QStringLiteral(KORVANE_SOURCE_DIR "/docs/help/index.html"),
#endif
  };
  for (const QString& path : candidates)
    if (QFileInfo::exists(path)) return QFileInfo(path).absoluteFilePath();
  // With no candidate present, the program folder's path is returned, so the error box names that
  // one.
  return candidates[0];
}

void OpenHelp(QWidget* parent) {
  const QString path = HelpFilePath();
  // The error box shows when the file is missing and also when the desktop fails to open it.
  if (QFileInfo::exists(path) && QDesktopServices::openUrl(QUrl::fromLocalFile(path))) return;
  TMessageDialog dialog(HelpNotFoundMessage(path), TMsgDlgType::mtError, {TMsgDlgBtn::mbOK}, TMsgDlgBtn::mbOK,
                        parent);
  dialog.Execute();
}

}  // namespace korvane::gui
