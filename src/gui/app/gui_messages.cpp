// The desktop program's own message texts.
#include "gui/app/gui_messages.h"

#include <QFileInfo>
#include <QLocale>

#include <climits>

#include "base/errors.h"
#include "base/host.h"
#include "app/corpus_loader.h"
#include "gui/app/qt_convert.h"

namespace korvane::gui {

QString QuitQuestion() { return QStringLiteral("Do you really want to quit?"); }

// Wraps the core's own out-of-memory text, converted to a QString, so both layers show the same
// words.
QString OutOfMemoryMessage() { return Q(korvane::OutOfMemoryMessage()); }

QString InternalErrorMessage() {
  return QStringLiteral("Internal error has occurred. Please save your work and restart the program.");
}

QString ErrorHandlerCaption() { return QStringLiteral("Error"); }

QString StartupFailureMessage() { return QStringLiteral("Not enough memory to load the program."); }

QString StartupFailureCaption() { return QStringLiteral("Korvane - Error"); }

QString HelpNotFoundMessage(const QString& path) {
  return QStringLiteral("Unable to open the help file: %1.").arg(path);
}

// completeBaseName drops the folder and only the last extension. Example: "/data/My.Work.kws"
// gives "My.Work", lower-cased to "my.work", then "My.work".
QString FrameCaption(const std::string& workspaceFile) {
  const QString title = QString::fromLatin1(kApplicationTitle);
  if (workspaceFile.empty()) return title;
  QString name = QFileInfo(Q(workspaceFile)).completeBaseName().toLower();
  // The guard keeps name[0] from being read on an empty name; the caption then ends in " - ".
  if (!name.isEmpty()) name[0] = name[0].toUpper();
  return title + QStringLiteral(" - ") + name;
}

QString URLBoxHint(const std::string& url, std::int32_t totalSize, std::int32_t received) {
  // INT32_MAX is the size sent when the total is not known, so only the received amount is shown.
  if (totalSize == INT32_MAX)
    return QStringLiteral("%1 (%2 of unknown)").arg(Q(url), Q(SizeText(received)));
  // A zero or negative total gives 0.00 instead of dividing by zero. Example: 750 of 1000 gives
  // 75.00.
  const double percent = totalSize > 0 ? 100.0 * received / totalSize : 0.0;
  QLocale locale = QLocale::system();
  // The system locale sets the decimal sign; group separators are dropped so that 1234.50 does not
  // show as 1,234.50.
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  return QStringLiteral("%1 (%2% of %3)").arg(Q(url), locale.toString(percent, 'f', 2), Q(SizeText(totalSize)));
}

QString CorpusTextCaption(const std::string& name) {
  // URLs are shown whole, local files by their file name without the folder.
  const QString shown = IsURL(name) ? Q(name) : QFileInfo(Q(name)).fileName();
  return QStringLiteral("Corpus Text - ") + shown;
}

QString CorporaListCaption() { return QStringLiteral("List of Open Corpora"); }

QString SelectFilesToViewCaption() { return QStringLiteral("Select File(s) to View"); }

QString FolderMissingMessage(const QString& folder) {
  // The "\r\n" break is one of the forms the message dialog splits into lines.
  return QStringLiteral("The folder \"%1\" does not exist.\r\nPlease check the path.").arg(folder);
}

QString PrinterErrorMessage() { return QStringLiteral("The printer could not print the text."); }

QString RemoveTrackedTagQuestion(const QString& name) { return QStringLiteral("Remove \"%1\"?").arg(name); }

QString RemoveMetaTagQuestion(const QString& name) { return QStringLiteral("Remove \"%1\" ?").arg(name); }

}  // namespace korvane::gui
