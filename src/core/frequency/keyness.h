// Keyness effect sizes of a corpus comparison. The comparison's
// log-likelihood says how sure one can be that a word's frequency differs
// between the current corpus and the reference; it grows with the corpus
// size, so a tiny difference in a large corpus scores high. The effect sizes
// say how large the difference is: Log Ratio (Hardie 2014), %DIFF
// (Gabrielatos and Marchi 2012), and BIC (Wilson 2013), which weighs the
// log-likelihood against the corpus size. Each is read from the word's
// contingency table (contingency.h): the current corpus is the first row,
// the reference the second.
#pragma once

#include <cstdint>
#include <vector>

#include "frequency/contingency.h"
#include "frequency/corpus_comparison.h"
#include "frequency/stat_table.h"

namespace korvane {

// The effect sizes a comparison can add, in the order of their columns.
const std::vector<TMeasure>& KeynessMeasures();

// The contingency table of a row of comparison.
TContingency ComparisonTable(const TComparisonRow& row, const TCorpusComparison& comparison);

// Leaves the rows whose absolute Log Ratio is at least minimum (a difference
// of a factor 2 to the power of minimum, either way); rows without a ratio go.
void FilterByLogRatio(TCorpusComparison& comparison, double minimum);

// The comparison's chosen columns (their headings and cells as the saved
// table has them), then a column per effect measure.
std::vector<TStatColumn<TComparisonRow>> KeynessColumns(const TCorpusComparison& comparison,
                                                        const TComparisonColumns& shown,
                                                        const std::vector<TMeasure>& effects);

}  // namespace korvane
