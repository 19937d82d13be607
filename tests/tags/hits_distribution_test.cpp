// The hits distribution: slices cut by the line tables, the rules for very
// short scopes, hit placement at slice ends, per-text bars, labels, marks,
// header lines, the saved table and the preparation of missing line tables.
#include "tags/hits_distribution.h"

#include <gtest/gtest.h>

#include "base/errors.h"
#include "app/program_state.h"
#include "base/scripted_host.h"
#include "app/corpus_loader.h"
#include "results/concord_items.h"
#include "search/search_rec.h"
#include "corpus/indexed_stream.h"
#include "temp_dir.h"

namespace korvane {
namespace {

// n lines "abc" joined by CR LF: line k (1-based) starts at 5(k - 1) and its
// CR stands at 5k - 2; the text is 5n - 2 bytes long.
std::string Lines(int n) {
  // Each line after the first is prefixed with CR LF rather than followed by it, so the text never
  // ends in a line break and n = 0 gives an empty text; for n = 2 the text is "abc\r\nabc", 8
  // bytes, which matches 5n - 2.
  std::string text;
  for (int k = 0; k < n; ++k) text += k == 0 ? "abc" : "\r\nabc";
  return text;
}

// Members are built in declaration order, so state must stay declared after host and list after
// state, since each is constructed from the one before it.
class HitsDistributionTest : public ::testing::Test {
 protected:
  test::TempDir dir;
  ScriptedHost host;
  ProgramState state{host};
  TConcordItems list{state};

  // Writes each (name, bytes) pair as a file in the temporary folder and loads all of them in one
  // call. It stops the test when the corpus count differs from the file count, so later text
  // indexes always refer to loaded texts.
  void Load(const std::vector<std::pair<std::string, std::string>>& files) {
    std::vector<std::string> paths;
    for (const auto& [name, bytes] : files) paths.push_back(dir.WriteFile(name, bytes));
    LoadTexts(state, paths);
    ASSERT_EQ(state.corpus.Count(), static_cast<int>(files.size()));
  }

  // Adds a one-byte hit at a text index and a byte offset within that text. The index is not
  // checked against the corpus, which lets a test add hits for a text that is not loaded.
  void Hit(std::int32_t text, std::int32_t start) {
    auto item = std::make_unique<TConcordItem>();
    item->TextIndex = text;
    item->HitStart = start;
    item->HitEnd = start + 1;
    list.Add(*item);
  }

  // Tests pass percent steps, which are turned into step indexes here; an unlisted percent gives
  // -1 (see StepIndexOf(30) below).
  TDistribution Compute(std::int32_t scope, std::int32_t step) {
    return ComputeDistribution(state.corpus, list, scope, StepIndexOf(step));
  }

  // Reads one int32 member of every item through a pointer to member, so a single helper serves
  // Percent, Lines and Hits.
  static std::vector<std::int32_t> Field(const TDistribution& dist, std::int32_t TDistribItem::*field) {
    std::vector<std::int32_t> values;
    for (const TDistribItem& item : dist.Items) values.push_back(item.*field);
    return values;
  }
  // EndPosition is 64-bit, so it needs its own collector instead of Field.
  static std::vector<std::int64_t> Ends(const TDistribution& dist) {
    std::vector<std::int64_t> values;
    for (const TDistribItem& item : dist.Items) values.push_back(item.EndPosition);
    return values;
  }
};

TEST_F(HitsDistributionTest, HundredLinesInTenPercentSlices) {
  Load({{"a.txt", Lines(100)}});
  // Line 10 ends at its CR (48): a hit there is in the first slice, the LF
  // behind it and the next line are in the second; the last byte in the last.
  for (std::int32_t at : {0, 48, 49, 50, 497}) Hit(0, at);
  const TDistribution dist = Compute(kScopeEntireCorpus, 10);
  EXPECT_EQ(Field(dist, &TDistribItem::Percent), (std::vector<std::int32_t>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
  EXPECT_EQ(Field(dist, &TDistribItem::Lines), (std::vector<std::int32_t>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
  EXPECT_EQ(Ends(dist), (std::vector<std::int64_t>{48, 98, 148, 198, 248, 298, 348, 398, 448, 498}));
  EXPECT_EQ(Field(dist, &TDistribItem::Hits), (std::vector<std::int32_t>{2, 2, 0, 0, 0, 0, 0, 0, 0, 1}));
  EXPECT_EQ(dist.TotalHits, 5);
}

TEST_F(HitsDistributionTest, SliceEndingWithATextEndsWhereTheNextTextStarts) {
  Load({{"a.txt", Lines(5)}, {"b.txt", Lines(15)}});  // 23 and 73 bytes
  Hit(0, 22);  // last byte of the first text
  Hit(1, 0);   // first byte of the second text: position 23, the end of slice 1
  Hit(1, 1);
  Hit(1, 72);
  const TDistribution dist = Compute(kScopeEntireCorpus, 25);
  EXPECT_EQ(Field(dist, &TDistribItem::Lines), (std::vector<std::int32_t>{5, 10, 15, 20}));
  EXPECT_EQ(Ends(dist), (std::vector<std::int64_t>{23, 23 + 23, 23 + 48, 96}));
  // A position equal to a slice end counts in that slice, so corpus position 23 (b's first byte)
  // joins slice 1, 24 falls into slice 2, and 95 into slice 4.
  EXPECT_EQ(Field(dist, &TDistribItem::Hits), (std::vector<std::int32_t>{2, 1, 0, 1}));
}

TEST_F(HitsDistributionTest, ShortScopesGetCoarserSlices) {
  struct Case {
    int lines;
    std::int32_t step;
    std::vector<std::int32_t> percents;
    std::vector<std::int32_t> lineBounds;
  };
  // As the cases show, three lines give thirds at both 2% and 50%, with truncated percents 33, 66
  // and 99. Four or six lines at 50% give two slices, five lines at 50% give one slice per line,
  // and zero lines give none.
  const Case cases[] = {
      {0, 5, {}, {}},
      {1, 5, {100}, {1}},
      {2, 5, {50, 100}, {1, 2}},
      {3, 2, {33, 66, 99}, {1, 2, 3}},
      {3, 50, {33, 66, 99}, {1, 2, 3}},
      {4, 5, {25, 50, 75, 100}, {1, 2, 3, 4}},
      {4, 50, {50, 100}, {2, 4}},
      {5, 50, {20, 40, 60, 80, 100}, {1, 2, 3, 4, 5}},
      {6, 50, {50, 100}, {3, 6}},
      // 10 ÷ 4 × 1 = 2.5 and 10 ÷ 4 × 3 = 7.5: halves go to the even neighbour.
      {10, 25, {25, 50, 75, 100}, {2, 5, 8, 10}},
  };
  // Each case starts from an empty corpus and list, so earlier cases leave no texts or hits
  // behind.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lines << " lines, step " << c.step);
    UnloadCorpus(state);
    list.Clear();
    // With zero lines no text is loaded, yet both hits are still added for text 0.
    if (c.lines > 0) Load({{"t.txt", Lines(c.lines)}});
    // The two hits are the first byte and 5n - 3, the final 'c'; both must be counted in the
    // total.
    Hit(0, 0);
    Hit(0, 5 * c.lines - 3);
    const TDistribution dist = Compute(kScopeEntireCorpus, c.step);
    EXPECT_EQ(Field(dist, &TDistribItem::Percent), c.percents);
    EXPECT_EQ(Field(dist, &TDistribItem::Lines), c.lineBounds);
    // An empty scope has no items, so only non-empty cases check the total and that the last slice
    // ends at the text length 5n - 2.
    if (!c.percents.empty()) {
      EXPECT_EQ(dist.TotalHits, 2);
      EXPECT_EQ(dist.Items.back().EndPosition, 5 * c.lines - 2);
    }
  }
}

TEST_F(HitsDistributionTest, OneTextScopeCountsOnlyThatText) {
  Load({{"a.txt", Lines(10)}, {"b.txt", Lines(10)}});
  for (std::int32_t at : {0, 47}) Hit(0, at);
  for (std::int32_t at : {0, 5, 25, 47}) Hit(1, at);
  Hit(5, 0);  // a hit of a text that is gone
  const TDistribution one = Compute(kScopeFirstText + 1, 50);
  EXPECT_EQ(Ends(one), (std::vector<std::int64_t>{23, 48}));
  EXPECT_EQ(Field(one, &TDistribItem::Hits), (std::vector<std::int32_t>{2, 2}));
  EXPECT_EQ(one.TotalHits, 4);
  // Both texts are 48 bytes, so with 50% slices the first slice ends at corpus position 48, which
  // is b's first byte.
  const TDistribution all = Compute(kScopeEntireCorpus, 50);
  // The first slice ends with the first text, where the second begins.
  EXPECT_EQ(Field(all, &TDistribItem::Hits), (std::vector<std::int32_t>{3, 3}));
  // A scope naming a third text when only two are loaded raises Exception instead of giving an
  // empty distribution.
  EXPECT_THROW(Compute(kScopeFirstText + 2, 50), Exception);
}

TEST_F(HitsDistributionTest, FilesScopeListsEveryText) {
  Load({{"first.txt", Lines(2)}, {"a_rather_long_file_name_here.txt", Lines(3)}, {"third.txt", Lines(1)}});
  Hit(2, 0);
  Hit(0, 1);
  Hit(2, 1);
  // Hits are counted per text index: one for text 0, none for text 1 and two for text 2.
  const TDistribution dist = Compute(kScopeFiles, 5);
  EXPECT_EQ(Field(dist, &TDistribItem::Hits), (std::vector<std::int32_t>{1, 0, 2}));
  EXPECT_EQ(Field(dist, &TDistribItem::Lines), (std::vector<std::int32_t>{3, 6, 7}));
  EXPECT_EQ(BarLabels(dist, true), (std::vector<std::string>{"first.txt", "a_rather_long_file_name_here.txt", "third.txt"}));
  // Names are padded to a fixed column and counts are right-aligned. A name longer than the column
  // is not cut; it pushes its count to the right.
  EXPECT_EQ(DistributionTableText(dist),
            "File name                  Hits\r\n"
            "-------------------------------\r\n"
            "first.txt                     1\r\n"
            "a_rather_long_file_name_here.txt      0\r\n"
            "third.txt                     2\r\n");
  // With these three texts the default scope is Files, while the one-text corpus in
  // LabelsMarksAndTitles defaults to Entire corpus.
  EXPECT_EQ(DefaultScope(state.corpus), kScopeFiles);
  // Scope names list Entire corpus and Files, then each text's file name in corpus order.
  EXPECT_EQ(ScopeNames(state.corpus),
            (std::vector<std::string>{"Entire corpus", "Files", "first.txt", "a_rather_long_file_name_here.txt",
                                      "third.txt"}));
}

TEST_F(HitsDistributionTest, SavedSliceTableAndFailedSave) {
  Load({{"a.txt", Lines(100)}});
  for (int k = 0; k < 12; ++k) Hit(0, 25 * k);  // ten up to 248, two after
  const TDistribution dist = Compute(kScopeEntireCorpus, 50);
  const std::string path = (dir.path() / "dist.txt").string();
  // The saved table has a header, a dash rule and one CR LF row per slice, with percent, line
  // bound and hits right-aligned.
  SaveDistribution(path, dist);
  EXPECT_EQ(dir.ReadFile("dist.txt"),
            "  %     Line    Hits\r\n"
            "--------------------\r\n"
            " 50      50     10\r\n"
            "100     100      2\r\n");
  // Saving to a folder that does not exist must throw Exception with exactly the message
  // UnableToOpenFileMessage builds for that path.
  const std::string bad = (dir.path() / "missing" / "dist.txt").string();
  try {
    SaveDistribution(bad, dist);
    ADD_FAILURE() << "saving into a missing folder succeeded";
  } catch (const Exception& e) {
    EXPECT_EQ(std::string(e.what()), UnableToOpenFileMessage(bad));
  }
}

TEST_F(HitsDistributionTest, LabelsMarksAndTitles) {
  Load({{"a.txt", Lines(100)}});
  const TDistribution dist = Compute(kScopeEntireCorpus, 25);
  // With true the labels are percent ranges starting at 0; with false they are line ranges, each
  // starting one past the previous slice's last line.
  EXPECT_EQ(BarLabels(dist, true), (std::vector<std::string>{"0 - 25", "25 - 50", "50 - 75", "75 - 100"}));
  EXPECT_EQ(BarLabels(dist, false), (std::vector<std::string>{"1 - 25", "26 - 50", "51 - 75", "76 - 100"}));
  struct Mark { std::int32_t hits, total; const char* text; };
  // A mark shows the hits and their share of the total, rounded to two decimals (2 of 3 gives
  // 66.67%). A zero total prints 0% without decimals.
  for (const Mark& m : {Mark{1, 3, "1 (33.33%)"}, Mark{2, 3, "2 (66.67%)"}, Mark{0, 5, "0 (0.00%)"},
                        Mark{7, 7, "7 (100.00%)"}, Mark{0, 0, "0 (0%)"}})
    EXPECT_EQ(BarMark(m.hits, m.total), m.text);
  // The hits axis ticks at whole numbers, a quarter past the longest bar.
  struct Axis { std::int32_t highest; std::int64_t maximum, step; };
  // Maximum is always a whole multiple of Step and lies above the highest bar: 5 gives 8 with step
  // 2, and 10 gives 15 with step 5. For the int32 maximum the axis top is 3000000000, which needs
  // more than 32 bits.
  for (const Axis& a : {Axis{0, 1, 1}, Axis{1, 2, 1}, Axis{3, 4, 1}, Axis{4, 5, 1}, Axis{5, 8, 2},
                        Axis{10, 15, 5}, Axis{11, 15, 5}, Axis{40, 50, 10}, Axis{1000, 1500, 500},
                        Axis{2147483647, 3000000000LL, 500000000}}) {
    const THitsAxis axis = HitsAxis(a.highest);
    EXPECT_EQ(axis.Maximum, a.maximum) << a.highest;
    EXPECT_EQ(axis.Step, a.step) << a.highest;
    EXPECT_EQ(axis.Maximum % axis.Step, 0) << a.highest;
  }
  // The title follows the scope: Files for the files scope, Percent for the entire corpus with
  // true, and Lines for a text scope with false.
  EXPECT_EQ(LeftAxisTitle(kScopeFiles, true), "Files");
  EXPECT_EQ(LeftAxisTitle(kScopeEntireCorpus, true), "Percent");
  EXPECT_EQ(LeftAxisTitle(kScopeFirstText, false), "Lines");
  // A local path is cut to its file name, but a URL is kept whole.
  EXPECT_EQ(DistribTextName("/data/corpus/b.txt"), "b.txt");
  EXPECT_EQ(DistribTextName("http://example.org/texts/b.txt"), "http://example.org/texts/b.txt");
  EXPECT_EQ(DefaultScope(state.corpus), kScopeEntireCorpus);
  // StepCaption takes a step index, not a percent: index 6 is 50%, StepIndexOf maps 33 to index 5,
  // and an unlisted 30 maps to -1.
  EXPECT_EQ(StepCaption(6), "50%");
  EXPECT_EQ(StepIndexOf(33), 5);
  EXPECT_EQ(StepIndexOf(30), -1);
}

TEST_F(HitsDistributionTest, HeaderShowsTheRequestsSettings) {
  EXPECT_EQ(DistributionCaption("dog*"), "Hits Distribution for: dog*");
  TSearchRec plain;
  plain.FrequencyOfHits = 3;
  using Lines = std::vector<std::pair<std::string, std::string>>;
  // A default TSearchRec gives the six basic lines: Text search, case ignored, sentence mode off.
  EXPECT_EQ(DistributionHeader("dog*", 12, plain),
            (Lines{{"Search pattern:", "dog*"}, {"Hits:", "12"}, {"Search:", "Text"}, {"Ignore case:", "ON"},
                   {"Freq. of hits:", "3"}, {"Sent. mode:", "OFF"}}));
  TSearchRec full;
  full.Mode = smRegex;
  full.Flags = sfCaseSensitive | sfSentenceMode | sfSkipEqual | sfHeadingSearch | sfContextSearch;
  full.SkippingChars = "-";
  full.EqualChars = "aA";
  full.HeadStart = "<h>";
  full.HeadStop = "</h>";
  full.HeadingPattern = "intro";
  full.TextStart = "<t>";
  full.TextStop = "</t>";
  full.LeftContext = "<s>";
  full.RightContext = "</s>";
  // Each set flag and each non-empty text adds its line, in a fixed order after the six basic
  // ones. FrequencyOfHits is left at its default here, which shows as 1.
  EXPECT_EQ(DistributionHeader("d.g", 0, full),
            (Lines{{"Search pattern:", "d.g"}, {"Hits:", "0"}, {"Search:", "Regex"}, {"Ignore case:", "OFF"},
                   {"Freq. of hits:", "1"}, {"Sent. mode:", "ON"}, {"Skipping characters:", "-"},
                   {"Equal characters:", "aA"}, {"Heading start:", "<h>"}, {"Heading stop:", "</h>"},
                   {"Heading match:", "intro"}, {"Text start:", "<t>"}, {"Text stop:", "</t>"},
                   {"Left context:", "<s>"}, {"Right context:", "</s>"}}));
}

TEST_F(HitsDistributionTest, PrepareCollectsMissingLineTablesOnly) {
  Load({{"a.txt", Lines(3)}, {"b.txt", "one two\r\nthree"}});
  EXPECT_TRUE(PrepareLineTables(state));  // nothing missing: nothing read
  TCorpusText& b = state.corpus.Texts[1];
  // Dropping b's line and page tables, its word count and the corpus word table leaves b as the
  // only text lacking tables.
  b.LineTables.Release();
  b.PageTables.Release();
  b.WordCount = 0;
  state.CorpusWordTable.reset();
  state.corpus.CountWordsWhileLoading = true;
  state.CancelAllTagCollection = true;  // left over from an earlier batch
  const int infoChanges = host.corpusInfoChanges;
  // The user's setting stays as it is while the collection lets messages run
  // (the frame's menu shows it then).
  bool countingWhileCollecting = false;
  // Posted work runs when the collection lets host messages run, so it records the setting as it
  // stands mid-collection.
  host.Post([&] { countingWhileCollecting = state.corpus.CountWordsWhileLoading; });
  // The leftover cancel flag set above does not stop this run.
  EXPECT_TRUE(PrepareLineTables(state));
  EXPECT_TRUE(countingWhileCollecting);
  ASSERT_TRUE(b.LineTables.Index);
  // b has two lines, so its new line table holds two records. Its page table stays released,
  // because only line tables are prepared.
  EXPECT_EQ(b.LineTables.Index->RecordCount(), 2);
  EXPECT_FALSE(b.PageTables.Index);
  // b's three words are counted again and added to the corpus total.
  EXPECT_EQ(b.WordCount, 3);
  EXPECT_EQ(state.corpus.TotalWords, state.corpus.Texts[0].WordCount + 3);
  EXPECT_FALSE(state.CorpusWordTable);  // one text's words are not the corpus's
  EXPECT_TRUE(state.corpus.CountWordsWhileLoading);
  EXPECT_GT(host.corpusInfoChanges, infoChanges);

  b.LineTables.Release();
  // The host cancels at the very next message pump, so this preparation returns false and leaves b
  // without a line table.
  host.cancelAfterProcessMessages = host.processMessagesCalls + 1;
  EXPECT_FALSE(PrepareLineTables(state));
  EXPECT_FALSE(b.LineTables.Index);
  EXPECT_TRUE(host.messages.empty());  // a cancel is silent
}

}  // namespace
}  // namespace korvane
