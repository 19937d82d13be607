// The word-list windows and batch frequency files of the desktop program: a
// list opened twice comes forward, MaximumLines limits the window but not the
// batch file, stop words leave lists and counts while content words only are
// chosen, the status line, and copying rows.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QFileDialog>
#include <QLineEdit>
#include <QTableView>

#include <fstream>
#include <sstream>

#include "gui/app/frame_menu.h"
#include "gui/frequency/frequency_commands.h"
#include "gui/frequency/word_list_form.h"
#include "gui_test_support.h"

namespace korvane::gui {
namespace {

using test::AnswerNextModal;
using test::FrameFixture;

// n different words ("aaa", "aab", ...), each repeated times times.
std::string ManyWords(int n, int times) {
  std::string text;
  for (int i = 0; i < n; ++i) {
    // Each index becomes three letters in base 26, so i = 27 gives "abb"; the first letter wraps
    // after 17,576 words, so n must stay below that for the words to differ. With n = 5000 and
    // times = 3 the text holds 15,000 words of 5,000 types, one word per "\r\n"-ended line.
    const std::string word = {char('a' + i / 676 % 26), char('a' + i / 26 % 26), char('a' + i % 26)};
    for (int t = 0; t < times; ++t) text += word + " ";
    text += "\r\n";
  }
  return text;
}

std::string ReadAll(const std::string& path) {
  // Binary mode keeps the "\r\n" line ends as written, which the batch-file checks look for.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

int LineCount(const std::string& text) {
  int n = 0;
  // Counts '\n' only, so a last line without one is not counted.
  for (char c : text) n += c == '\n';
  return n;
}

QString Cell(TWordListForm* form, int row, int column) {
  // Reads the shown text of a cell: column 0 holds the count and column 2 the word, as the copied
  // rows below show.
  return form->FreqGrid->model()->index(row, column).data().toString();
}

TEST(WordListFormTest, ASecondRequestBringsTheWindowForwardWithoutCounting) {
  FrameFixture f;
  f.LoadText("cat.txt", "The cat saw the cat.\r\n");
  // Without this the counts of this short text fall below the default minimum and the grid stays
  // empty, as the minimum test shows.
  f.state.FreqSettings.MinimumFrequency = 1;
  TFrameMenu& m = f.frame.Menu();
  m.FMQ_CorpusFrequencyOrder->trigger();
  TWordListForm* list = f.frame.Frequency().WordListWindow(false);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->windowTitle(), QStringLiteral("Corpus Frequency List"));
  // "The cat saw the cat." gives 5 words but only 3 types, so by default "The" and "the" are one
  // type.
  EXPECT_EQ(list->StatusBarEdit->text(), QStringLiteral("5 words, 3 types"));
  // The table's address is kept so that a recount, seen as a different table, fails the later
  // check.
  const THashStrings* table = f.state.CorpusWordTable.get();

  m.FMQ_CorpusAlphabeticalOrder->trigger();
  TWordListForm* alphabetical = f.frame.Frequency().WordListWindow(true);
  ASSERT_NE(alphabetical, nullptr);
  EXPECT_EQ(alphabetical->windowTitle(), QStringLiteral("Alphabetical Word List"));
  EXPECT_EQ(Cell(alphabetical, 0, 2), QStringLiteral("cat"));
  // Taken after both lists are open, so the repeated request must not add a window.
  const std::size_t windows = f.frame.Children().size();

  m.FMQ_CorpusFrequencyOrder->trigger();
  EXPECT_EQ(f.frame.ActiveChild(), list);
  EXPECT_EQ(f.frame.Children().size(), windows);
  EXPECT_EQ(f.state.CorpusWordTable.get(), table) << "counted again";

  // A changed corpus closes the lists; the next request counts again.
  f.host.CorpusChanged();
  // Gives the event loop a turn so that work the change queued runs before the list is looked up.
  QApplication::processEvents();
  EXPECT_EQ(f.frame.Frequency().WordListWindow(false), nullptr);
}

TEST(WordListFormTest, MaximumLinesLimitsTheWindowButNotTheBatchFile) {
  FrameFixture f;
  f.LoadText("many.txt", ManyWords(5000, 3));
  // The grid shows 100 rows while the status line still counts all 5,000 types.
  f.state.FreqSettings.MaximumLines = 100;
  f.frame.Menu().FMQ_CorpusFrequencyOrder->trigger();
  TWordListForm* list = f.frame.Frequency().WordListWindow(false);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->FreqGrid->model()->rowCount(), 100);
  EXPECT_EQ(list->StatusBarEdit->text(), QStringLiteral("15,000 words, 5,000 types"));

  const std::string batch = (f.dir.path() / "batch.txt").string();
  // Queued before the menu command, because the command opens a modal file dialog and returns only
  // once it is answered.
  AnswerNextModal([&](QWidget* dialog) {
    auto* files = qobject_cast<QFileDialog*>(dialog);
    ASSERT_NE(files, nullptr);
    EXPECT_EQ(files->windowTitle(), QStringLiteral("Select where to save batch frequency data"));
    files->selectFile(QString::fromStdString(batch));
    // Called by name because accept is a slot of the dialog.
    QMetaObject::invokeMethod(files, "accept");
  });
  f.frame.Menu().FMQ_BatchAlphabeticalOrder->trigger();
  const std::string text = ReadAll(batch);
  // The title is 41 characters long, so the 42nd character checks that the first line ends with
  // "\r".
  EXPECT_EQ(text.substr(0, 42), "Batch Frequency Data - Alphabetical Order\r");
  // Two lines come before the rows, then one per type: every one of the 5,000 types is written
  // despite MaximumLines.
  EXPECT_EQ(LineCount(text), 2 + 5000);
  // "aaa" occurs 3 times in 15,000 words, 0.0200%, with the count right-aligned in ten characters.
  EXPECT_NE(text.find("         3: 0.0200% aaa\r\n"), std::string::npos);
}

TEST(WordListFormTest, StopWordsLeaveListsAndCountsOnlyForContentWords) {
  const struct {
    bool contentWordsOnly;
    bool ignoreCase;
    int rows;
    const char* status;
  } cases[] = {
      {true, true, 2, "3 words, 2 types"},    // "The" and "the" both stop words
      {true, false, 3, "4 words, 3 types"},   // only "the" matches the stop word exactly
      {false, true, 3, "5 words, 3 types"},   // count all words: nothing filtered
  };
  for (const auto& c : cases) {
    // A new fixture per case keeps one case's settings from leaking into the next.
    FrameFixture f;
    f.LoadText("cat.txt", "The cat saw the cat.\r\n");
    f.state.FreqSettings.MinimumFrequency = 1;
    f.state.FreqSettings.IgnoreCase = c.ignoreCase;
    f.state.StopList.SetWords({"the"});
    f.state.StopList.SetActive(c.contentWordsOnly);
    f.frame.Menu().FMQ_CorpusFrequencyOrder->trigger();
    TWordListForm* list = f.frame.Frequency().WordListWindow(false);
    ASSERT_NE(list, nullptr);
    // The flags are streamed so that a failure names its case.
    EXPECT_EQ(list->FreqGrid->model()->rowCount(), c.rows) << c.contentWordsOnly << c.ignoreCase;
    EXPECT_EQ(list->StatusBarEdit->text(), QString::fromLatin1(c.status)) << c.contentWordsOnly << c.ignoreCase;
    for (int row = 0; row < list->FreqGrid->model()->rowCount(); ++row)
      if (c.contentWordsOnly) {
        // Only the exact "the" is checked: with case kept, "The" stays a row.
        EXPECT_NE(Cell(list, row, 2), QStringLiteral("the"));
      }
  }
}

TEST(WordListFormTest, BelowTheMinimumTheGridIsEmptyButTheStatusLineCountsAndCopyTakesSelectedRows) {
  FrameFixture f;
  f.LoadText("cat.txt", "The cat saw the cat.\r\n");
  f.frame.Menu().FMQ_CorpusFrequencyOrder->trigger();
  TWordListForm* list = f.frame.Frequency().WordListWindow(false);
  ASSERT_NE(list, nullptr);
  // With the default minimum, counts of 2 and 1 show no rows, yet the status line still counts
  // everything.
  EXPECT_EQ(list->FreqGrid->model()->rowCount(), 0);
  EXPECT_EQ(list->StatusBarEdit->text(), QStringLiteral("5 words, 3 types"));
  list->close();

  f.state.FreqSettings.MinimumFrequency = 1;
  f.frame.Menu().FMQ_CorpusAlphabeticalOrder->trigger();
  list = f.frame.Frequency().WordListWindow(true);
  ASSERT_NE(list, nullptr);
  // In alphabetical order the rows are cat, saw, the; rows 0 and 2 are selected, leaving "saw"
  // out.
  list->FreqGrid->selectRow(0);
  list->FreqGrid->selectionModel()->select(list->FreqGrid->model()->index(2, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
  f.frame.Menu().FMQ_CopyToClipboard->trigger();
  // Selected rows are copied tab-separated as count, percent (2 of 5 = 40.0000%) and word, joined
  // by "\r\n" with none after the last.
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("2\t40.0000%\tcat\r\n2\t40.0000%\tthe"));
}

// Counts of a large corpus have more digits than the column's six widths of
// "0": the column grows so that no count is cut.
TEST(WordListFormTest, TheCountColumnHoldsTheLargestCount) {
  FrameFixture f;
  f.LoadText("cat.txt", "The cat saw the cat.\r\n");
  f.state.FreqSettings.MinimumFrequency = 1;
  f.frame.Menu().FMQ_CorpusFrequencyOrder->trigger();
  TWordListForm* list = f.frame.Frequency().WordListWindow(false);
  ASSERT_NE(list, nullptr);
  const QFontMetrics metrics(list->FreqGrid->font());
  // Six widths of '0' are the count column's usual width.
  const int sixZeros = 6 * metrics.horizontalAdvance(QLatin1Char('0'));
  EXPECT_EQ(list->FreqGrid->columnWidth(0), sixZeros) << "small counts keep the usual width";

  TWordList big;
  big.Caption = "Corpus Frequency List";
  big.Rows = {{12, 0.5f, "cat"}, {123456789, 99.5f, "the"}};
  // Fills the window from a hand-made list without counting; the nine-digit count must widen the
  // column past its text.
  list->FillFromList(std::move(big));
  EXPECT_GT(list->FreqGrid->columnWidth(0), metrics.horizontalAdvance(QStringLiteral("123456789")));
}

}  // namespace
}  // namespace korvane::gui
