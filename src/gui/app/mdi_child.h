// Opening a child window in the main window's area.
#pragma once

#include <QSize>

class QMdiArea;
class QMdiSubWindow;
class QWidget;

namespace korvane::gui {

// Adds widget to area as a child window that is deleted when it closes,
// gives it size, shows it and moves it back inside the area where the area's
// cascading placed it partly outside (a window past the edge cannot be
// reached from the keyboard). The caller activates it.
QMdiSubWindow* AddChildWindow(QMdiArea& area, QWidget* widget, QSize size);

}  // namespace korvane::gui
