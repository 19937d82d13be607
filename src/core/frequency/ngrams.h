// N-grams: every sequence of 2 to 5 running words of the corpus, counted
// with the number of texts it occurs in. Words are those of the word list:
// runs of word characters between delimiters, tags left out when the
// frequency option SkipTags is on, lower-cased when IgnoreCase is on, at most
// their first 64 bytes. A sequence never runs from one text into the next;
// with the stop list chosen, no sequence runs across a stop word.
#pragma once

#include <cstdint>
#include <vector>

#include "frequency/word_sequences.h"

namespace korvane {

struct FrequencyState;

inline constexpr int kMinNgramSize = 2;
inline constexpr int kMaxNgramSize = 5;

struct TNgramOptions {
  int MinSize = 2;  // kMinNgramSize..MaxSize
  int MaxSize = 3;  // ..kMaxNgramSize
  TSequenceLimits Limits;
  // Leave out sequences that hold a stop word (while the stop list is active).
  bool StopList = false;
};

// Counts the n-grams of every text with the progress dialog "Counting
// n-grams" and returns the rows that reach the limits, most frequent first.
// Throws EAbort when the user cancels. User-interface thread; lets pending
// messages run.
std::vector<TSequenceRow> CountNgrams(FrequencyState& state, const TNgramOptions& options);

}  // namespace korvane
