// TRecentWords: the pool ids of the words lately read around hits.
//
// The hits of a common word lie a few words apart, so the words around one
// hit are mostly the words around the hit before it. Recording a hit asks
// this small table before the pool: a word is known by its extent in its
// text (where it starts and ends fixes the bytes it stands for), and only a
// word not met lately is looked up in the pool. The search-term text, for a
// common word the same hit after hit, is remembered the same way by its
// bytes. The table forgets everything when the text changes.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "language/word_pool.h"
#include "search/word_trail.h"

namespace korvane {

class TRecentWords {
 public:
  explicit TRecentWords(TWordPool& pool) : pool_(pool) {}
  TRecentWords(const TRecentWords&) = delete;
  TRecentWords& operator=(const TRecentWords&) = delete;

  TWordPool& Pool() { return pool_; }
  // The running words lately read in the current text.
  TWordTrail& Trail() { return trail_; }

  // Starts reading words of text textIndex; the words of another text are
  // forgotten.
  void UseText(std::int32_t textIndex) {
    if (textIndex != textIndex_) Forget(textIndex);
  }

  // The id of word, which was read from [start, end) of the current text
  // (it may hold only the first characters of a long word: which ones is
  // fixed by the extent too).
  TWordId Intern(std::int32_t start, std::int32_t end, std::string_view word) {
    TEntry& entry = entries_[static_cast<std::uint32_t>(start) & (kEntries - 1)];
    if (entry.Start != start || entry.End != end) entry = {start, end, pool_.Intern(word)};
    return entry.Id;
  }

  // The id of a search-term text.
  TWordId InternTerm(std::string_view text) {
    for (const TWordId term : lastTerms_)
      if (term != kNoWord && *pool_.Word(term) == text) return term;
    lastTerms_[1] = lastTerms_[0];
    lastTerms_[0] = pool_.Intern(text);
    return lastTerms_[0];
  }

 private:
  // Enough entries for the words around a few hits; a power of two, so that
  // the words of one stretch of text, which start at different offsets,
  // rarely share one.
  static constexpr std::uint32_t kEntries = 128;
  struct TEntry {
    std::int32_t Start = -1;
    std::int32_t End = -1;
    TWordId Id = kNoWord;
  };

  void Forget(std::int32_t textIndex) {
    entries_.fill(TEntry{});
    trail_.Clear();
    textIndex_ = textIndex;
  }

  TWordPool& pool_;
  std::array<TEntry, kEntries> entries_{};
  TWordTrail trail_;
  std::int32_t textIndex_ = -1;
  // The last two search-term texts: a word hit is found in its own case,
  // which alternates between two forms most of the time ("the", "The").
  std::array<TWordId, 2> lastTerms_{};
};

}  // namespace korvane
