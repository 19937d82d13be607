// N-grams of a corpus and clusters around the hits of a concordance: counts
// and ranges worked out by hand on small texts, with tags and part-of-speech
// tags skipped, case folded, stop words, text edges and sentence
// punctuation.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "frequency/clusters.h"
#include "frequency/ngrams.h"
#include "frequency/sequence_table.h"
#include "results/concord_items.h"
#include "search/search.h"
#include "loaded_corpus.h"

namespace korvane {
namespace {

using Corpus = test::LoadedCorpus;

// "words" -> "frequency/range" of every row.
std::map<std::string, std::string> Table(const std::vector<TSequenceRow>& rows) {
  std::map<std::string, std::string> table;
  for (const TSequenceRow& r : rows) table[r.Words] = std::to_string(r.Frequency) + "/" + std::to_string(r.Range);
  return table;
}

TEST(SequenceTableTest, CountsSequencesAndTheTextsTheyOccurIn) {
  TSequenceTable table;
  const std::uint32_t a[] = {1, 2}, b[] = {2, 1}, c[] = {1, 2, 3};
  table.Add(a, 0);
  table.Add(a, 0);
  table.Add(b, 0);
  table.Add(a, 3);
  table.Add(c, 3);
  for (std::uint32_t i = 0; i < 5000; ++i) {  // growing keeps every entry
    const std::uint32_t d[] = {i, i};
    table.Add(d, 4);
  }
  std::map<std::vector<std::uint32_t>, std::pair<int, int>> seen;
  table.ForEach([&](std::span<const std::uint32_t> w, std::int32_t f, std::int32_t r) {
    seen[{w.begin(), w.end()}] = {f, r};
  });
  EXPECT_EQ(seen.size(), 5003u);
  EXPECT_EQ(seen[(std::vector<std::uint32_t>{1, 2})], std::make_pair(3, 2));
  EXPECT_EQ(seen[(std::vector<std::uint32_t>{2, 1})], std::make_pair(1, 1));
  EXPECT_EQ(seen[(std::vector<std::uint32_t>{1, 2, 3})], std::make_pair(1, 1));
  EXPECT_EQ(seen[(std::vector<std::uint32_t>{4999, 4999})], std::make_pair(1, 1));
}

TEST(NgramsTest, CountsWithinEachTextSkippingTags) {
  Corpus c({"The cat sat. The cat <b>ran</b>.", "the CAT sat"});
  c.state.FreqSettings.SkipTags = true;
  TNgramOptions options;  // 2 to 3 words
  const std::vector<TSequenceRow> rows = CountNgrams(c.state, options);
  // "ran" ends the first text: no "ran the"; the full stop does not part
  // "sat" from "the" (the word list's words run across punctuation).
  const std::map<std::string, std::string> expected = {
      {"the cat", "3/2"}, {"cat sat", "2/2"},     {"the cat sat", "2/2"}, {"sat the", "1/1"},
      {"cat sat the", "1/1"}, {"sat the cat", "1/1"}, {"cat ran", "1/1"},     {"the cat ran", "1/1"},
  };
  EXPECT_EQ(Table(rows), expected);
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.front().Words, "the cat") << "most frequent first";

  options.MinSize = options.MaxSize = 2;
  options.Limits.MinFrequency = 2;
  EXPECT_EQ(Table(CountNgrams(c.state, options)), (std::map<std::string, std::string>{{"the cat", "3/2"}, {"cat sat", "2/2"}}));
  options.Limits = {1, 2};  // in both texts
  EXPECT_EQ(Table(CountNgrams(c.state, options)), (std::map<std::string, std::string>{{"the cat", "3/2"}, {"cat sat", "2/2"}}));

  c.state.FreqSettings.IgnoreCase = false;
  options.Limits = {};
  const std::map<std::string, std::string> cased = Table(CountNgrams(c.state, options));
  EXPECT_EQ(cased.at("The cat"), "2/1");
  EXPECT_EQ(cased.at("the CAT"), "1/1");
}

TEST(NgramsTest, PartOfSpeechTagsAndStopWords) {
  Corpus c({"the_AT0 big_AJ0 dog_NN1 saw_VVD the_AT0 big_AJ0 cat_NN1 "});
  c.state.FreqSettings.SkipTags = true;
  c.state.ConcordConfig.WordTag = 1;
  c.state.ConcordConfig.wTagDelimiter = '_';
  c.state.ConcordConfig.wTagStop = ' ';
  TNgramOptions options;
  options.MaxSize = 2;
  const std::map<std::string, std::string> plain = Table(CountNgrams(c.state, options));
  EXPECT_EQ(plain.at("the big"), "2/1");
  EXPECT_EQ(plain.count("the_AT0 big_AJ0"), 0u);

  c.state.StopList.SetWords({"the"});
  c.state.StopList.SetActive(true);
  options.StopList = true;
  // No sequence runs across "the".
  EXPECT_EQ(Table(CountNgrams(c.state, options)),
            (std::map<std::string, std::string>{{"big dog", "1/1"}, {"dog saw", "1/1"}, {"big cat", "1/1"}}));
}

// The clusters of the hits of pattern in c's texts.
std::map<std::string, std::string> Clusters(Corpus& c, const std::string& pattern, const TClusterOptions& options) {
  TConcordItems items(c.state);
  TSearchRec request;
  request.Mode = smText;
  request.Patterns = request.PatternNames = {pattern};
  TSearch search(c.state);
  std::string message;
  EXPECT_EQ(search.Prepare(request, message), esNone) << message;
  search.Execute(INT32_MAX, [&items](TConcordItem& item) { items.Add(item); });
  return Table(CountClusters(items, c.state, options));
}

TEST(ClustersTest, SidesSizesTextEdgesAndPunctuation) {
  // "cat" opens the first text and stands after a full stop in the second.
  Corpus c({"cat and dog. a cat sat", "the dog ran. cat sat down"});
  TClusterOptions options;
  options.MaxSize = 3;
  options.Side = TClusterSide::csRight;
  EXPECT_EQ(Clusters(c, "cat", options),
            (std::map<std::string, std::string>{{"cat and", "1/1"}, {"cat and dog", "1/1"}, {"cat sat", "2/2"},
                                                {"cat sat down", "1/1"}}));
  // Left: the first hit has no word before it; the second's "a cat" and the
  // third's run back across the full stop to "ran".
  options.Side = TClusterSide::csLeft;
  EXPECT_EQ(Clusters(c, "cat", options),
            (std::map<std::string, std::string>{{"a cat", "1/1"}, {"dog a cat", "1/1"}, {"ran cat", "1/1"},
                                                {"dog ran cat", "1/1"}}));
  options.Side = TClusterSide::csBoth;
  options.MinSize = options.MaxSize = 3;
  options.Limits.MinFrequency = 1;
  const std::map<std::string, std::string> both = Clusters(c, "cat", options);
  EXPECT_EQ(both.at("a cat sat"), "1/1");
  EXPECT_EQ(both.at("ran cat sat"), "1/1");
  EXPECT_EQ(both.count("the dog ran"), 0u) << "every cluster holds the hit";
  options.MinSize = 2;
  options.Limits = {2, 2};
  EXPECT_EQ(Clusters(c, "cat", options), (std::map<std::string, std::string>{{"cat sat", "2/2"}}));
}

}  // namespace
}  // namespace korvane
