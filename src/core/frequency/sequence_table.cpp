// Counting word sequences.
#include "frequency/sequence_table.h"

#include <algorithm>
#include <climits>

namespace korvane {

// The index starts with 1024 empty slots (0 means empty); mask_ is the size minus one, so the size
// must stay a power of two for hash & mask_ to reach every slot.
TSequenceTable::TSequenceTable() : index_(1024, 0), mask_(1023) {}

std::uint64_t TSequenceTable::HashOf(std::span<const std::uint32_t> words) {
  // The sequence length is mixed into the seed before the words are folded in one by one.
  std::uint64_t h = 0x9E3779B97F4A7C15ull ^ words.size();
  for (std::uint32_t w : words) h = (h ^ w) * 0xFF51AFD7ED558CCDull;
  return h ^ (h >> 31);
}

bool TSequenceTable::Same(const Entry& e, std::uint64_t hash, std::span<const std::uint32_t> words) const {
  // The hash and the length are checked first, so std::equal runs only on a likely match; the
  // entry's words are the Length numbers of words_ starting at Offset.
  return e.Hash == hash && e.Length == words.size() &&
         std::equal(words.begin(), words.end(), words_.begin() + e.Offset);
}

void TSequenceTable::Grow() {
  // The doubled index is cleared, and each entry is placed again by its stored hash, so no words
  // are hashed again; entry n is stored as n + 1 because 0 marks an empty slot.
  index_.assign(index_.size() * 2, 0);
  mask_ = index_.size() - 1;
  for (std::size_t n = 0; n < entries_.size(); ++n) {
    std::size_t i = entries_[n].Hash & mask_;
    while (index_[i] != 0) i = (i + 1) & mask_;
    index_[i] = static_cast<std::uint32_t>(n + 1);
  }
}

void TSequenceTable::Add(std::span<const std::uint32_t> words, std::int32_t text) {
  const std::uint64_t hash = HashOf(words);
  std::size_t i = hash & mask_;
  // Linear probing: the loop either finds the sequence or stops at an empty slot, which then takes
  // the new entry; growing at half full keeps an empty slot always there.
  for (; index_[i] != 0; i = (i + 1) & mask_) {
    Entry& e = entries_[index_[i] - 1];
    if (!Same(e, hash, words)) continue;
    // Frequency stops at INT32_MAX instead of wrapping.
    if (e.Frequency < INT32_MAX) ++e.Frequency;
    // A text adds to the range only when it differs from the last text counted for the entry:
    // texts 1, 1, 2, 1 give range 3.
    if (e.LastText != text) {
      ++e.Range;
      e.LastText = text;
    }
    return;
  }
  // The new entry's words start at the current end of words_; frequency and range both start at 1.
  entries_.push_back({hash, static_cast<std::uint32_t>(words_.size()), static_cast<std::uint32_t>(words.size()), 1,
                      1, text});
  words_.insert(words_.end(), words.begin(), words.end());
  // After the push_back, entries_.size() is the new entry's number plus one.
  index_[i] = static_cast<std::uint32_t>(entries_.size());
  // With 1024 slots, adding the 513th entry doubles the index to 2048.
  if (entries_.size() * 2 > index_.size()) Grow();
}

}  // namespace korvane
