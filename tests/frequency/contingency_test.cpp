// Association and keyness measures against published worked examples and
// values worked out by hand.
//
// Published:
// - Manning, C. D. and H. Schuetze (1999), Foundations of Statistical
//   Natural Language Processing, section 5.3.1: "new companies" in 14,307,668
//   words of newswire, C(new) = 15,828, C(companies) = 4,675, C(new
//   companies) = 8, has t = 0.999932.
// - The same book, section 5.4: "Ayatollah Ruhollah", C(Ayatollah) = 42,
//   C(Ruhollah) = 20, both together 20 times, has I = 18.38 bits.
// - Rychly (2008): logDice reaches its maximum 14 when the two words occur
//   only together (O11 = R1 = C1).
// - Hardie (2014): a zero frequency counts as 0.5 in Log Ratio.
//
// By hand, the corpus "the cat sat on the mat and the cat ran" (N = 10),
// searching "cat" (2 hits) and looking at 1L, where "the" stands twice and
// occurs 3 times in all: O11 = 2, O12 = 0, O21 = 1, O22 = 7; R1 = 2, C1 = 3;
// E11 = 2 * 3 / 10 = 0.6, E12 = 1.4, E21 = 2.4, E22 = 5.6.
//   MI      = log2(2 / 0.6)                      = 1.736966
//   MI3     = log2(8 / 0.6)                      = 3.736966
//   T       = (2 - 0.6) / sqrt(2)                = 0.989949
//   Z       = (2 - 0.6) / sqrt(0.6)              = 1.807392
//   LL      = 2 (2 ln(2/0.6) + 1 ln(1/2.4) + 7 ln(7/5.6)) = 6.188964
//   Dice    = 2 * 2 / (2 + 3)                    = 0.8
//   logDice = 14 + log2(0.8)                     = 13.678072
//   DeltaP w|n = 2/2 - 1/8                       = 0.875
//   DeltaP n|w = 2/3 - 0/7                       = 0.666667
//   Log Ratio  = log2((2/2) / (1/8))             = 3
//   %DIFF      = (1 - 0.125) * 100 / 0.125       = 700
//   BIC = the two word cells' LL, 2 (2 ln(2/0.6) + 1 ln(1/2.4)) = 3.064954,
//         less ln 10 = 2.302585                  = 0.762369
// Keyness of a word found 10 times in 1,000 words and never in a reference
// of 1,000 (the corpus comparison's own example, LL = 13.8629):
//   Log Ratio = log2((10/1000) / (0.5/1000))    = 4.321928
//   BIC       = 13.862944 - ln 2000 (7.600902)  = 6.262042
//   %DIFF     = (0.01 - 1e-18) * 100 / 1e-18   ~ 1e18
#include "frequency/contingency.h"

#include <gtest/gtest.h>

#include <cmath>

#include "base/errors.h"

namespace korvane {
namespace {

struct Expected {
  TMeasure measure;
  double value;
  double tolerance;
};

TEST(ContingencyTest, MeasuresMatchPublishedAndHandWorkedValues) {
  const struct {
    const char* name;
    TContingency table;
    std::vector<Expected> values;
  } cases[] = {
      {"new companies", CollocationTable(8, 15828, 4675, 14307668), {{TMeasure::kTScore, 0.999932, 1e-6}}},
      {"Ayatollah Ruhollah", CollocationTable(20, 42, 20, 14307668), {{TMeasure::kMI, 18.38, 0.005}}},
      {"words found only together", CollocationTable(5, 5, 5, 100), {{TMeasure::kLogDice, 14, 1e-12}}},
      {"the at 1L of cat",
       CollocationTable(2, 2, 3, 10),
       {{TMeasure::kMI, 1.736966, 1e-6},
        {TMeasure::kMI3, 3.736966, 1e-6},
        {TMeasure::kTScore, 0.989949, 1e-6},
        {TMeasure::kZScore, 1.807392, 1e-6},
        {TMeasure::kLogLikelihood, 6.188964, 1e-6},
        {TMeasure::kDice, 0.8, 1e-12},
        {TMeasure::kLogDice, 13.678072, 1e-6},
        {TMeasure::kDeltaPWordGivenNode, 0.875, 1e-12},
        {TMeasure::kDeltaPNodeGivenWord, 0.666667, 1e-6},
        {TMeasure::kLogRatio, 3, 1e-12},
        {TMeasure::kPercentDiff, 700, 1e-9},
        {TMeasure::kBIC, 0.762369, 1e-6}}},
      {"a word absent from the reference",
       KeynessTable(10, 1000, 0, 1000),
       {{TMeasure::kLogRatio, 4.321928, 1e-6},
        {TMeasure::kBIC, 6.262042, 1e-6},
        {TMeasure::kPercentDiff, 1e18, 1e12},
        {TMeasure::kDeltaPWordGivenNode, 0.01, 1e-12}}},
      {"a word absent from the study corpus",
       KeynessTable(0, 1000, 10, 1000),
       {{TMeasure::kLogRatio, -4.321928, 1e-6}, {TMeasure::kPercentDiff, -100, 1e-9}}},
      {"the same share in both", KeynessTable(5, 1000, 10, 2000),
       {{TMeasure::kLogRatio, 0, 1e-12}, {TMeasure::kPercentDiff, 0, 1e-9}, {TMeasure::kLogLikelihood, 0, 1e-9}}},
  };
  for (const auto& c : cases)
    for (const Expected& e : c.values) {
      const std::optional<double> value = MeasureValue(e.measure, c.table);
      ASSERT_TRUE(value.has_value()) << c.name << ": " << MeasureInfo(e.measure).Heading;
      EXPECT_NEAR(*value, e.value, e.tolerance) << c.name << ": " << MeasureInfo(e.measure).Heading;
    }
}

TEST(ContingencyTest, MeasuresWithoutAValueAtZeroOrImpossibleCells) {
  // Never near the node: no MI, MI3, t-score or logDice (the logarithm or
  // root of 0), but a log-likelihood and a z-score.
  const TContingency never = CollocationTable(0, 20, 5, 1000);
  for (TMeasure m : {TMeasure::kMI, TMeasure::kMI3, TMeasure::kTScore, TMeasure::kLogDice})
    EXPECT_FALSE(MeasureValue(m, never)) << MeasureInfo(m).Heading;
  EXPECT_TRUE(MeasureValue(TMeasure::kLogLikelihood, never));
  EXPECT_LT(*MeasureValue(TMeasure::kZScore, never), 0);
  EXPECT_EQ(MeasureCell(TMeasure::kMI, never), "");

  // A word in neither row gives no ratio; a collocate counted more often than
  // it occurs (a corpus table of another case folding) gives nothing at all.
  EXPECT_FALSE(MeasureValue(TMeasure::kLogRatio, KeynessTable(0, 100, 0, 100)));
  EXPECT_FALSE(MeasureValue(TMeasure::kPercentDiff, KeynessTable(0, 100, 0, 100)));
  const TContingency impossible = CollocationTable(4, 10, 2, 100);
  EXPECT_FALSE(impossible.Valid());
  for (const TMeasureInfo& info : AllMeasures())
    EXPECT_FALSE(MeasureValue(info.Measure, impossible)) << info.Heading;
  EXPECT_FALSE(MeasureValue(TMeasure::kLogLikelihood, TContingency{}));
}

TEST(ContingencyTest, EveryMeasureExplainsItself) {
  const TContingency the = CollocationTable(2, 2, 3, 10);
  EXPECT_EQ(MeasureWorking(TMeasure::kMI, the), "MI = log2(O11 / E11) = log2(2 / 0.6) = 1.737");
  EXPECT_EQ(MeasureWorking(TMeasure::kLogDice, the),
            "logDice = 14 + log2(2 * O11 / (R1 + C1)) = 14 + log2(2 * 2 / (2 + 3)) = 13.678");
  EXPECT_EQ(MeasureWorking(TMeasure::kMI, CollocationTable(0, 2, 3, 10)),
            "MI = log2(O11 / E11) = log2(0 / 0.6) = not defined");
  EXPECT_EQ(ContingencyText(the, "near the node", "elsewhere"),
            "Observed (the word | other words):\n"
            "near the node: 2 | 0 | total 2\n"
            "elsewhere: 1 | 7 | total 8\n"
            "total: 3 | 7 | total 10\n"
            "Expected under independence:\n"
            "near the node: 0.6 | 1.4 | total 2\n"
            "elsewhere: 2.4 | 5.6 | total 8\n");
  for (const TMeasureInfo& info : AllMeasures()) {
    EXPECT_EQ(&MeasureInfo(info.Measure), &info);
    EXPECT_NE(std::string(info.Meaning), "") << info.Heading;
    EXPECT_NE(std::string(info.Source), "") << info.Heading;
    EXPECT_EQ(MeasureWorking(info.Measure, the).rfind(std::string(info.Heading) + " = " + info.Formula, 0), 0u);
  }
}

TEST(ContingencyTest, MeasureListsByName) {
  using M = TMeasure;
  const struct {
    const char* list;
    std::vector<M> measures;
  } cases[] = {
      {"mi,t,ll,logdice,deltap",
       {M::kMI, M::kTScore, M::kLogLikelihood, M::kLogDice, M::kDeltaPWordGivenNode, M::kDeltaPNodeGivenWord}},
      {"MI3, z , Dice,logratio", {M::kMI3, M::kZScore, M::kDice, M::kLogRatio}},
      {"T-score,pctdiff,bic", {M::kTScore, M::kPercentDiff, M::kBIC}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseMeasureList(c.list), c.measures) << c.list;
  try {
    ParseMeasureList("mi,chi2");
    ADD_FAILURE() << "chi2 is not a measure";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Unknown measure: chi2");
  }
}

}  // namespace
}  // namespace korvane
