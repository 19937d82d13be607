// The concordance window's "&Sort" menu.
#include "gui/results/sort_menu.h"

#include <utility>

namespace korvane::gui {

namespace {

// The second-key code meaning "no second sort". Add stores it like any other key, so every "No
// Second Sort" item carries first*16+10.
constexpr std::uint8_t kNone = 10;
// A first-key code used only by "&Original Order". It lies outside the five codes listed in kKeys.
constexpr std::uint8_t kOrderOfFinding = 9;

// The five keys of the sub-menus, in menu order.
struct MenuKey {
  std::uint8_t Code;
  const char* SubMenu;  // the sub-menu's caption
  const char* Item;     // the caption as a second key
  const char* Words;    // in a hint
  // SecondWords differs from Words only for the search term, which reads "the search term" after
  // "and then".
  const char* SecondWords;  // in a hint, as the second key
};

constexpr MenuKey kKeys[] = {
    {3, "2nd Left", "2nd Left", "second word to the left", "second word to the left"},
    {4, "1st &Left", "1st Left", "first word to the left", "first word to the left"},
    {0, "&Search Term", "Search Term", "search term", "the search term"},
    {5, "1st &Right", "1st Right", "first word to the right", "first word to the right"},
    {6, "2nd Right", "2nd Right", "second word to the right", "second word to the right"},
};

QString Hint(const MenuKey& first) {
  // The search term alone as first key gets its own wording rather than "Sort hits based on search
  // term".
  if (first.Code == 0) return QStringLiteral("Sort hits based on alphabetical order of search term");
  return QStringLiteral("Sort hits based on ") + QString::fromLatin1(first.Words);
}

QString Hint(const MenuKey& first, const MenuKey& second) {
  return QStringLiteral("Sort hits based on ") + QString::fromLatin1(first.Words) +
         QStringLiteral(" and then ") + QString::fromLatin1(second.SecondWords);
}

}  // namespace

TConcordanceSortMenu::TConcordanceSortMenu(
    std::function<void(std::uint8_t first, std::uint8_t second)> sort, std::function<void()> advanced,
    QWidget* parent)
    : QMenu(QStringLiteral("&Sort"), parent), sort_(std::move(sort)) {
  setToolTipsVisible(false);
  // Each of the five sub-menus gets "No Second Sort" plus the four other keys, 25 items in all; a
  // key is never its own second key.
  for (const MenuKey& first : kKeys) {
    QMenu* sub = addMenu(QString::fromLatin1(first.SubMenu));
    sub->menuAction()->setStatusTip(Hint(first));
    Add(sub, QStringLiteral("No Second Sort"), Hint(first), first.Code, kNone);
    for (const MenuKey& second : kKeys)
      if (second.Code != first.Code)
        Add(sub, QString::fromLatin1(second.Item), Hint(first, second), first.Code, second.Code);
  }
  addSeparator();
  // kKeys[3] is 1st Right (code 5) and kKeys[1] is 1st Left (code 4), so these two top-level items
  // repeat the pairs 84 and 69 that already exist inside the sub-menus.
  CMS_Right_Left = Add(this, QStringLiteral("1st Right, 1st Left"), Hint(kKeys[3], kKeys[1]), 5, 4);
  CMS_Right_Left->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F1));
  CMS_Left_Right = Add(this, QStringLiteral("1st Left, 1st Right"), Hint(kKeys[1], kKeys[3]), 4, 5);
  CMS_Left_Right->setShortcut(QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_F1));
  addSeparator();
  CMS_TextOrder = Add(this, QStringLiteral("&Original Order"),
                      QStringLiteral("Sort hits in the order they were found"), kOrderOfFinding, kNone);
  addSeparator();
  CMS_AdvSort = addAction(QStringLiteral("&Advanced Sort ..."));
  CMS_AdvSort->setStatusTip(QStringLiteral("Sort hits with customizable options"));
  // The advanced callback is moved into the lambda, which lives as long as the connection to this
  // menu.
  connect(CMS_AdvSort, &QAction::triggered, this, [advanced = std::move(advanced)] { advanced(); });
}

QAction* TConcordanceSortMenu::Add(QMenu* menu, const QString& caption, const QString& hint,
                                   std::uint8_t first, std::uint8_t second) {
  QAction* action = menu->addAction(caption);
  action->setStatusTip(hint);
  // The key pair is packed as first*16+second. Every second key is at most 10, so it stays below
  // 16 and each pair gets its own value: 1st Right then 1st Left gives 5*16+4 = 84, and Original
  // Order gives 9*16+10 = 154.
  action->setData(first * 16 + second);
  connect(action, &QAction::triggered, this, [this, first, second] { sort_(first, second); });
  return action;
}

QAction* TConcordanceSortMenu::Item(std::uint8_t first, std::uint8_t second) const {
  const QList<QAction*> top = actions();
  for (QAction* action : top) {
    QList<QAction*> candidates{action};
    // For a sub-menu, its items are searched instead of its own action, which carries no data.
    // Separators and "&Advanced Sort ..." carry no data either, so the isValid test passes over
    // them.
    if (QMenu* sub = action->menu()) candidates = sub->actions();
    // The two shortcut items are excluded, so a pair such as 5 then 4 resolves to the item inside
    // "1st &Right", never to the top-level shortcut item.
    for (QAction* candidate : candidates)
      if (candidate->data().isValid() && candidate->data().toInt() == first * 16 + second &&
          candidate != CMS_Right_Left && candidate != CMS_Left_Right)
        return candidate;
  }
  return nullptr;
}

}  // namespace korvane::gui
