// The tag-information collection: line, page and tracked-tag tables, tags
// and delimiters across block boundaries, word counting, and cancelling.
#include "tags/tag_collector.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/errors.h"
#include "app/program_state.h"
#include "base/scripted_host.h"
#include "app/corpus_loader.h"
#include "corpus/synchro_stream.h"
#include "language/hash_strings.h"
#include "corpus/indexed_stream.h"
#include "collect_reference.h"
#include "temp_dir.h"

namespace korvane {
namespace {

// Texts are pushed straight into the corpus instead of being loaded, so tag information is
// collected only when a test calls the collector.
class TagCollectorTest : public ::testing::Test {
 protected:
  test::TempDir dir;
  ScriptedHost host;
  ProgramState state{host};

  // Each file is named after the current text count, so every added text gets its own file. The
  // returned reference points into the Texts vector; a later push_back can invalidate it, so keep
  // it only until the next AddText.
  TCorpusText& AddText(const std::string& bytes) {
    const std::string path = dir.WriteFile("text" + std::to_string(state.corpus.Count()) + ".txt", bytes);
    TCorpusText text;
    text.CorpusFiles = path;
    text.CorpusStreams = std::make_unique<TFileSynchroStream>(path, TFileOpenMode::ReadShareWrite);
    state.corpus.Texts.push_back(std::move(text));
    return state.corpus.Texts.back();
  }

  // Passes a word count of zero, which the collector fills in. A non-zero count is kept, as
  // CountsWordsAndFillsTheCorpusWordTable shows.
  std::int32_t Collect(TCorpusText& text) {
    std::int32_t words = 0;
    CollectTagInfo(state, text.CorpusFiles, {}, words);
    return words;
  }

  // Reads one column of every record of a slot; the slot must already hold an index.
  static std::vector<std::int32_t> Values(const TIndexSlot& slot, std::int32_t column = 0) {
    std::vector<std::int32_t> values;
    for (std::int32_t i = 0; i < slot.Index->RecordCount(); ++i) values.push_back(slot.Index->ValueAt(i, column));
    return values;
  }

  // A text of filler bytes with snippets written at the given positions.
  static std::string Text(std::size_t size, std::initializer_list<std::pair<std::size_t, std::string>> snippets) {
    std::string text(size, 'x');
    // Snippets overwrite filler in place, so the text keeps the requested size.
    for (const auto& [at, snippet] : snippets) text.replace(at, snippet.size(), snippet);
    return text;
  }
};

TEST_F(TagCollectorTest, LineTablesRecordLineBreaks) {
  struct Case { const char* text; std::vector<std::int32_t> table; };
  for (const Case& c : {Case{"ab\r\ncd\r\nef", {0, 2, 6}}, Case{"ab\ncd\nef", {0, 2, 5}}, Case{"", {0}}}) {
    TCorpusText& text = AddText(c.text);
    Collect(text);
    ASSERT_TRUE(text.LineTables.Index);
    EXPECT_EQ(Values(text.LineTables), c.table) << c.text;
  }
  const TIndexedStream& lines = *state.corpus.Texts[0].LineTables.Index;
  EXPECT_EQ(lines.FindLast(0) + 1, 1);
  EXPECT_EQ(lines.FindLast(4) + 1, 2);
  EXPECT_EQ(lines.FindLast(9) + 1, 3);
}

// Without a page delimiter the page table is still built, holding only the
// first page: the texts then lack nothing, so "Collect Tag Information" has
// nothing left to do instead of rebuilding tables at every run.
TEST_F(TagCollectorTest, WithoutAPageDelimiterNothingIsLeftMissing) {
  // The default configuration has no page separator.
  ASSERT_TRUE(state.ConcordConfig.PageSeparator.empty());
  AddText("one <pb> two\r\nthree");
  AddText("four five");
  const TCorpusText& first = state.corpus.Texts[0];
  // Both texts lack tag information before the collection, and neither lacks it after one pass.
  EXPECT_TRUE(state.corpus.LacksTagInformation(false));
  EXPECT_TRUE(CollectAllTagInfo(state));
  EXPECT_FALSE(state.corpus.LacksTagInformation(false));
  ASSERT_TRUE(first.PageTables.Index);
  // With no separator set, the <pb> in the text is ordinary bytes, and the table holds only the
  // first page at 0.
  EXPECT_EQ(Values(first.PageTables), std::vector<std::int32_t>{0});
  const std::string lines = first.LineTables.Name;
  EXPECT_TRUE(CollectAllTagInfo(state));
  // The line table file name is unchanged, so the second pass built nothing.
  EXPECT_EQ(first.LineTables.Name, lines);  // nothing was built again
}

TEST_F(TagCollectorTest, PagesAndTrackedTagsAcrossBlockBoundaries) {
  state.ConcordConfig.PageSeparator = "<pb>";
  state.WatchedTags = {TWatchedTag::Make("A", "<a>", "</a>"), TWatchedTag::Make("B", "<b>", "</b>"),
                       TWatchedTag::Make("ref", "H", "")};
  TCorpusText& text = AddText(Text(140000, {{10, "<a n=1>"}, {30, "<b>"}, {50, "<a>"}, {100, "<pb>"},
                                            {900, "<pb>"}, {65534, "<pb>"}, {130555, "<H Hamlet>"},
                                            {131000, "<Hx y>"}}));
  Collect(text);
  // Each <pb> starts a new page after the first page at 0.
  EXPECT_EQ(Values(text.PageTables), (std::vector<std::int32_t>{0, 100, 900, 65534}));
  ASSERT_TRUE(text.WatchedTagTables.Index);
  // The start <a n=1> carries an attribute and still counts as an <a> start at 10.
  EXPECT_EQ(Values(text.WatchedTagTables, 0), (std::vector<std::int32_t>{10, 50, 50}));
  EXPECT_EQ(Values(text.WatchedTagTables, 1), (std::vector<std::int32_t>{30, 30, 30}));
  // The H column is -1 until the cocoa tag is met at 130555. No record takes 131000, so <Hx y> is
  // not read as an H tag.
  EXPECT_EQ(Values(text.WatchedTagTables, 2), (std::vector<std::int32_t>{-1, -1, 130555}));
  const TIndexedStream& pages = *text.PageTables.Index;
  EXPECT_EQ(pages.FindLast(50) + 1, 1);
  EXPECT_EQ(pages.FindLast(100) + 1, 2);
  EXPECT_EQ(pages.FindLast(1000) + 1, 3);
  // No record has column 0 at or before 5, so the search gives -1.
  EXPECT_EQ(text.WatchedTagTables.Index->FindLastInColumn(5, 0), -1);
}

TEST_F(TagCollectorTest, CountsWordsAndFillsTheCorpusWordTable) {
  state.corpus.CountWordsWhileLoading = true;
  TCorpusText& text = AddText("The cat <tag here> saw the\r\ndog");
  // Five words are counted; "here" inside the tag is not. "The" and "the" share one entry in the
  // corpus word table.
  EXPECT_EQ(Collect(text), 5);
  ASSERT_TRUE(state.CorpusWordTable);
  EXPECT_EQ(state.CorpusWordTable->CountOf("the"), 2);
  EXPECT_EQ(state.CorpusWordTable->CountOf("dog"), 1);
  EXPECT_EQ(state.CorpusWordTable->CountOf("here"), 0);

  const std::string firstTable = text.LineTables.Name;
  std::int32_t known = 7;  // a known count is kept and adds nothing
  CollectTagInfo(state, text.CorpusFiles, {}, known);
  EXPECT_EQ(known, 7);
  EXPECT_EQ(state.CorpusWordTable->CountOf("the"), 2);
  // The table built again replaces the first one and its file.
  EXPECT_NE(text.LineTables.Name, firstTable);
  EXPECT_FALSE(std::filesystem::exists(firstTable));
}

TEST_F(TagCollectorTest, CancelRemovesHalfBuiltTables) {
  state.ConcordConfig.PageSeparator = "<pb>";
  TCorpusText& text = AddText(Text(200000, {{70000, "<pb>"}}));
  // The host cancels at the second message pump, partway through the 200000-byte text.
  host.cancelAfterProcessMessages = 2;
  std::int32_t words = 0;
  // The cancel leaves the collector as an EAbort exception.
  EXPECT_THROW(CollectTagInfo(state, text.CorpusFiles, {}, words), EAbort);
  EXPECT_TRUE(state.CancelAllTagCollection);  // plain Cancel ends the batch when Cancel All is not offered
  // Both partly built slots are left missing and hold no index.
  for (const TIndexSlot* slot : {&text.LineTables, &text.PageTables}) {
    EXPECT_TRUE(slot->IsMissing());
    EXPECT_FALSE(slot->Index);
  }
  // Later collections of the batch do nothing.
  host.cancelAfterProcessMessages = -1;
  // With the batch cancelled, this call returns without building anything.
  CollectTagInfo(state, text.CorpusFiles, {}, words);
  EXPECT_FALSE(text.LineTables.Index);
  // CollectAllTagInfo still builds the line table, so the batch's cancel flag does not hold it
  // back.
  EXPECT_TRUE(CollectAllTagInfo(state));
  EXPECT_TRUE(text.LineTables.Index);
}


TEST_F(TagCollectorTest, CancellingOneTextWhileLoadingDropsTheCorpusWordTable) {
  state.corpus.CountWordsWhileLoading = true;
  const std::vector<std::string> paths = {dir.WriteFile("a.txt", "alpha beta"),
                                          dir.WriteFile("b.txt", Text(200000, {{0, "gamma "}})),
                                          dir.WriteFile("c.txt", "delta epsilon")};
  // Loading lets messages run once per added text (calls 1-3), the
  // collection once per block: a.txt (4), then b.txt's first two blocks (5, 6).
  host.cancelAfterProcessMessages = 6;
  host.cancelTag = 1;  // Cancel, not Cancel All: only b.txt is given up
  LoadTexts(state, paths);
  ASSERT_EQ(state.corpus.Count(), 3);
  const TCorpusText& a = state.corpus.Texts[0];
  const TCorpusText& b = state.corpus.Texts[1];
  const TCorpusText& c = state.corpus.Texts[2];
  // b.txt is given up with no line table and no word count, while a.txt and c.txt are complete
  // with two words each.
  EXPECT_FALSE(b.LineTables.Index);
  EXPECT_EQ(b.WordCount, 0);
  for (const TCorpusText* done : {&a, &c}) {
    EXPECT_TRUE(done->LineTables.Index) << done->CorpusFiles;
    EXPECT_EQ(done->WordCount, 2) << done->CorpusFiles;
  }
  // A table without b.txt's words would be wrong, and c.txt does not start
  // a new one.
  EXPECT_FALSE(state.CorpusWordTable);
  EXPECT_TRUE(state.corpus.CountWordsWhileLoading);
  // The corpus total is reset to 0 along with the dropped table.
  EXPECT_EQ(state.corpus.TotalWords, 0);
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(TagCollectorTest, WordCountsAndLineTablesAgreeWithTheModelOnRandomTexts) {
  const char* const pieces[] = {"the", "dog", "\xC4rger", "cat's", "x", "<b>", "</b>", "<w NN1>", "dog_NN1",
                                "[NN1]", "<pb n=2>", "a<b>c", "#", "_", " ", "  ", "\r\n", "\n", "\t", ".",
                                "<", "> ", "<w ", "[", "]"};
  struct Setting { bool skipTags; std::uint8_t wordTag; char tagStop; char wTagStop; };
  // The settings vary tag skipping, the word-tag mode and both stop characters, including '#'
  // stops and a space as the word-tag stop.
  const Setting settings[] = {{true, 0, '>', '>'}, {false, 0, '>', '>'}, {true, 2, '>', ']'},
                              {true, 2, '#', '#'}, {true, 1, '#', ' '}, {false, 2, '>', '#'}};
  std::uint32_t seed = 12345;
  // A linear congruential generator with a fixed seed gives the same texts on every run; each
  // value is 15 bits.
  const auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
  for (const Setting& setting : settings) {
    state.FreqSettings.SkipTags = setting.skipTags;
    state.ConcordConfig.WordTag = setting.wordTag;
    state.ConcordConfig.TagStop = setting.tagStop;
    state.ConcordConfig.wTagStop = setting.wTagStop;
    // Word-tag starts are set for every setting, whatever mode WordTag selects.
    state.ConcordConfig.wTagStarts = {"<w ", "["};
    for (int round = 0; round < 4; ++round) {
      std::string text;
      // Long enough to cross block boundaries.
      while (text.size() < 150000) text += pieces[next() % std::size(pieces)];
      TCorpusText& added = AddText(text);
      // The reference cuts the text into blocks with the collector's own block size and overlap
      // and reads words and line breaks from them; the collector must match it on both.
      const std::vector<test::Block> blocks = test::Blocks(text, kCollectBlockSize, kCollectOverlap);
      EXPECT_EQ(Collect(added), test::ReadWords(blocks, state).Count)
          << "skip " << setting.skipTags << " word tags " << int(setting.wordTag) << " round " << round;
      std::vector<std::int32_t> lines = {0};
      for (std::int32_t at : test::ReadLineBreaks(blocks)) lines.push_back(at);
      EXPECT_EQ(Values(added.LineTables), lines) << "round " << round;
    }
  }
}

}  // namespace
}  // namespace korvane
