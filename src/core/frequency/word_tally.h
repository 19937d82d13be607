// TWordTally: how often each exact byte form of a word occurs.
//
// The corpus word count adds every running word here rather than to the
// frequency table: a lookup is one hash over the word's bytes and, almost
// always, one probe of a flat slot array, with the bytes compared only on a
// matching hash. The forms keep the order in which they first occurred, so
// that the frequency table, filled from them at the end (case folding and
// collation then run once per distinct form, not per running word), comes
// out exactly as if every word had been added to it one by one.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace korvane {

class TWordTally {
 public:
  TWordTally();

  // Counts one occurrence of word.
  void Add(std::string_view word);

  // Number of distinct forms, and the running words added.
  std::size_t FormCount() const { return forms_.size(); }
  std::uint64_t Total() const { return total_; }
  // Form i (in order of first occurrence) and how often it occurred.
  std::string_view FormAt(std::size_t i) const {
    return {bytes_.data() + forms_[i].Offset, forms_[i].Length};
  }
  std::uint64_t CountAt(std::size_t i) const { return forms_[i].Count; }

 private:
  struct Form {
    std::uint32_t Offset = 0;  // into bytes_
    std::uint32_t Length = 0;
    std::uint64_t Count = 0;
  };
  // A slot of the open-addressing index: the form's hash and its number + 1
  // (0 for an empty slot).
  struct Slot {
    std::uint32_t Hash = 0;
    std::uint32_t Form = 0;
  };

  static std::uint32_t Hash(std::string_view word);
  void Insert(std::string_view word, std::uint32_t hash, std::size_t slot);
  void Grow();

  std::vector<Slot> slots_;  // a power of two, at most half full
  std::size_t mask_ = 0;
  std::vector<Form> forms_;
  std::string bytes_;  // every form's bytes, one after another
  std::uint64_t total_ = 0;
};

// --- The hot path ------------------------------------------------------------

inline std::uint32_t TWordTally::Hash(std::string_view word) {
  // Eight bytes at a time; words are short, so this is one or two rounds.
  std::uint64_t h = word.size() * 0x9E3779B97F4A7C15ull;
  const char* p = word.data();
  std::size_t n = word.size();
  for (; n >= 8; n -= 8, p += 8) {
    std::uint64_t chunk;
    std::memcpy(&chunk, p, 8);
    h = (h ^ chunk) * 0xFF51AFD7ED558CCDull;
    h ^= h >> 32;
  }
  if (n > 0) {
    std::uint64_t chunk = 0;
    for (std::size_t i = 0; i < n; ++i) chunk |= std::uint64_t{static_cast<unsigned char>(p[i])} << (8 * i);
    h = (h ^ chunk) * 0xFF51AFD7ED558CCDull;
  }
  h ^= h >> 29;
  return static_cast<std::uint32_t>(h);
}

inline void TWordTally::Add(std::string_view word) {
  ++total_;
  const std::uint32_t hash = Hash(word);
  for (std::size_t i = hash & mask_;; i = (i + 1) & mask_) {
    const Slot slot = slots_[i];
    if (slot.Form == 0) {
      Insert(word, hash, i);
      return;
    }
    if (slot.Hash != hash) continue;
    Form& form = forms_[slot.Form - 1];
    if (form.Length == word.size() && std::memcmp(bytes_.data() + form.Offset, word.data(), word.size()) == 0) {
      ++form.Count;
      return;
    }
  }
}

}  // namespace korvane
