// The corpus comparison window: "Corpus Comparison" acts only from a word
// list, the rows against a saved list, sorting through "Sort Options", and
// copying a block or, from a single cell, the whole table.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QClipboard>
#include <QListWidget>
#include <QTableView>

#include "gui/app/frame_menu.h"
#include "gui/frequency/cc_sort_form.h"
#include "gui/frequency/corpus_comp_form.h"
#include "gui/frequency/frequency_commands.h"
#include "gui/frequency/word_list_form.h"
#include "gui_test_support.h"

namespace korvane::gui {
namespace {

using test::AnswerNextModal;
using test::FrameFixture;

// A corpus of 10 words and a word list of it; a reference list of 10 words.
struct ComparisonFixture : FrameFixture {
  ComparisonFixture() {
    LoadText("cur.txt", "b b b a a c c d e e\r\n");
    state.FreqSettings.MinimumFrequency = 1;
    frame.Menu().FMQ_CorpusFrequencyOrder->trigger();
    reference = dir.WriteFile("ref.txt",
                              "Corpus Frequency List (10 words)\r\n\r\n"
                              "3\t30.0000%\ta\r\n3\t30.0000%\tb\r\n2\t20.0000%\tc\r\n2\t20.0000%\tf\r\n");
  }
  TCorpusCompForm* Compare() {
    frame.Frequency().CompareWith(QString::fromStdString(reference));
    return qobject_cast<TCorpusCompForm*>(frame.ActiveChild());
  }
  std::string reference;
};

TEST(CorpusCompTest, CorpusComparisonActsOnlyFromAWordList) {
  ComparisonFixture f;
  TFrameMenu& m = f.frame.Menu();
  f.frame.UpdateCommandStates();
  EXPECT_TRUE(m.FMQ_CorpusComparison->isEnabled()) << "word list active";
  EXPECT_FALSE(m.FMQ_Sort->isEnabled());
  TCorpusCompForm* comparison = f.Compare();
  ASSERT_NE(comparison, nullptr);
  f.frame.UpdateCommandStates();
  EXPECT_FALSE(m.FMQ_CorpusComparison->isEnabled()) << "comparison active";
  EXPECT_TRUE(m.FMQ_Sort->isEnabled());
  EXPECT_TRUE(m.FMQ_CopyToClipboard->isEnabled());
  EXPECT_TRUE(m.FMQ_Print->isEnabled());
  f.frame.ShowText(0);
  f.frame.UpdateCommandStates();
  EXPECT_FALSE(m.FMQ_CorpusComparison->isEnabled()) << "text viewer active";
}

TEST(CorpusCompTest, SortOptionsOrderTheRowsOnThreeLevels) {
  ComparisonFixture f;
  TCorpusCompForm* comparison = f.Compare();
  ASSERT_NE(comparison, nullptr);
  ASSERT_EQ(comparison->Rows().size(), 6u);  // a b c f, then d e from the current list only
  // LL descending, then the word.
  AnswerNextModal([](QWidget* modal) {
    auto* form = qobject_cast<TCCSortForm*>(modal);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Sort Options"));
    form->KeyList[0]->setCurrentRow(7);
    form->DescendingBox[0]->setChecked(true);
    form->KeyList[1]->setCurrentRow(3);
    form->SortButton->click();
  });
  f.frame.Menu().FMQ_Sort->trigger();
  std::vector<std::string> words;
  for (const TComparisonRow& row : comparison->Rows()) words.push_back(row.Word);
  // e (2 against 0) and f (0 against 2) have LL 2.7726, d 1.3863, a 0.2014,
  // b and c 0.
  const std::vector<TComparisonRow>& rows = comparison->Rows();
  for (std::size_t i = 1; i < rows.size(); ++i) {
    EXPECT_GE(rows[i - 1].LL, rows[i].LL) << i;
    if (rows[i - 1].LL == rows[i].LL) {
      EXPECT_LT(rows[i - 1].Word, rows[i].Word) << i;
    }
  }
  EXPECT_EQ(words.back(), "c");
  EXPECT_EQ(comparison->SortSettings().Key[0], ckLL);
}

TEST(CorpusCompTest, CopyTakesTheBlockOrFromOneCellTheWholeTable) {
  ComparisonFixture f;
  TCorpusCompForm* comparison = f.Compare();
  ASSERT_NE(comparison, nullptr);
  QTableView* grid = comparison->CompGrid;
  const struct {
    const char* what;
    int top, left, bottom, right;
    int lines, tabsPerLine;
    const char* starts;
  } cases[] = {
      {"one cell", 1, 1, 1, 1, 6, 7, "2\t20.0000%\ta\t3\t30.0000%\t-10.0000%\t"},
      {"a block", 0, 2, 1, 3, 2, 2, "a\t3\t\r\nb\t3\t\r\n"},
  };
  for (const auto& c : cases) {
    grid->clearSelection();
    grid->selectionModel()->select(QItemSelection(grid->model()->index(c.top, c.left),
                                                  grid->model()->index(c.bottom, c.right)),
                                   QItemSelectionModel::Select);
    f.frame.Menu().FMQ_CopyToClipboard->trigger();
    const QString text = QApplication::clipboard()->text();
    EXPECT_EQ(text.count(QStringLiteral("\r\n")), c.lines) << c.what;
    EXPECT_EQ(text.section(QStringLiteral("\r\n"), 0, 0).count(QLatin1Char('\t')), c.tabsPerLine) << c.what;
    EXPECT_TRUE(text.startsWith(QString::fromLatin1(c.starts))) << c.what << ": " << text.toStdString();
  }
}

}  // namespace
}  // namespace korvane::gui
