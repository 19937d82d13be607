// Dispersion of a word over the parts of a corpus, against the worked example
// of Gries (2008) and hand calculations, and the part counts the corpus word
// count gathers: the texts, or ten parts of a corpus of one text.
//
// Gries, S. Th. (2008). Dispersions and adjusted frequencies in corpora.
// International Journal of Corpus Linguistics 13(4): 403-437. Its corpus of
// five parts of 9, 10, 10, 10 and 11 words (s = 0.18, 0.2, 0.2, 0.2, 0.22)
// holds "a" 1, 2, 3, 4 and 5 times (f = 15): DP = 0.5 * (|1/15 - 0.18| +
// |2/15 - 0.2| + |3/15 - 0.2| + |4/15 - 0.2| + |5/15 - 0.22|) = 0.18.
// By hand: DPnorm = 0.18 / (1 - 0.18) = 0.219512; Juilland's D over the
// relative frequencies 1/9, 2/10, 3/10, 4/10, 5/11 (mean 0.293131,
// population deviation 0.125958, CV 0.429699): 1 - 0.429699 / sqrt(4) =
// 0.785150.
#include "frequency/dispersion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frequency/word_count.h"
#include "loaded_corpus.h"

namespace korvane {
namespace {

TEST(DispersionTest, MeasuresMatchTheWorkedExamples) {
  const struct {
    const char* name;
    std::vector<std::uint32_t> counts;
    std::vector<std::uint64_t> sizes;
    int range;
    double rangePercent;
    std::optional<double> d, dp, dpNorm;
  } cases[] = {
      {"Gries 2008, a", {1, 2, 3, 4, 5}, {9, 10, 10, 10, 11}, 5, 100, 0.785150, 0.18, 0.219512},
      // In one of three equal texts: D 0 (CV = sqrt 2 = sqrt(n - 1)), DP =
      // 0.5 * (1/3 + 1/3 + 2/3) = 0.666667, DPnorm = 0.666667 / (2/3) = 1.
      {"in one text", {0, 0, 5}, {100, 100, 100}, 1, 100.0 / 3, 0.0, 0.666667, 1.0},
      // Evenly in every text: D 1, DP 0.
      {"in every text", {2, 2, 2}, {100, 100, 100}, 3, 100, 1.0, 0.0, 0.0},
      // Two parts of 10 and 30 words; the word 3 times in each: relative 0.3
      // and 0.1, mean 0.2, deviation 0.1, D = 1 - 0.5 / 1 = 0.5; DP = 0.5 *
      // (|0.5 - 0.25| + |0.5 - 0.75|) = 0.25, DPnorm = 0.25 / 0.75 = 0.333333.
      {"unequal parts", {3, 3}, {10, 30}, 2, 100, 0.5, 0.25, 0.333333},
      // A single part: no D (n - 1 = 0) and no DPnorm (min s = 1).
      {"one part", {5}, {100}, 1, 100, std::nullopt, 0.0, std::nullopt},
      // An empty part is no part at all.
      {"empty part left out", {2, 0, 2}, {100, 0, 100}, 2, 100, 1.0, 0.0, 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TDispersion d = DispersionOf(c.counts, c.sizes);
    ASSERT_TRUE(d.Defined);
    EXPECT_EQ(d.Range, c.range);
    EXPECT_NEAR(d.RangePercent, c.rangePercent, 1e-9);
    ASSERT_EQ(d.JuillandD.has_value(), c.d.has_value());
    if (c.d) {
      EXPECT_NEAR(*d.JuillandD, *c.d, 1e-6);
    }
    EXPECT_NEAR(d.DP, *c.dp, 1e-6);
    ASSERT_EQ(d.DPnorm.has_value(), c.dpNorm.has_value());
    if (c.dpNorm) {
      EXPECT_NEAR(*d.DPnorm, *c.dpNorm, 1e-6);
    }
  }
  EXPECT_FALSE(DispersionOf(std::vector<std::uint32_t>{0, 0}, std::vector<std::uint64_t>{5, 5}).Defined);
}

using Corpus = test::LoadedCorpus;

TEST(DispersionTest, TheTextsAreThePartsAndWordsFoldAsTheTableDoes) {
  Corpus c({"The cat. <p>the DOG</p>", "a cat, a cat", "dog"});
  c.state.FreqSettings.SkipTags = true;
  const std::unique_ptr<TPartCounts> parts = CountCorpusParts(c.state);
  ASSERT_TRUE(parts);
  ASSERT_NE(c.state.CorpusWordTable, nullptr) << "the count is the corpus word table too";
  EXPECT_EQ(c.state.CorpusWordTable->CountOf("cat"), 3);
  EXPECT_EQ(parts->PartSizes(), (std::vector<std::uint64_t>{4, 4, 1}));
  const struct {
    const char* word;
    std::vector<std::uint32_t> counts;
  } words[] = {{"the", {2, 0, 0}}, {"cat", {1, 2, 0}}, {"dog", {1, 0, 1}}, {"a", {0, 2, 0}}};
  for (const auto& w : words) {
    const std::vector<std::uint32_t>* counts = parts->CountsOf(w.word);
    ASSERT_NE(counts, nullptr) << w.word;
    EXPECT_EQ(*counts, w.counts) << w.word;
  }
  EXPECT_EQ(parts->CountsOf("The"), nullptr) << "folded as the table folds";
  EXPECT_EQ(parts->DispersionOfWord("cat").Range, 2);
}

TEST(DispersionTest, ACorpusOfOneTextHasTenPartsOfEqualWordCounts) {
  // 25 words: parts of 3 words (the last holds one), "w" in the first 5.
  std::string text;
  for (int i = 0; i < 25; ++i) text += (i < 5 ? "w " : "x ");
  Corpus c({text});
  const std::unique_ptr<TPartCounts> parts = CountCorpusParts(c.state);
  ASSERT_TRUE(parts);
  EXPECT_EQ(parts->PartSizes(), (std::vector<std::uint64_t>{3, 3, 3, 3, 3, 3, 3, 3, 1}));
  EXPECT_EQ(*parts->CountsOf("w"), (std::vector<std::uint32_t>{3, 2, 0, 0, 0, 0, 0, 0, 0}));
  const TDispersion w = parts->DispersionOfWord("w");
  EXPECT_EQ(w.Range, 2);

  // 30 words make ten parts of three, none left over.
  std::string thirty;
  for (int i = 0; i < 30; ++i) thirty += "z ";
  Corpus exact({thirty});
  const std::unique_ptr<TPartCounts> ten = CountCorpusParts(exact.state);
  ASSERT_TRUE(ten);
  EXPECT_EQ(ten->PartCount(), 10u);
  EXPECT_NEAR(*ten->DispersionOfWord("z").JuillandD, 1.0, 1e-12);
}

}  // namespace
}  // namespace korvane
