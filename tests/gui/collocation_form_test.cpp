// The "Frequency Statistics" window of a concordance: opened from the
// concordance with "Collocate &Frequency" (asking again brings it forward),
// its columns per position, copying rows, the saved table, the association
// measures with their ranking, and closing with its concordance.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTableView>

#include <fstream>
#include <sstream>

#include "gui/app/frame_commands.h"
#include "gui/app/frame_menu.h"
#include "gui/frequency/collocation_form.h"
#include "gui/frequency/frequency_commands.h"
#include "gui/results/concordance_form.h"
#include "gui/search/search_command.h"
#include "gui/search/search_template_dlg.h"
#include "gui_test_support.h"
#include "search_through_dialog.h"

namespace korvane::gui {
namespace {

using test::AnswerNextModal;
using test::FrameFixture;

struct CollocationFixture : FrameFixture {
  CollocationFixture() {
    LoadText("a.txt", "the cat sat. a cat ran. the cat sat. my cat sat. the the the the.\r\n");
    state.FreqSettings.CollocationSpan = 1;
    state.FreqSettings.MinimumFrequency = 1;
  }
  TConcordanceForm* Search(const QString& pattern) { return test::SearchThroughDialog(*this, pattern); }
  TCollocationForm* Open() {
    frame.Menu().FMQ_CollocateFrequency->trigger();
    return qobject_cast<TCollocationForm*>(frame.ActiveChild());
  }
};

QString Cell(TCollocationForm* form, int row, int column) {
  return form->CollocList->model()->index(row, column).data().toString();
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(CollocationFormTest, OpensFromTheConcordanceOnceAndShowsEachPosition) {
  CollocationFixture f;
  TConcordanceForm* concordance = f.Search(QStringLiteral("cat"));
  ASSERT_NE(concordance, nullptr);
  ASSERT_EQ(concordance->Items().Count(), 4);
  TCollocationForm* form = f.Open();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Frequency Statistics - [cat]"));
  QAbstractItemModel* model = form->CollocList->model();
  ASSERT_EQ(model->columnCount(), 6);
  EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("1-Left"));
  EXPECT_EQ(model->headerData(5, Qt::Horizontal).toString(), QStringLiteral("1-Right"));
  // Left: the 2, a 1, my 1; right: sat 3, ran 1, then nothing.
  struct Row {
    const char *leftCount, *rightCount, *rightWord;
  };
  const Row expected[] = {{"2", "3", "sat"}, {"1", "1", "ran"}, {"1", "", ""}};
  ASSERT_EQ(model->rowCount(), 3);
  EXPECT_EQ(Cell(form, 0, 2), QStringLiteral("the"));
  for (int r = 0; r < 3; ++r) {
    EXPECT_EQ(Cell(form, r, 1), QString::fromLatin1(expected[r].leftCount)) << r;
    EXPECT_EQ(Cell(form, r, 4), QString::fromLatin1(expected[r].rightCount)) << r;
    EXPECT_EQ(Cell(form, r, 5), QString::fromLatin1(expected[r].rightWord)) << r;
  }
  EXPECT_EQ(form->CollocList->columnWidth(0), 0);
  EXPECT_EQ(form->CollocList->columnWidth(1), 40);

  // Asked again from the concordance: the same window comes forward.
  const std::size_t windows = f.frame.Children().size();
  f.frame.MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(concordance->parentWidget()));
  EXPECT_EQ(f.Open(), form);
  EXPECT_EQ(f.frame.Children().size(), windows);

  // Copy: the first row, slots parted by the empty separator cell.
  form->CollocList->selectRow(0);
  f.frame.UpdateCommandStates();
  f.frame.Menu().FMQ_CopyToClipboard->trigger();
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("2\tthe\t\t3\tsat"));

  // The window's own "&Display" menu stands in for the main window's one.
  int displayMenus = 0;
  for (QAction* menu : f.frame.menuBar()->actions())
    if (menu->isVisible() && menu->text() == QStringLiteral("&Display")) ++displayMenus;
  EXPECT_EQ(displayMenus, 1);

  const std::string path = f.dir.path().string() + "/colloc.txt";
  ASSERT_TRUE(form->SaveToFile(QString::fromStdString(path), 1));
  EXPECT_EQ(ReadAll(path), "Word: cat\r\n\r\n1-Left\t\t1-Right\r\n2\tthe\t3\tsat\r\n");
  EXPECT_EQ(form->PrintLines(1), (std::vector<std::string>{"1-Left\t\t1-Right", "2\tthe\t3\tsat"}));

  // Closing the concordance closes the window that reads its tables.
  QPointer<TCollocationForm> watch(form);
  concordance->parentWidget()->close();
  QApplication::processEvents();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(watch.isNull() || watch->IsClosing());
}

TEST(CollocationFormTest, AssociationMeasuresCountTheCorpusAndRankEachColumn) {
  CollocationFixture f;
  ASSERT_NE(f.Search(QStringLiteral("cat")), nullptr);
  TCollocationForm* form = f.Open();
  ASSERT_NE(form, nullptr);
  EXPECT_FALSE(form->RankItems[1]->isEnabled());
  ASSERT_EQ(f.state.CorpusWordTable, nullptr);

  form->CMD_Measures->trigger();
  ASSERT_NE(f.state.CorpusWordTable, nullptr) << "the corpus was counted";
  QAbstractItemModel* model = form->CollocList->model();
  ASSERT_EQ(model->columnCount(), 12);
  EXPECT_EQ(model->headerData(9, Qt::Horizontal).toString(), QStringLiteral("MI"));
  EXPECT_EQ(model->headerData(10, Qt::Horizontal).toString(), QStringLiteral("T-score"));
  EXPECT_EQ(model->headerData(11, Qt::Horizontal).toString(), QStringLiteral("LL"));
  // 4 hits in 16 words. "sat" stands 3 times at 1R and 3 times in the
  // corpus: E = 4 * 3 / 16 = 0.75, MI = log2(3 / 0.75) = 2, t = (3 - 0.75) /
  // sqrt 3 = 1.299. "the" stands twice at 1L of 6: E = 1.5, MI = 0.415,
  // t = 0.354; "a" once of once: E = 0.25, MI = 2, t = 0.75.
  EXPECT_EQ(Cell(form, 0, 9), QStringLiteral("2.000"));
  EXPECT_EQ(Cell(form, 0, 10), QStringLiteral("1.299"));
  EXPECT_EQ(Cell(form, 0, 3), QStringLiteral("0.415"));
  EXPECT_TRUE(form->RankItems[1]->isEnabled());

  // Ranked by t-score, the rarer left neighbours come before "the".
  form->RankItems[2]->trigger();
  EXPECT_NE(Cell(form, 0, 2), QStringLiteral("the"));
  EXPECT_EQ(Cell(form, 2, 2), QStringLiteral("the"));
  EXPECT_EQ(Cell(form, 0, 8), QStringLiteral("sat"));
  // A click on a count heading ranks that column alone by count again.
  form->CollocList->horizontalHeader()->sectionClicked(1);
  EXPECT_EQ(Cell(form, 0, 2), QStringLiteral("the"));
  form->CollocList->horizontalHeader()->sectionClicked(3);
  EXPECT_EQ(Cell(form, 2, 2), QStringLiteral("the")) << "by MI";

  form->CMD_Measures->trigger();
  EXPECT_EQ(model->columnCount(), 6) << "the plain table again";
  EXPECT_EQ(Cell(form, 0, 2), QStringLiteral("the"));
}

}  // namespace
}  // namespace korvane::gui
