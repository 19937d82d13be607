// The concordance's "&Sort" menu: its items, hints and shortcuts, and the
// sort-order box text that each item's sort leaves.
#include "gui/results/sort_menu.h"

#include <gtest/gtest.h>

#include <QAction>

#include <memory>
#include <string>

#include "app/program_state.h"
#include "base/scripted_host.h"
#include "results/concord_items.h"
#include "results/window_sort.h"
#include "results/tag_query.h"

namespace korvane::gui {
namespace {

// Separators read "-". The callers join the list with "|" to compare a whole menu in one string.
QStringList Captions(const QMenu* menu) {
  QStringList captions;
  for (const QAction* action : menu->actions())
    captions << (action->isSeparator() ? QStringLiteral("-") : action->text());
  return captions;
}

TEST(SortMenuTest, ItemsHintsAndShortcuts) {
  std::vector<std::pair<int, int>> sorts;
  int advanced = 0;
  // The first callback receives the first and second sort keys of an item, and the second callback
  // is the advanced sort.
  TConcordanceSortMenu menu([&](std::uint8_t f, std::uint8_t s) { sorts.emplace_back(f, s); },
                            [&] { ++advanced; });
  EXPECT_EQ(menu.title(), QStringLiteral("&Sort"));
  EXPECT_EQ(Captions(&menu).join("|"),
            QStringLiteral("2nd Left|1st &Left|&Search Term|1st &Right|2nd Right|-|"
                           "1st Right, 1st Left|1st Left, 1st Right|-|&Original Order|-|&Advanced Sort ..."));
  // The third action is "&Search Term" in the caption list above, and it carries the submenu of
  // second keys.
  const QMenu* searchTerm = menu.actions()[2]->menu();
  ASSERT_NE(searchTerm, nullptr);
  EXPECT_EQ(Captions(searchTerm).join("|"),
            QStringLiteral("No Second Sort|2nd Left|1st Left|1st Right|2nd Right"));
  EXPECT_EQ(menu.actions()[2]->statusTip(),
            QStringLiteral("Sort hits based on alphabetical order of search term"));
  // The "2nd Left" submenu lists every key but its own.
  const QMenu* left2 = menu.actions()[0]->menu();
  EXPECT_EQ(Captions(left2).join("|"),
            QStringLiteral("No Second Sort|1st Left|Search Term|1st Right|2nd Right"));

  // From the hints paired here: 0 is the search term, 3 the second word to the left, 5 and 6 the
  // first and second word to the right, and 9 the order found. 10 as a second key means no second
  // sort.
  const struct {
    std::uint8_t first, second;
    const char* hint;
  } items[] = {
      {0, 3, "Sort hits based on search term and then second word to the left"},
      {3, 0, "Sort hits based on second word to the left and then the search term"},
      {3, 10, "Sort hits based on second word to the left"},
      {0, 10, "Sort hits based on alphabetical order of search term"},
      {6, 5, "Sort hits based on second word to the right and then first word to the right"},
      {9, 10, "Sort hits in the order they were found"},
  };
  for (const auto& item : items) {
    QAction* action = menu.Item(item.first, item.second);
    ASSERT_NE(action, nullptr) << int(item.first) << "," << int(item.second);
    EXPECT_EQ(action->statusTip().toStdString(), item.hint);
    // Cleared so that each trigger is checked for exactly one call with its own pair.
    sorts.clear();
    action->trigger();
    EXPECT_EQ(sorts, (std::vector<std::pair<int, int>>{{item.first, item.second}}));
  }
  EXPECT_EQ(menu.CMS_Right_Left->shortcut(), QKeySequence(QStringLiteral("Ctrl+F1")));
  EXPECT_EQ(menu.CMS_Left_Right->shortcut(), QKeySequence(QStringLiteral("Shift+Ctrl+F1")));
  EXPECT_EQ(menu.CMS_AdvSort->statusTip(), QStringLiteral("Sort hits with customizable options"));
  menu.CMS_AdvSort->trigger();
  EXPECT_EQ(advanced, 1);
}

// The menu wired to the window sort command over a small list, as the
// concordance window wires it: each item leaves its text in the box.
TEST(SortMenuTest, EachItemSetsTheSortOrderBox) {
  ScriptedHost host;
  ProgramState state{host};
  state.Language.SetLanguage(0x0409, state.ConcordConfig);
  TConcordItems list{state};
  // Each word fills every position, so any key puts "a" before "b". Serial is the count before
  // Add, 0 for "b" and 1 for "a", so text order puts "b" first.
  for (const char* word : {"b", "a"}) {
    auto item = std::make_unique<TConcordItem>();
    const TWordId id = list.WordPool().Intern(word);
    item->Words[pc1L] = item->Words[pc1R] = item->Words[pc2L] = item->Words[pc2R] = id;
    item->Words[pcSearchTerm] = id;
    item->Serial = list.Count();
    list.Add(*item);
  }
  TNoTagInfo tags;
  TAdvancedSortColOptions last;
  // The previous sort starts as key 9, the found order, matching the box's starting text.
  last.FirstKey = 9;
  std::string box = OriginalOrderText();
  struct NoFeedback final : TWindowSortFeedback {
    void SortStarted() override {}
    void SortEnded() override {}
  } feedback;
  TConcordanceSortMenu menu(
      [&](std::uint8_t first, std::uint8_t second) {
        TAdvancedSortColOptions options;
        options.FirstKey = first;
        options.SecondKey = second;
        // Sorts list and writes the sort-order text into box; last and box carry over from one
        // step to the next.
        RunWindowSort(state, list, tags, options, nullptr, false, last, box, feedback);
      },
      [] {});
  const struct {
    QAction* action;
    const char* box;
    const char* first;
  } steps[] = {
      {menu.CMS_Right_Left, "1st right, 1st left", "a"},
      {menu.Item(3, 10), "2nd left", "a"},
      {menu.CMS_TextOrder, "Original text order", "b"},
      {menu.CMS_Left_Right, "1st left, 1st right", "a"},
      {menu.Item(0, 6), "Search word, 2nd right", "a"},
  };
  for (const auto& step : steps) {
    step.action->trigger();
    EXPECT_EQ(box, step.box);
    // The first item's first-right word shows which order the sort left.
    EXPECT_EQ(*list.Word(list.Item(0), pc1R), step.first) << step.box;
  }
  // An appended search breaks the order.
  EXPECT_TRUE(ForgetSortAfterAppend(last, box));
  // ForgetSortAfterAppend returns true and sets the box to "Unordered".
  EXPECT_EQ(box, "Unordered");
}

}  // namespace
}  // namespace korvane::gui
