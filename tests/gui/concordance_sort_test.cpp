// The concordance window's "&Sort" menu in a real window: it joins the
// window's menus, its items sort the lines and set the sort-order box, and
// an appended search leaves "Unordered"; "Advanced Sort" with only a
// customised key list sorts by it.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <memory>

#include "gui/results/advanced_sort_form.h"
#include "gui/results/concordance_form.h"
#include "gui/results/concordance_sort_commands.h"
#include "gui/results/sort_menu.h"
#include "gui_test_support.h"
#include "results/concord_items.h"
#include "search/search.h"

namespace korvane::gui {
namespace {

class ConcordanceSortTest : public ::testing::Test {
 protected:
  test::FrameFixture fx;
  TConcordanceForm* form = nullptr;
  const std::string text = "b cat z. a cat y. c cat x.";

  void SetUp() override {
    fx.LoadText("a.txt", text);
    form = new TConcordanceForm(fx.state, fx.frame);
    fx.frame.MdiArea()->addSubWindow(form)->show();
    form->SetPattern("cat");
    for (std::size_t at = text.find("cat"); at != std::string::npos; at = text.find("cat", at + 1)) {
      auto item = std::make_unique<TConcordItem>();
      item->TextIndex = 0;
      item->HitStart = static_cast<std::int32_t>(at);
      item->HitEnd = item->HitStart + 3;
      TWordPool& pool = form->Items().WordPool();
      item->Words[pcSearchTerm] = pool.Intern("cat");
      item->Words[pc1L] = pool.Intern(text.substr(at - 2, 1));
      item->Words[pc1R] = pool.Intern(text.substr(at + 4, 1));
      form->AddHit(*item);
    }
    form->SearchFinished();
  }
  std::string Lefts() {
    std::string lefts;
    for (int i = 0; i < form->Items().Count(); ++i) lefts += *form->Items().Word(form->Items().Item(i), pc1L);
    return lefts;
  }
};

TEST_F(ConcordanceSortTest, SortMenuSortsTheWindowAndSetsTheBox) {
  TConcordanceSortCommands* commands = ConcordanceCommandsOf(form);
  ASSERT_NE(commands, nullptr);
  TConcordanceSortMenu* menu = commands->Menu();
  EXPECT_EQ(form->ChildMenus().front(), menu) << "the Sort menu comes before Display";
  EXPECT_EQ(form->SortOrderEdit->text(), QStringLiteral("Original text order"));

  const struct {
    QAction* action;
    const char* box;
    const char* lefts;
  } steps[] = {
      {menu->CMS_Left_Right, "1st left, 1st right", "abc"},
      {menu->CMS_Right_Left, "1st right, 1st left", "cab"},
      {menu->Item(4, 10), "1st left", "abc"},
      {menu->CMS_TextOrder, "Original text order", "bac"},
  };
  for (const auto& step : steps) {
    step.action->trigger();
    EXPECT_EQ(form->SortOrderEdit->text().toStdString(), step.box);
    EXPECT_EQ(Lefts(), step.lefts) << step.box;
  }
  // Caption and status are restored after the sort.
  EXPECT_FALSE(fx.frame.windowTitle().contains(QStringLiteral("[Sorting]")));
  EXPECT_EQ(form->TemplateEdit->text(), QStringLiteral("Strings matching: cat"));
}

TEST_F(ConcordanceSortTest, AppendedSearchLeavesUnorderedUnlessInOrderOfFinding) {
  form->BeginAppend(nullptr, "dog");
  form->SearchFinished();
  EXPECT_EQ(form->SortOrderEdit->text(), QStringLiteral("Original text order"));

  ConcordanceCommandsOf(form)->MenuSort(5, 4);
  EXPECT_EQ(form->SortOrderEdit->text(), QStringLiteral("1st right, 1st left"));
  form->BeginAppend(nullptr, "cow");
  form->SearchFinished();
  EXPECT_EQ(form->SortOrderEdit->text(), QStringLiteral("Unordered"));
  EXPECT_EQ(form->LastSort.FirstKey, 10);
}

TEST_F(ConcordanceSortTest, AdvancedSortRunsACustomisedSortWhoseKeysAreAllUnsorted) {
  // Every key box reads "Unsorted" (disabled under the customised text): the
  // customised key list alone decides the order.
  for (const bool custom : {true, false}) {
    SCOPED_TRACE(custom ? "customised" : "no key at all");
    test::AnswerNextModal([custom](QWidget* modal) {
      auto* dialog = qobject_cast<TAdvancedSortColForm*>(modal);
      ASSERT_NE(dialog, nullptr);
      for (int level = 0; level < 3; ++level)
        dialog->KeyBox(level)->setCurrentIndex(dialog->KeyBox(level)->findData(10));
      dialog->CustomBox()->setChecked(custom);
      dialog->CustomEdit()->setText(QStringLiteral("1r"));
      test::ClickButton(dialog, QStringLiteral("OK"));
    });
    ConcordanceCommandsOf(form)->AdvancedSort();
    // 1st right x, y, z; without any key the lines stay as they were.
    EXPECT_EQ(Lefts(), "cab");
    EXPECT_EQ(form->SortOrderEdit->text(), QStringLiteral("Advanced sort"));
  }
}

}  // namespace
}  // namespace korvane::gui
