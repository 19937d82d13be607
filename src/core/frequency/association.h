// Association measures of a collocate: how much more often a word stands
// near the search term than its frequency in the corpus would lead one to
// expect. From four counts,
//
//   O  the word's count at the collocate position(s) (the collocate table),
//   Fn the search term's frequency (the number of hits),
//   Fc the word's frequency in the corpus (the corpus word table),
//   N  the corpus size in running words,
//
// and the number S of word positions counted per hit, the expected count is
// E = Fn * Fc * S / N, and
//
//   mutual information  MI = log2(O / E)
//   t-score             T  = (O - E) / sqrt(O)
//   log-likelihood      LL = 2 * sum of o * ln(o / e) over the four cells of
//                       the table: the word in a window or not, by a window
//                       position or elsewhere in the corpus (a cell with o = 0
//                       adds nothing).
#pragma once

#include <cstdint>
#include <string_view>

namespace korvane {

class THashStrings;

struct TAssociationCounts {
  std::int64_t Observed = 0;            // O
  std::int64_t NodeFrequency = 0;       // Fn
  std::int64_t CollocateFrequency = 0;  // Fc
  std::int64_t CorpusSize = 0;          // N
  std::int32_t Positions = 1;           // S
};

struct TAssociation {
  // False when the counts give no measure (no observation, or N, Fn or Fc
  // not positive); the values are then 0.
  bool Defined = false;
  double MutualInformation = 0;
  double TScore = 0;
  double LogLikelihood = 0;
};

TAssociation AssociationMeasures(const TAssociationCounts& counts);

// The measures of word, counted observed times at positions collocate
// positions of hits hits, against the corpus word table (whose words are
// folded as the collocate tables are) and totalWords running words. A
// collocate missing from the corpus table (counted under another folding)
// has no measures.
TAssociation CollocateAssociation(std::string_view word, std::int32_t observed, std::int32_t hits,
                                  std::int32_t positions, const THashStrings& corpusTable,
                                  std::int32_t totalWords);

}  // namespace korvane
