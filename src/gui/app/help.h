// The help page: an HTML file shipped with the program and opened in the
// desktop's web browser.
#pragma once

#include <QString>

class QWidget;

namespace korvane::gui {

// The help page's path: help/index.html in the program's folder (a build
// tree), else the installed documentation folder (share/doc/korvane beside
// the program's bin/), else the source tree's docs/help.
QString HelpFilePath();

// Opens the help page at its contents; shows an error box when it cannot.
void OpenHelp(QWidget* parent);

}  // namespace korvane::gui
