// The batch search: splitting pattern lists, the batch options of the
// configuration file, and runs to a file, unsorted (written hit by hit) and
// sorted (written at the end), replacing or appending.
#include "app/batch_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/ini_file.h"
#include "app/program_state.h"
#include "base/scripted_host.h"
#include "app/corpus_loader.h"
#include "search/search.h"
#include "results/tag_query.h"
#include "temp_dir.h"

namespace korvane {
namespace {

// Offsets index the trimmed lines joined by two-character line breaks. "cat, dog" puts cat at 0
// and dog at 5; "bird" starts at 8+2=10; the empty line at 16; ",fish,, eel ," at 18, so fish is
// at 19 and eel at 18+8=26.
TEST(SplitBatchPatterns, SplitsTextLinesAtCommasAndKeepsOffsets) {
  std::vector<std::string> lines = {"cat, dog", "  bird  ", "", ",fish,, eel ,"};
  const TBatchPatterns split = SplitBatchPatterns(lines, smText);
  EXPECT_EQ(split.Patterns, (std::vector<std::string>{"cat", "dog", "bird", "fish", "eel"}));
  EXPECT_EQ(split.Offsets, (std::vector<std::int32_t>{0, 5, 10, 19, 26}));
  // Lines are trimmed in place at their ends only; inner commas and spaces stay, and empty pieces
  // give no pattern.
  EXPECT_EQ(lines, (std::vector<std::string>{"cat, dog", "bird", "", ",fish,, eel ,"}));

  std::vector<std::string> tagLines = {"_NN,_VB"};
  EXPECT_EQ(SplitBatchPatterns(tagLines, smTag).Patterns, (std::vector<std::string>{"_NN", "_VB"}));
}

// In regular-expression mode commas do not split. "a{1,2}b" is 7 long, so the empty line starts at
// 9 and the trimmed "c+" at 11.
TEST(SplitBatchPatterns, RegularExpressionsAreWholeLines) {
  std::vector<std::string> lines = {"a{1,2}b", "", " c+ "};
  const TBatchPatterns split = SplitBatchPatterns(lines, smRegex);
  EXPECT_EQ(split.Patterns, (std::vector<std::string>{"a{1,2}b", "c+"}));
  EXPECT_EQ(split.Offsets, (std::vector<std::int32_t>{0, 11}));
}

// Older numeric sort codes are shifted to the current ones. Numbers out of range, negative or
// unreadable all become 10, and names map to their codes.
TEST(BatchOptions, ConvertsOlderSortNumbers) {
  struct Case {
    const char* stored;
    std::uint8_t code;
  };
  const Case cases[] = {
      {"0", 0},    {"1", 2},     {"6", 7},      {"7", 9},          {"10", 12},
      {"11", 10},  {"-1", 10},   {"1R", pc1R},  {"Defined", pcDefined}, {"abc", 10},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadBatchSortKey(c.stored), c.code) << c.stored;
}

// On reading, context type 5 becomes 0; suppressing all three parts keeps the words; "3" becomes
// key 4 by the older-number conversion; custom text is dropped unless the key is AdvCollocation.
TEST(BatchOptions, ReadsCorrectionsAndRoundTrips) {
  IniFile ini("unused.ini");
  ini.WriteInteger("BatchSearchConfiguration", "BatchContextType", 5);
  ini.WriteBool("BatchSearchConfiguration", "SuppressTags", true);
  ini.WriteBool("BatchSearchConfiguration", "SuppressPartOfSpeech", true);
  ini.WriteBool("BatchSearchConfiguration", "SuppressWords", true);
  ini.WriteString("BatchSearchConfiguration", "First sort", "3");
  ini.WriteString("BatchSearchConfiguration", "AdvCollocationText", "1r, 0");
  ConcordConfig config;
  ReadBatchOptions(ini, config);
  EXPECT_EQ(config.BatchContextType, 0);
  EXPECT_TRUE(config.BatchSuppressTags && config.BatchSuppressWordTags);
  EXPECT_FALSE(config.BatchSuppressWords) << "words cannot be left out with the other two";
  EXPECT_EQ(config.BatchSortOptions.FirstKey, 4);
  EXPECT_EQ(config.BatchSortOptions.CustomText, "") << "the text counts only with AdvCollocation";

  config.BatchContextType = 2;
  config.BatchContextSizes[2] = 7;
  config.BatchSortOptions.SecondKey = pcTrackedTag;
  config.BatchSortOptions.SecondReverse = true;
  config.BatchSortOptions.CustomText = "1r, 0";
  config.BatchSortOptions.TagName = "speaker";
  IniFile saved("unused.ini");
  WriteBatchOptions(saved, config);
  // The second sort key is stored by its name, not its number.
  EXPECT_EQ(saved.ReadString("BatchSearchConfiguration", "Second sort", ""), "Tracked tag");
  ConcordConfig read;
  ReadBatchOptions(saved, read);
  EXPECT_EQ(read.BatchContextType, 2);
  EXPECT_EQ(read.BatchContextSizes[2], 7);
  EXPECT_EQ(read.BatchSortOptions.FirstKey, 4);
  EXPECT_EQ(read.BatchSortOptions.SecondKey, pcTrackedTag);
  EXPECT_TRUE(read.BatchSortOptions.SecondReverse);
  EXPECT_EQ(read.BatchSortOptions.CustomText, "1r, 0");
  EXPECT_EQ(read.BatchSortOptions.TagName, "speaker");
}

// The text has two hits each for "cat" and "dog" and one for "bird".
class BatchRunTest : public ::testing::Test {
 protected:
  ScriptedHost host;
  ProgramState state{host};
  test::TempDir dir;
  TNoTagInfo noTags;
  std::string outPath = (dir.path() / "out.txt").string();

  BatchRunTest() {
    LoadTexts(state, {dir.WriteFile("t.txt", "the dog saw a cat. a bird saw the dog and a cat.")});
  }

  std::vector<std::string> names;

  // Keeps the split patterns in names, which Start needs as the batch's pattern names.
  std::unique_ptr<TSearch> Prepared(std::vector<std::string> lines) {
    const TBatchPatterns split = SplitBatchPatterns(lines, smText);
    names = split.Patterns;
    TSearchRec request;
    request.Patterns = request.PatternNames = split.Patterns;
    auto search = std::make_unique<TSearch>(state);
    std::string message;
    EXPECT_EQ(search->Prepare(request, message), esNone) << message;
    return search;
  }

  // Runs the batch, noting the file's size after each hit is handed over
  // (0 while there is none).
  std::vector<std::uintmax_t> Run(const TBatchOutput& output, std::vector<std::string> lines) {
    auto search = Prepared(std::move(lines));
    TBatchSearch batch(state, noTags, output);
    std::vector<std::uintmax_t> sizes;
    // The batch needs Start before any hit, then AddHit for each hit, then Finish.
    batch.Start(names);
    // The largest limit lets the search deliver every hit.
    search->Execute(std::numeric_limits<std::int32_t>::max(),
                    [&](TConcordItem& item) {
                      batch.AddHit(item);
                      sizes.push_back(std::filesystem::exists(outPath) ? std::filesystem::file_size(outPath) : 0);
                    });
    batch.Finish();
    return sizes;
  }

  std::string Output() const { return dir.ReadFile("out.txt"); }

  // The hit texts marked in a text output, in file order.
  std::vector<std::string> MarkedHits() const {
    std::vector<std::string> hits;
    const std::string text = Output();
    // Each hit is taken as the text between a "[[" and the next "]]".
    for (std::size_t at = text.find("[["); at != std::string::npos; at = text.find("[[", at + 2))
      hits.push_back(text.substr(at + 2, text.find("]]", at) - at - 2));
    return hits;
  }
};

// Unsorted hits are written as they are found, into the file that takes
// the chosen name only when the batch is done.
TEST_F(BatchRunTest, UnsortedRunWritesEveryPatternsHitsInTheOrderFound) {
  TBatchOutput output;
  output.Path = outPath;
  const auto sizes = Run(output, {"cat, dog", "bird"});
  // Five hits, and out.txt is absent at every hand-over.
  EXPECT_EQ(sizes, std::vector<std::uintmax_t>(5, 0));
  // Hits come grouped by pattern in list order, and within a pattern in text order.
  EXPECT_EQ(MarkedHits(), (std::vector<std::string>{"cat", "cat", "dog", "dog", "bird"}));
  EXPECT_EQ(host.statusTexts.back(), " Batch search matches: 5");
}

TEST_F(BatchRunTest, SortedRunWritesOnlyAtTheEndInSortedOrder) {
  // Sorting by search term, then by original order, puts bird first although the list begins with
  // dog.
  state.ConcordConfig.BatchSortOptions.FirstKey = pcSearchTerm;
  state.ConcordConfig.BatchSortOptions.SecondKey = pcOriginalOrder;
  TBatchOutput output;
  output.Path = outPath;
  const auto sizes = Run(output, {"dog, cat", "bird"});
  EXPECT_EQ(sizes, std::vector<std::uintmax_t>(5, 0));
  EXPECT_EQ(MarkedHits(), (std::vector<std::string>{"bird", "cat", "cat", "dog", "dog"}));
  EXPECT_NE(std::find(host.statusTexts.begin(), host.statusTexts.end(),
                      " Sorting batch matches... (Press Escape to stop)"),
            host.statusTexts.end());
  EXPECT_EQ(host.statusTexts.back(), " Saving batch matches...");
}

// Run itself, not the fixture helper. MaximumHits of 1 is ignored, but FrequencyOfHits 2 cuts the
// four hits of cat and dog to two.
TEST_F(BatchRunTest, IgnoresTheHitLimitButKeepsTheFrequencyOfHits) {
  state.ConcordConfig.MaximumHits = 1;
  state.ConcordConfig.FrequencyOfHits = 2;
  TBatchOutput output;
  output.Path = outPath;
  auto search = Prepared({"cat, dog"});
  TBatchSearch batch(state, noTags, output);
  batch.Run(*search, names);
  EXPECT_EQ(batch.MatchCount(), 2);
  EXPECT_EQ(MarkedHits().size(), 2u);
}

TEST_F(BatchRunTest, AppendsOrReplacesAndWritesHtmlHeadAndTail) {
  dir.WriteFile("out.txt", "earlier results\r\n");
  TBatchOutput output;
  output.Path = outPath;
  output.Append = true;
  output.Options.Html = true;
  Run(output, {"bird, dog"});
  std::string text = Output();
  // An rfind at position 0 tests that the file still begins with the earlier results.
  EXPECT_EQ(text.rfind("earlier results\r\n", 0), 0u);
  EXPECT_NE(text.find("Search Result for 'bird, dog'"), std::string::npos);
  // The file ends with the HTML tail, written at Finish.
  EXPECT_EQ(text.substr(text.size() - std::string(kHtmlTail).size()), kHtmlTail);

  // The second run replaces the file, earlier results and HTML included.
  output.Append = false;
  output.Options.Html = false;
  Run(output, {"bird"});
  EXPECT_EQ(Output().find("earlier results"), std::string::npos);
  EXPECT_EQ(MarkedHits(), std::vector<std::string>{"bird"});
}

// A batch that fails part-way (here its add-hit routine, as a failed write
// would) leaves the previous file as it was, appending or not, and no
// partial file beside it.
TEST_F(BatchRunTest, AFailingBatchKeepsThePreviousFile) {
  for (bool append : {false, true}) {
    SCOPED_TRACE(append ? "append" : "replace");
    dir.WriteFile("out.txt", "earlier results\r\n");
    TBatchOutput output;
    output.Path = outPath;
    output.Append = append;
    auto search = Prepared({"cat, dog"});
    {
      TBatchSearch batch(state, noTags, output);
      batch.Start(names);
      int handed = 0;
      EXPECT_THROW(search->Execute(std::numeric_limits<std::int32_t>::max(),
                                   [&](TConcordItem& item) {
                                     // Two hits are added before the third hand-over throws.
                                     if (++handed == 3) throw Exception("disk full");
                                     batch.AddHit(item);
                                   }),
                   Exception);
    }
    EXPECT_EQ(Output(), "earlier results\r\n");
    // Only two entries remain, so no partial output is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2) << "t.txt and out.txt";
  }
}

// The output file is opened in the constructor, so a missing folder throws there, before any
// search.
TEST_F(BatchRunTest, AFileThatCannotBeOpenedIsRefused) {
  TBatchOutput output;
  output.Path = (dir.path() / "missing" / "out.txt").string();
  try {
    TBatchSearch batch(state, noTags, output);
    FAIL() << "opened";
  } catch (const Exception& e) {
    EXPECT_EQ(std::string(e.what()), "Unable to open file: " + output.Path + ".");
  }
}

}  // namespace
}  // namespace korvane
