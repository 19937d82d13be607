// The corpus word count and what is made of it: word-list rows with the
// frequency limits and the stop list, the status text, the batch frequency
// file and the saved word list; cancelling the count.
#include "frequency/word_list.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/program_state.h"
#include "base/scripted_host.h"
#include "app/corpus_loader.h"
#include "frequency/word_count.h"
#include "temp_dir.h"

namespace korvane {
namespace {

// A clock that moves one second per look, so that every 4,096th character
// reaches the progress check.
class FastClockHost : public ScriptedHost {
 public:
  // Each call moves the clock on by 1,000 ms.
  std::uint32_t GetTickCount() const override { return now_ += 1000; }

 private:
  // The counter is mutable so that the const override can advance it.
  mutable std::uint32_t now_ = 0;
};

class WordListTest : public ::testing::Test {
 protected:
  FastClockHost host;
  ProgramState state{host};
  test::TempDir dir;

  // The file is named after the current text count, so repeated loads add texts instead of
  // overwriting one file.
  void Load(const std::string& text) {
    const int n = state.corpus.Count();
    LoadTexts(state, {dir.WriteFile("t" + std::to_string(n) + ".txt", text)});
    ASSERT_EQ(state.corpus.Count(), n + 1);
  }
  // Rows become "word:count" strings so that whole lists compare in one expectation.
  std::vector<std::string> Words(const std::vector<TWordListRow>& rows) {
    std::vector<std::string> out;
    for (const auto& r : rows) out.push_back(r.Word + ":" + std::to_string(r.Count));
    return out;
  }
};

using Strings = std::vector<std::string>;

TEST_F(WordListTest, CountsTheCorpusAndFiltersTheList) {
  // Case is folded by default, so "The" and "the" count as one type: 5 words, 3 types, and "cat"
  // is 2 / 5 = 40%.
  Load("The cat saw the cat.");
  state.FreqSettings.MinimumFrequency = 1;
  TWordList list;
  ASSERT_TRUE(BuildCorpusWordList(state, true, list));
  EXPECT_EQ(state.corpus.TotalWords, 5);
  EXPECT_EQ(list.Caption, "Alphabetical Word List");
  EXPECT_EQ(Words(list.Rows), (Strings{"cat:2", "saw:1", "the:2"}));
  EXPECT_FLOAT_EQ(list.Rows[0].Percentage, 40.0f);
  EXPECT_EQ(list.StatusText, "5 words, 3 types");

  state.FreqSettings.MinimumFrequency = 3;
  // A minimum of 3 is above every count, so no rows remain, yet the status text still counts every
  // word and type.
  EXPECT_TRUE(WordListRows(*state.CorpusWordTable, foFrequency, 5, state).empty());
  EXPECT_EQ(WordListStatusText(*state.CorpusWordTable, state), "5 words, 3 types");

  state.FreqSettings.MinimumFrequency = 1;
  state.FreqSettings.MaximumFrequency = 1;
  // Minimum and maximum of 1 keep only words seen once.
  EXPECT_EQ(Words(WordListRows(*state.CorpusWordTable, foFrequency, 5, state)), (Strings{"saw:1"}));
}

TEST_F(WordListTest, MaximumLinesCutsRowsButNotTheBatchFile) {
  std::string text;
  // Thirty distinct words, each occurring once.
  for (int i = 0; i < 30; ++i) text += "w" + std::string(1, static_cast<char>('a' + i % 26)) + std::to_string(i) + " ";
  Load(text);
  state.FreqSettings.MinimumFrequency = 1;
  // A MaximumLines of 0 or below still yields one row; 100 yields all 30.
  for (const auto& [maxLines, rows] : std::vector<std::pair<int, std::size_t>>{{10, 10}, {0, 1}, {-5, 1}, {100, 30}}) {
    state.FreqSettings.MaximumLines = maxLines;
    TWordList list;
    ASSERT_TRUE(BuildCorpusWordList(state, false, list));
    EXPECT_EQ(list.Rows.size(), rows) << maxLines;
  }
  state.FreqSettings.MaximumLines = 10;
  std::ostringstream out;
  WriteBatchFrequencyFile(out, state, false);
  std::istringstream lines(out.str());
  std::string line;
  int n = 0;
  while (std::getline(lines, line)) ++n;
  // The batch file ignores MaximumLines: two header lines plus all 30 words.
  EXPECT_EQ(n, 2 + 30);
}

TEST_F(WordListTest, LongWordsTagsAndTheLastWord) {
  const std::string hundred(100, 'x');
  Load(hundred + " <b>bold</b> end");
  state.FreqSettings.MinimumFrequency = 1;
  // The 100-letter word is cut to 64 letters. With tags skipped, "<b>" and "</b>" add nothing, and
  // "end" counts although no separator follows it.
  ASSERT_TRUE(EnsureCorpusWordTable(state));
  const THashStrings& skipping = *state.CorpusWordTable;
  EXPECT_EQ(skipping.CountOf(std::string(64, 'x')), 1);
  EXPECT_EQ(skipping.CountOf("b"), 0);
  EXPECT_EQ(skipping.CountOf("end"), 1);
  EXPECT_EQ(state.corpus.TotalWords, 3);

  state.FreqSettings.SkipTags = false;
  // Resetting the table forces a recount under the new setting; "b" then counts once for "<b>" and
  // once for "</b>", so there are 5 words.
  state.CorpusWordTable.reset();
  ASSERT_TRUE(EnsureCorpusWordTable(state));
  EXPECT_EQ(state.CorpusWordTable->CountOf("b"), 2);
  EXPECT_EQ(state.corpus.TotalWords, 5);
}

TEST_F(WordListTest, StopWordsLeaveListsStatusAndBatchFile) {
  Load("The cat saw the cat. THE end.");
  state.FreqSettings.MinimumFrequency = 1;
  state.StopList.SetWords({"the"});
  state.StopList.SetActive(true);
  TWordList list;
  // With case folded, "the" removes "The", "the" and "THE", which leaves 4 words in 3 types.
  ASSERT_TRUE(BuildCorpusWordList(state, true, list));
  EXPECT_EQ(Words(list.Rows), (Strings{"cat:2", "end:1", "saw:1"}));
  EXPECT_EQ(list.StatusText, "4 words, 3 types");
  std::ostringstream out;
  WriteBatchFrequencyFile(out, state, true);
  // The percentages are taken over all 7 words, not the 4 left after filtering: 2 / 7 = 28.5714%.
  EXPECT_EQ(out.str(),
            "Batch Frequency Data - Alphabetical Order\r\n"
            "--------------------------------------\r\n"
            "         2: 28.5714% cat\r\n"
            "         1: 14.2857% end\r\n"
            "         1: 14.2857% saw\r\n");

  // Case respected: "The" as a stop word no longer filters "the".
  state.FreqSettings.IgnoreCase = false;
  // With case respected the counted forms change, so the table is reset before the list is
  // rebuilt.
  state.StopList.SetWords({"The"});
  state.StopList.SetActive(true);
  state.CorpusWordTable.reset();
  ASSERT_TRUE(BuildCorpusWordList(state, true, list));
  EXPECT_EQ(Words(list.Rows), (Strings{"cat:2", "end:1", "saw:1", "the:1", "THE:1"}));

  state.StopList.SetActive(false);  // "Count all words"
  // With the list switched off the status counts all 7 words and 6 types, the three casings of
  // "the" among them.
  EXPECT_EQ(WordListStatusText(*state.CorpusWordTable, state), "7 words, 6 types");
}

TEST_F(WordListTest, SavedWordListFile) {
  TWordList list{"Corpus Frequency List", {{2, 40.0f, "cat"}, {1, 20.0f, "saw"}}, ""};
  std::ostringstream full, cut;
  // Arguments 5 and 0 give a header with 5 words and every row. With true, each row is count,
  // percentage to four decimals and word, separated by tabs.
  WriteWordListFile(full, list, 5, 0, true);
  EXPECT_EQ(full.str(), "Corpus Frequency List (5 words)\r\n\r\n2\t40.0000%\tcat\r\n1\t20.0000%\tsaw\r\n");
  // A row limit of 1 keeps only the first row, and false drops the count and percentage columns.
  WriteWordListFile(cut, list, 5, 1, false);
  EXPECT_EQ(cut.str(), "Corpus Frequency List (5 words)\r\n\r\ncat\r\n");
}

TEST_F(WordListTest, CancelledCountLeavesNoTable) {
  std::string text;
  // About 20,000 characters are enough for the fast clock to reach the progress check and so the
  // host's message processing.
  for (int i = 0; i < 4000; ++i) text += "word ";
  Load(text);
  // TotalWords is preset to 77 so the test can show that a cancelled count leaves it untouched.
  state.corpus.TotalWords = 77;
  host.cancelAfterProcessMessages = host.processMessagesCalls + 1;
  EXPECT_FALSE(EnsureCorpusWordTable(state));
  EXPECT_EQ(state.CorpusWordTable, nullptr);
  EXPECT_EQ(state.corpus.TotalWords, 77);

  std::ostringstream out;
  host.cancelAfterProcessMessages = host.processMessagesCalls + 1;
  WriteBatchFrequencyFile(out, state, false);
  // Cancelling the batch file writes nothing at all, not even the header.
  EXPECT_EQ(out.str(), "");
}

TEST_F(WordListTest, EmptyCorpusGivesAnEmptyTable) {
  // With no texts the count still succeeds and gives an empty table.
  ASSERT_TRUE(EnsureCorpusWordTable(state));
  EXPECT_EQ(state.CorpusWordTable->EntryCount(), 0);
  EXPECT_EQ(state.corpus.TotalWords, 0);
}

}  // namespace
}  // namespace korvane
