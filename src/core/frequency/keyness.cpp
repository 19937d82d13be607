// Effect sizes of a corpus comparison.
#include "frequency/keyness.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace korvane {

// Built once. Its order is the order of the effect-size columns.
const std::vector<TMeasure>& KeynessMeasures() {
  static const std::vector<TMeasure> measures = {TMeasure::kLogRatio, TMeasure::kPercentDiff, TMeasure::kBIC};
  return measures;
}

// The current corpus gives the table's first row and the reference list its second.
TContingency ComparisonTable(const TComparisonRow& row, const TCorpusComparison& comparison) {
  return KeynessTable(row.CurrentCount, comparison.CurrentTotal, row.ReferenceCount, comparison.ReferenceTotal);
}

namespace {

// The number of a comparison column other than the word, column 0..6.
double ComparisonValue(const TComparisonRow& row, int column) {
  // Columns follow the sort keys after ckUnsorted, so column + 1 is the key: column 0 is
  // ckCurrentCount and column 6 falls to LL. KeynessColumns never passes the word column, 2.
  switch (column + 1) {
    case ckCurrentCount: return row.CurrentCount;
    case ckCurrentPercent: return row.CurrentPct;
    case ckReferenceCount: return row.ReferenceCount;
    case ckReferencePercent: return row.ReferencePct;
    case ckPercentChange: return static_cast<double>(row.PctChange());
    default: return static_cast<double>(row.LL);
  }
}

}  // namespace

// Example with minimum 1: a ratio of -1.5 stays, 0.8 goes, and a row whose ratio is undefined goes
// too.
void FilterByLogRatio(TCorpusComparison& comparison, double minimum) {
  std::erase_if(comparison.Rows, [&](const TComparisonRow& row) {
    const std::optional<double> ratio = MeasureValue(TMeasure::kLogRatio, ComparisonTable(row, comparison));
    return !ratio || std::fabs(*ratio) < minimum;
  });
}

// The measure columns capture comparison by reference, so comparison must outlive the returned
// columns. Hidden columns are skipped, while the measure columns are always appended after the
// shown ones.
std::vector<TStatColumn<TComparisonRow>> KeynessColumns(const TCorpusComparison& comparison,
                                                        const TComparisonColumns& shown,
                                                        const std::vector<TMeasure>& effects) {
  std::vector<TStatColumn<TComparisonRow>> columns;
  for (int c = 0; c < kComparisonColumns; ++c) {
    if (!shown.Show[c]) continue;
    // The word column keeps an empty value function; every other shown column gets its number.
    const bool word = c == ckCurrentWord - 1;
    // The numeric columns sort by their numbers, not by their cells' text.
    std::function<std::optional<double>(const TComparisonRow&)> value;
    if (!word) value = [c](const TComparisonRow& row) { return std::optional<double>(ComparisonValue(row, c)); };
    columns.push_back({ComparisonHeading(c), word, [c](const TComparisonRow& row) { return ComparisonCell(row, c); },
                       std::move(value)});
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
