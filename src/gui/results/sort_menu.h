// The concordance window's "&Sort" menu: five sub-menus for the first key,
// each with "No Second Sort" and the other four keys as the second, the two
// shortcut sorts, "&Original Order" and "&Advanced Sort ...", every item
// with its hint. The menu only names the keys; the window runs the sort.
#pragma once

#include <QMenu>

#include <cstdint>
#include <functional>

namespace korvane::gui {

class TConcordanceSortMenu : public QMenu {
  Q_OBJECT

 public:
  // sort receives the first and second key (10: none) of a menu sort;
  // advanced runs "&Advanced Sort ...".
  TConcordanceSortMenu(std::function<void(std::uint8_t first, std::uint8_t second)> sort,
                       std::function<void()> advanced, QWidget* parent = nullptr);

  // The items that carry the two shortcuts, and the last one.
  QAction* CMS_Right_Left = nullptr;
  QAction* CMS_Left_Right = nullptr;
  QAction* CMS_TextOrder = nullptr;
  QAction* CMS_AdvSort = nullptr;

  // The item that sorts by first and second (10: "No Second Sort"), or null.
  QAction* Item(std::uint8_t first, std::uint8_t second) const;

 private:
  QAction* Add(QMenu* menu, const QString& caption, const QString& hint, std::uint8_t first,
               std::uint8_t second);

  std::function<void(std::uint8_t, std::uint8_t)> sort_;
};

}  // namespace korvane::gui
