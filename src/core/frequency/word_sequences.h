// Word sequences, the n-grams of a corpus and the clusters around the hits of
// a concordance: their rows (the sequence, its frequency and its range, the
// number of texts it occurs in), the limits that keep a row, the columns the
// tables show, and the folding of word forms into the numbers a
// TSequenceTable counts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "frequency/stat_table.h"
#include "language/word_pool.h"

namespace korvane {

struct FrequencyState;
class LanguageState;
class TSequenceTable;

struct TSequenceRow {
  std::string Words;  // joined by single spaces
  std::int32_t Frequency = 0;
  std::int32_t Range = 0;
};

// What a sequence must reach to be listed.
struct TSequenceLimits {
  std::int32_t MinFrequency = 1;
  std::int32_t MinRange = 1;
};

// Word forms as the numbers a sequence table counts: forms equal after
// folding (lower-casing when the frequency option IgnoreCase is on) get one
// number, and a form that is a stop word (while the stop list is active and
// stopWords is set) gets kStopWord. Each distinct form is folded once.
class TFoldedWords {
 public:
  static constexpr std::uint32_t kStopWord = 0;

  TFoldedWords(const FrequencyState& state, bool stopWords);
  // The number of form (never kStopWord unless it is a stop word).
  std::uint32_t Number(std::string_view form);
  // The number of a form already interned in pool, by its id there (the
  // words of hits): cached by id.
  std::uint32_t NumberOf(const TWordPool& pool, TWordId id);
  // The folded word of a number.
  std::string_view Word(std::uint32_t number) const { return *folded_.Word(number); }

 private:
  const FrequencyState& state_;
  bool stopWords_;
  TWordPool folded_;
  std::vector<std::uint32_t> byId_;  // number + 1 by pool id, 0 unknown
  std::string buffer_;
};

// The rows of table that reach limits, words spelt from folded, sorted by
// frequency (largest first), then range (largest first), then the words in
// the language's order.
std::vector<TSequenceRow> SequenceRows(const TSequenceTable& table, const TFoldedWords& folded,
                                       const TSequenceLimits& limits, const LanguageState& language);

// The columns heading (e.g. "N-gram", "Cluster"), "Frequency", "Range".
std::vector<TStatColumn<TSequenceRow>> SequenceColumns(const std::string& heading);

}  // namespace korvane
