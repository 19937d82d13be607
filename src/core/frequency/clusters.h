// Clusters: the word sequences around the hits of a concordance that contain
// the hit, counted over the hits the concordance holds (so lines deleted from
// it no longer count), with the number of texts each occurs in.
//
// A hit records its search-term text and the four words on each side, so a
// cluster is a run of those nine positions that contains the search term:
// with side Right it starts at the term, with Left it ends there, with Both
// it may stand anywhere around it. A run that reaches past the words a hit
// has (at the start or end of its text) is not counted for that hit. Words
// are folded and stop-listed as in the word list; the search term's text
// counts as one word.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "frequency/word_sequences.h"

namespace korvane {

struct FrequencyState;
class TConcordItems;

enum class TClusterSide { csLeft, csRight, csBoth };

inline constexpr int kMinClusterSize = 2;
// The longest cluster: the term and the four words a hit records on each side.
inline constexpr int kMaxClusterSize = 9;

struct TClusterOptions {
  int MinSize = 2;
  int MaxSize = 4;
  TClusterSide Side = TClusterSide::csBoth;
  TSequenceLimits Limits;
  bool StopList = false;
};

// "left", "right", "both" (case ignored).
std::optional<TClusterSide> ParseClusterSide(std::string_view text);

// The clusters of items' hits, most frequent first. The hits are taken text
// by text, whatever their order in the list.
std::vector<TSequenceRow> CountClusters(const TConcordItems& items, const FrequencyState& state,
                                        const TClusterOptions& options);

}  // namespace korvane
