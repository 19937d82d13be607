// Effect sizes of a corpus comparison.
#include "frequency/keyness.h"

#include <algorithm>
#include <cmath>

namespace korvane {

const std::vector<TMeasure>& KeynessMeasures() {
  static const std::vector<TMeasure> measures = {TMeasure::kLogRatio, TMeasure::kPercentDiff, TMeasure::kBIC};
  return measures;
}

TContingency ComparisonTable(const TComparisonRow& row, const TCorpusComparison& comparison) {
  return KeynessTable(row.CurrentCount, comparison.CurrentTotal, row.ReferenceCount, comparison.ReferenceTotal);
}

void FilterByLogRatio(TCorpusComparison& comparison, double minimum) {
  std::erase_if(comparison.Rows, [&](const TComparisonRow& row) {
    const std::optional<double> ratio = MeasureValue(TMeasure::kLogRatio, ComparisonTable(row, comparison));
    return !ratio || std::fabs(*ratio) < minimum;
  });
}

std::vector<TStatColumn<TComparisonRow>> KeynessColumns(const TCorpusComparison& comparison,
                                                        const TComparisonColumns& shown,
                                                        const std::vector<TMeasure>& effects) {
  std::vector<TStatColumn<TComparisonRow>> columns;
  for (int c = 0; c < kComparisonColumns; ++c) {
    if (!shown.Show[c]) continue;
    columns.push_back({ComparisonHeading(c), c == ckCurrentWord - 1, [c](const TComparisonRow& row) { return ComparisonCell(row, c); },
                       nullptr});
  }
  for (TMeasure m : effects)
    columns.push_back({MeasureInfo(m).Heading, false,
                       [m, &comparison](const TComparisonRow& row) {
                         return MeasureCell(m, ComparisonTable(row, comparison));
                       },
                       [m, &comparison](const TComparisonRow& row) {
                         return MeasureValue(m, ComparisonTable(row, comparison));
                       }});
  return columns;
}

}  // namespace korvane
