// Opening a child window; see mdi_child.h.
#include "gui/app/mdi_child.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>

namespace korvane::gui {

QMdiSubWindow* AddChildWindow(QMdiArea& area, QWidget* widget, QSize size) {
  QMdiSubWindow* window = area.addSubWindow(widget);
  // With WA_DeleteOnClose, closing deletes the subwindow and the widget it holds, so callers must
  // not keep raw pointers to either.
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->resize(size);
  window->showNormal();
  const QRect inside = area.viewport()->rect();
  const QRect placed = window->geometry();
  // Clamps the window into the viewport. Example: viewport 800 wide, window 300 wide at x 600
  // gives min(600, 500) = 500. A window wider than the viewport goes to 0, so its left edge stays
  // reachable.
  if (!inside.contains(placed))
    window->move(std::max(0, std::min(placed.x(), inside.width() - placed.width())),
                 std::max(0, std::min(placed.y(), inside.height() - placed.height())));
  return window;
}

}  // namespace korvane::gui
