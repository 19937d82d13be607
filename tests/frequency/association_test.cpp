// Association measures of collocates, against values worked out by hand.
//
// The small corpus "the cat sat on the mat and the cat ran" has N = 10
// running words; searching "cat" gives Fn = 2 hits. At 1L both hits have
// "the" (O = 2), whose corpus frequency is Fc = 3:
//   E  = 2 * 3 * 1 / 10 = 0.6
//   MI = log2(2 / 0.6) = log2(3.3333) = 1.736966
//   T  = (2 - 0.6) / sqrt(2) = 1.4 / 1.414214 = 0.989949
//   the table: in a window and "the" 2, in a window other words 0,
//   elsewhere "the" 1, elsewhere other words 7; expected 0.6, 1.4, 2.4, 5.6;
//   LL = 2 * (2 ln(2/0.6) + 1 ln(1/2.4) + 7 ln(7/5.6))
//      = 2 * (2.407946 - 0.875469 + 1.562005) = 6.188964
// At 1R "sat" stands once (O = 1, Fc = 1):
//   E = 0.2, MI = log2(5) = 2.321928, T = 0.8 / 1 = 0.8,
//   LL = 2 * (1 ln 5 + 1 ln(1/1.8) + 0 + 8 ln(8/7.2)) = 3.729071
// Counted over both positions 1L..1R (S = 2), "sat" has E = 0.4:
//   MI = log2(2.5) = 1.321928, T = 0.6,
//   LL = 2 * (ln 2.5 + 3 ln(3/3.6) + 6 ln(6/5.4)) = 2.002978
#include "frequency/association.h"

#include <gtest/gtest.h>

#include "app/program_state.h"
#include "base/scripted_host.h"
#include "language/hash_strings.h"

namespace korvane {
namespace {

TEST(AssociationTest, MeasuresOfASmallCorpusMatchTheHandWorkedValues) {
  ScriptedHost host;
  ProgramState state(host);
  THashStrings corpus(16, state.Language);
  for (const char* word : {"the", "cat", "sat", "on", "the", "mat", "and", "the", "cat", "ran"})
    corpus.AddWord(word, true);
  const struct {
    const char* word;
    int observed;
    int positions;
    double mi, t, ll;
  } cases[] = {
      {"the", 2, 1, 1.736966, 0.989949, 6.188963},
      {"sat", 1, 1, 2.321928, 0.800000, 3.729071},
      {"sat", 1, 2, 1.321928, 0.600000, 2.002978},
      {"The", 2, 1, 1.736966, 0.989949, 6.188963},  // the corpus table folds case
  };
  for (const auto& c : cases) {
    const TAssociation a = CollocateAssociation(c.word, c.observed, 2, c.positions, corpus, 10);
    ASSERT_TRUE(a.Defined) << c.word;
    EXPECT_NEAR(a.MutualInformation, c.mi, 1e-6) << c.word << " S=" << c.positions;
    EXPECT_NEAR(a.TScore, c.t, 1e-6) << c.word << " S=" << c.positions;
    EXPECT_NEAR(a.LogLikelihood, c.ll, 1e-6) << c.word << " S=" << c.positions;
  }
}

TEST(AssociationTest, NoMeasureWithoutCounts) {
  const struct {
    const char* why;
    TAssociationCounts counts;
  } cases[] = {
      {"never observed", {0, 2, 3, 10, 1}},
      {"not in the corpus table", {2, 2, 0, 10, 1}},
      {"no running words", {2, 2, 3, 0, 1}},
      {"no hits", {2, 0, 3, 10, 1}},
  };
  for (const auto& c : cases) {
    const TAssociation a = AssociationMeasures(c.counts);
    EXPECT_FALSE(a.Defined) << c.why;
    EXPECT_EQ(a.MutualInformation, 0) << c.why;
  }
  // A collocate twice as frequent near the term as elsewhere has MI 1 and a
  // positive t-score; one rarer than expected has a negative MI and t-score.
  EXPECT_NEAR(AssociationMeasures({4, 10, 20, 100, 1}).MutualInformation, 1.0, 1e-12);
  EXPECT_LT(AssociationMeasures({1, 10, 50, 100, 1}).TScore, 0);
}

}  // namespace
}  // namespace korvane
