// Counting the clusters of a concordance's hits.
#include "frequency/clusters.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <numeric>
#include <string>

#include "frequency/frequency_state.h"
#include "frequency/sequence_table.h"
#include "results/concord_items.h"

namespace korvane {
namespace {

// The hit's positions left to right: 4L, 3L, 2L, 1L, the term, 1R .. 4R.
constexpr std::array<int, 9> kLeftToRight = {1, 2, 3, 4, 0, 5, 6, 7, 8};
constexpr int kTermIndex = 4;

}  // namespace

std::optional<TClusterSide> ParseClusterSide(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower == "left") return TClusterSide::csLeft;
  if (lower == "right") return TClusterSide::csRight;
  if (lower == "both") return TClusterSide::csBoth;
  return std::nullopt;
}

std::vector<TSequenceRow> CountClusters(const TConcordItems& items, const FrequencyState& state,
                                        const TClusterOptions& options) {
  const int low = std::clamp(options.MinSize, kMinClusterSize, kMaxClusterSize);
  const int high = std::clamp(options.MaxSize, low, kMaxClusterSize);
  // Text by text, so that a cluster's range counts each text once.
  std::vector<int> order(static_cast<std::size_t>(items.Count()));
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&items](int a, int b) { return items.Item(a).TextIndex < items.Item(b).TextIndex; });
  TFoldedWords folded(state, options.StopList);
  TSequenceTable table;
  const TWordPool& pool = items.WordPool();
  std::array<std::uint32_t, 9> words{};
  for (int index : order) {
    const TConcordItem& hit = items.Item(index);
    for (std::size_t i = 0; i < kLeftToRight.size(); ++i) {
      const TWordId id = hit.Words[static_cast<std::size_t>(kLeftToRight[i])];
      // A missing word or a stop word ends every run that would hold it.
      words[i] = id == kNoWord ? TFoldedWords::kStopWord : folded.NumberOf(pool, id);
    }
    for (int n = low; n <= high; ++n) {
      const int first = options.Side == TClusterSide::csRight ? kTermIndex : std::max(0, kTermIndex - n + 1);
      const int last = options.Side == TClusterSide::csLeft ? kTermIndex - n + 1 : std::min(kTermIndex, 9 - n);
      for (int start = first; start <= last; ++start) {
        if (start < 0 || start + n > 9) continue;
        const auto run = std::span<const std::uint32_t>(words.data() + start, static_cast<std::size_t>(n));
        if (std::find(run.begin(), run.end(), TFoldedWords::kStopWord) == run.end()) table.Add(run, hit.TextIndex);
      }
    }
  }
  return SequenceRows(table, folded, options.Limits, state.Language);
}

}  // namespace korvane
