// Rows, columns and word numbers of n-grams and clusters.
#include "frequency/word_sequences.h"

#include <algorithm>

#include "frequency/frequency_state.h"
#include "frequency/sequence_table.h"

namespace korvane {

TFoldedWords::TFoldedWords(const FrequencyState& state, bool stopWords)
    : state_(state), stopWords_(stopWords && state.StopList.Active()) {}

std::uint32_t TFoldedWords::Number(std::string_view form) {
  const bool ignoreCase = state_.FreqSettings.IgnoreCase;
  // The stop-word test runs on the unfolded form, before anything is interned.
  if (stopWords_ && state_.StopList.IsStopWord(form, ignoreCase)) return kStopWord;
  if (!ignoreCase) return folded_.Intern(form);
  // The form is copied into the reused buffer_ for lower-casing, which leaves the caller's view
  // untouched. Forms that fold alike then intern to the same number.
  buffer_.assign(form);
  state_.Language.LowerCaseInPlace(buffer_);
  return folded_.Intern(buffer_);
}

std::uint32_t TFoldedWords::NumberOf(const TWordPool& pool, TWordId id) {
  // The cache jumps straight to the pool's size plus one, so new ids seldom force another resize.
  // New entries are 0, meaning not yet known.
  if (id >= byId_.size()) byId_.resize(std::max<std::size_t>(pool.Count() + 1, id + 1), 0);
  std::uint32_t& cached = byId_[id];
  // The cache stores number + 1, so a number of 0 is cached as 1 and is not mistaken for an
  // unknown entry.
  if (cached == 0) cached = Number(*pool.Word(id)) + 1;
  return cached - 1;
}

std::vector<TSequenceRow> SequenceRows(const TSequenceTable& table, const TFoldedWords& folded,
                                       const TSequenceLimits& limits, const LanguageState& language) {
  std::vector<TSequenceRow> rows;
  table.ForEach([&](std::span<const std::uint32_t> words, std::int32_t frequency, std::int32_t range) {
    // A sequence below either the frequency limit or the range limit gets no row.
    if (frequency < limits.MinFrequency || range < limits.MinRange) return;
    TSequenceRow row;
    for (std::uint32_t w : words) {
      if (!row.Words.empty()) row.Words += ' ';
      row.Words += folded.Word(w);
    }
    row.Frequency = frequency;
    row.Range = range;
    rows.push_back(std::move(row));
  });
  std::sort(rows.begin(), rows.end(), [&language](const TSequenceRow& a, const TSequenceRow& b) {
    if (a.Frequency != b.Frequency) return a.Frequency > b.Frequency;
    if (a.Range != b.Range) return a.Range > b.Range;
    return language.CompareStr(a.Words, b.Words, false) < 0;
  });
  return rows;
}

std::vector<TStatColumn<TSequenceRow>> SequenceColumns(const std::string& heading) {
  return {
      {heading, true, [](const TSequenceRow& r) { return r.Words; }, nullptr},
      {"Frequency", false, [](const TSequenceRow& r) { return std::to_string(r.Frequency); },
       [](const TSequenceRow& r) { return std::optional<double>(r.Frequency); }},
      {"Range", false, [](const TSequenceRow& r) { return std::to_string(r.Range); },
       [](const TSequenceRow& r) { return std::optional<double>(r.Range); }},
  };
}

}  // namespace korvane
