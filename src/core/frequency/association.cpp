// Mutual information, t-score and log-likelihood of a collocate.
#include "frequency/association.h"

#include <cmath>

#include "language/hash_strings.h"

namespace korvane {
namespace {

// o * ln(o / e), 0 for an empty cell.
double Term(double o, double e) { return o > 0 && e > 0 ? o * std::log(o / e) : 0; }

}  // namespace

TAssociation AssociationMeasures(const TAssociationCounts& c) {
  TAssociation a;
  if (c.Observed <= 0 || c.CorpusSize <= 0 || c.NodeFrequency <= 0 || c.CollocateFrequency <= 0 ||
      c.Positions <= 0)
    return a;
  const double o = static_cast<double>(c.Observed);
  const double n = static_cast<double>(c.CorpusSize);
  const double window = static_cast<double>(c.NodeFrequency) * c.Positions;  // words counted near hits
  const double fc = static_cast<double>(c.CollocateFrequency);
  const double e = window * fc / n;
  a.Defined = true;
  a.MutualInformation = std::log2(o / e);
  a.TScore = (o - e) / std::sqrt(o);
  // The two-by-two table: rows in a window / elsewhere, columns the word /
  // other words.
  const double cells[4] = {o, window - o, fc - o, n - window - fc + o};
  const double rows[2] = {window, n - window};
  const double columns[2] = {fc, n - fc};
  double sum = 0;
  for (int r = 0; r < 2; ++r)
    for (int k = 0; k < 2; ++k) sum += Term(cells[r * 2 + k], rows[r] * columns[k] / n);
  a.LogLikelihood = 2 * sum;
  return a;
}

TAssociation CollocateAssociation(std::string_view word, std::int32_t observed, std::int32_t hits,
                                  std::int32_t positions, const THashStrings& corpusTable,
                                  std::int32_t totalWords) {
  TAssociationCounts counts;
  counts.Observed = observed;
  counts.NodeFrequency = hits;
  counts.CollocateFrequency = corpusTable.CountOf(word);
  counts.CorpusSize = totalWords;
  counts.Positions = positions;
  return AssociationMeasures(counts);
}

}  // namespace korvane
