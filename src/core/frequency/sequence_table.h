// TSequenceTable: how often each sequence of words occurs, and in how many
// texts: the counting behind n-grams and clusters.
//
// A word is a number (its id in a pool of the caller's), so a sequence is a
// few 32-bit numbers and counting one costs a hash and, almost always, one
// comparison of those numbers. The table keeps every sequence's numbers one
// after another in one array and finds them through an open-addressed index
// of entry numbers, grown by doubling at half full.
//
// The range (the number of texts a sequence occurs in) counts a text once
// for all occurrences that are added one after another in it: callers add a
// text's sequences together, text by text.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace korvane {

class TSequenceTable {
 public:
  // The longest sequence counted.
  static constexpr int kMaxLength = 9;

  TSequenceTable();

  // Counts one occurrence of words (1 to kMaxLength of them) in text.
  void Add(std::span<const std::uint32_t> words, std::int32_t text);

  std::size_t Size() const { return entries_.size(); }
  // Calls f(words, frequency, range) for every sequence, in order of first
  // occurrence.
  template <class F>
  void ForEach(F&& f) const {
    for (const Entry& e : entries_)
      f(std::span<const std::uint32_t>(words_.data() + e.Offset, e.Length), e.Frequency, e.Range);
  }

 private:
  struct Entry {
    std::uint64_t Hash;
    std::uint32_t Offset;  // into words_
    std::uint32_t Length;
    std::int32_t Frequency;
    std::int32_t Range;
    std::int32_t LastText;
  };
  static std::uint64_t HashOf(std::span<const std::uint32_t> words);
  bool Same(const Entry& e, std::uint64_t hash, std::span<const std::uint32_t> words) const;
  void Grow();

  std::vector<Entry> entries_;
  std::vector<std::uint32_t> words_;
  std::vector<std::uint32_t> index_;  // entry number + 1, 0 for empty; a power of two long
  std::size_t mask_ = 0;
};

}  // namespace korvane
