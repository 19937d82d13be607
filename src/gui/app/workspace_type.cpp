// Registering the workspace file type with the desktop.
#include "gui/app/workspace_type.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

namespace korvane::gui {
namespace {

// Writes text to path when the file is missing or holds something else.
bool WriteIfChanged(const QString& path, const QString& text) {
  const QByteArray bytes = text.toUtf8();
  QFile current(path);
  if (current.open(QIODevice::ReadOnly) && current.readAll() == bytes) return false;
  current.close();
  if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  file.write(bytes);
  return file.commit();
}

// Runs a cache tool of the desktop on folder, when it is installed.
void Refresh(const QString& tool, const QString& folder) {
  const QString program = QStandardPaths::findExecutable(tool);
  if (!program.isEmpty()) QProcess::startDetached(program, {folder});
}

// A file of the program's resources, which are the data files the package
// installs.
QString Resource(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

}  // namespace

QString WorkspaceMimePackage() { return Resource(QStringLiteral(":/desktop/korvane-workspace.xml")); }

QString KorvaneDesktopEntry(const QString& programPath) {
  // Inside a quoted argument, '"', '`', '$' and '\' are escaped with a
  // backslash (and the backslash itself doubled once more by the key file
  // format).
  QString quoted;
  for (const QChar c : programPath) {
    if (c == u'"' || c == u'`' || c == u'$') quoted += QStringLiteral("\\\\");
    if (c == u'\\') quoted += QStringLiteral("\\\\\\");
    quoted += c;
  }
  QStringList lines = Resource(QStringLiteral(":/desktop/korvane.desktop")).split(u'\n');
  for (QString& line : lines)
    if (line.startsWith(QStringLiteral("Exec=")))
      line = QStringLiteral("Exec=\"%1\" %f").arg(quoted);
  return lines.join(u'\n');
}

bool IsInstalledProgram(const QString& programDir) {
  return QFileInfo::exists(QDir(programDir).filePath(QStringLiteral(KORVANE_INSTALLED_DESKTOP_ENTRY)));
}

QString UserDataHome() {
  const QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
  if (QDir::isAbsolutePath(xdg)) return xdg;
  return QDir::homePath() + QStringLiteral("/.local/share");
}

bool RegisterWorkspaceType(const QString& programPath, const QString& dataHome) {
  const QString mime = dataHome + QStringLiteral("/mime");
  const QString applications = dataHome + QStringLiteral("/applications");
  const bool mimeWritten =
      WriteIfChanged(mime + QStringLiteral("/packages/korvane-workspace.xml"), WorkspaceMimePackage());
  const bool entryWritten =
      WriteIfChanged(applications + QStringLiteral("/korvane.desktop"), KorvaneDesktopEntry(programPath));
  if (mimeWritten) Refresh(QStringLiteral("update-mime-database"), mime);
  if (entryWritten) Refresh(QStringLiteral("update-desktop-database"), applications);
  return mimeWritten || entryWritten;
}

}  // namespace korvane::gui
