// Collocates over a span with their association measures.
#include "frequency/collocate_measures.h"

#include <algorithm>
#include <unordered_set>

#include "frequency/frequency_state.h"
#include "frequency/word_sequences.h"
#include "results/concord_items.h"

namespace korvane {

// Walks every hit's slots once, counting each distinct word position into positions (R1) and each
// non-stop word into observed by its folded number; rows are then built only for folded numbers
// that reached minFrequency, each with its corpus frequency and contingency table.
std::vector<TCollocateRow> SpanCollocates(const TConcordItems& items, const FrequencyState& state, int first,
                                          int last, std::int32_t minFrequency) {
  // The second argument turns the stop list on, as CountClusters passes its StopList option in
  // that place.
  TFoldedWords folded(state, true);
  std::vector<std::int32_t> observed;  // by folded number
  std::int64_t positions = 0;
  // The word positions already counted, by text and start: where the spans
  // of two hits overlap, a word is one occurrence, not two.
  std::unordered_set<std::uint64_t> counted;
  const TWordPool& pool = items.WordPool();
  for (int i = 0; i < items.Count(); ++i) {
    const TConcordItem& hit = items.Item(i);
    // The span is clamped to slots 1..8, so first 0 and last 10 visit 1..8, and a first greater
    // than last visits none.
    for (int slot = std::max(first, 1); slot <= std::min(last, 8); ++slot) {
      const auto s = static_cast<std::size_t>(slot);
      const TWordId id = hit.Words[s];
      if (id == kNoWord) continue;
      // Text index in the high 32 bits, the word's start in the low 32: text 2 at start 100 gives
      // 2 << 32 | 100, the same key from every hit whose span covers that word.
      const std::uint64_t where = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(hit.TextIndex)) << 32) |
                                  static_cast<std::uint32_t>(hit.WordStart[s]);
      if (!counted.insert(where).second) continue;
      // Counted before the stop-word test, so stop words still fill positions of R1 though they
      // get no row.
      ++positions;
      const std::uint32_t number = folded.NumberOf(pool, id);
      if (number == TFoldedWords::kStopWord) continue;
      if (number >= observed.size()) observed.resize(number + 1, 0);
      ++observed[number];
    }
  }
  std::vector<TCollocateRow> rows;
  const std::int64_t corpusSize = state.corpus.TotalWords;
  for (std::uint32_t number = 1; number < observed.size(); ++number) {
    // Numbers never seen are skipped; a minFrequency of 0 or less keeps every seen word.
    if (observed[number] == 0 || observed[number] < minFrequency) continue;
    TCollocateRow row;
    row.Word = std::string(folded.Word(number));
    row.Observed = observed[number];
    row.Frequency = state.CorpusWordTable ? state.CorpusWordTable->CountOf(row.Word) : 0;
    row.Table = CollocationTable(row.Observed, positions, row.Frequency, corpusSize);
    rows.push_back(std::move(row));
  }
  return rows;
}

void SortCollocates(std::vector<TCollocateRow>& rows, TMeasure measure) {
  // Stable, so rows tied on measure and Observed keep their incoming order; the measure is
  // recomputed at each comparison.
  std::stable_sort(rows.begin(), rows.end(), [measure](const TCollocateRow& a, const TCollocateRow& b) {
    const std::optional<double> x = MeasureValue(measure, a.Table);
    const std::optional<double> y = MeasureValue(measure, b.Table);
    if (x.has_value() != y.has_value()) return x.has_value();
    // Reached with both values present or both absent, so *y exists whenever x does.
    if (x && *x != *y) return *x > *y;
    return a.Observed > b.Observed;
  });
}

std::vector<TStatColumn<TCollocateRow>> CollocateColumns(const std::vector<TMeasure>& measures) {
  std::vector<TStatColumn<TCollocateRow>> columns = {
      {"Collocate", true, [](const TCollocateRow& r) { return r.Word; }, nullptr},
      {"Observed", false, [](const TCollocateRow& r) { return std::to_string(r.Observed); },
       [](const TCollocateRow& r) { return std::optional<double>(r.Observed); }},
      {"Frequency", false, [](const TCollocateRow& r) { return std::to_string(r.Frequency); },
       [](const TCollocateRow& r) { return std::optional<double>(r.Frequency); }},
  };
  // Each measure column's lambdas capture m by value, so they keep their own measure after the
  // loop ends.
  for (TMeasure m : measures)
    columns.push_back({MeasureInfo(m).Heading, false, [m](const TCollocateRow& r) { return MeasureCell(m, r.Table); },
                       [m](const TCollocateRow& r) { return MeasureValue(m, r.Table); }});
  return columns;
}

}  // namespace korvane
