// Collocates of a search term over a span of positions (for example 4L to
// 4R) pooled together, each with its contingency table against the corpus
// word table and any association measures chosen (contingency.h): the table
// of `korvane-cli collocates --measures` and of the collocates window's
// measures.
//
// For a collocate w: O11 is how often w stands at one of the span's positions
// of a hit; R1 is the number of word positions the span holds over all hits
// (a hit near the start or end of its text has fewer). A position in the
// spans of two hits near each other counts once, so that O11 never exceeds
// C1 nor R1 the corpus. C1 is w's frequency in
// the corpus word table; N the corpus's running words. Words are folded and
// stop words left out as in the collocate tables.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frequency/contingency.h"
#include "frequency/stat_table.h"

namespace korvane {

struct FrequencyState;
class TConcordItems;

struct TCollocateRow {
  std::string Word;
  std::int32_t Observed = 0;   // O11
  std::int32_t Frequency = 0;  // C1, the word's corpus frequency
  TContingency Table;
};

// The collocates at slots first..last (1..8, 4L..4R) of items' hits that
// stand there at least minFrequency times, against the corpus word table
// (which must exist) and TotalWords; unsorted.
std::vector<TCollocateRow> SpanCollocates(const TConcordItems& items, const FrequencyState& state, int first,
                                          int last, std::int32_t minFrequency);
// Sorts rows by measure, largest first; rows without a value go last; equal
// values by the observed count, largest first.
void SortCollocates(std::vector<TCollocateRow>& rows, TMeasure measure);
// "Collocate", "Observed", "Frequency", then a column per measure.
std::vector<TStatColumn<TCollocateRow>> CollocateColumns(const std::vector<TMeasure>& measures);

}  // namespace korvane
