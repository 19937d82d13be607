// TWordTally: how often each exact byte form of a word occurs.
//
// The corpus word count adds every running word here rather than to the
// frequency table. A lookup is one hash and, almost always, one probe of a
// flat slot array whose slot holds the count and the word's first bytes:
// a word of up to seven bytes is found and counted without touching
// anything else, a longer one compares the rest of its bytes. The forms
// keep the order in which they first occurred, so that the frequency table,
// filled from them at the end (case folding and collation then run once per
// distinct form, not per running word), comes out exactly as if every word
// had been added to it one by one.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "base/large_array.h"

namespace korvane {

class TWordTally {
 public:
  TWordTally();

  // Counts one occurrence of word (a word holds no zero byte).
  void Add(std::string_view word);
  // The same for a word whose first eight bytes can be read even when it is
  // shorter (as the word scanner's are): it is loaded at once, without
  // branching on its length.
  void AddPadded(std::string_view word);

  // Number of distinct forms, and the running words added.
  std::size_t FormCount() const { return forms_.size(); }
  std::uint64_t Total() const { return total_; }
  // Calls f(form, count) for every form, in order of first occurrence.
  template <class F>
  void ForEachForm(F&& f) const;

 private:
  struct Form {
    std::uint32_t Offset = 0;  // into bytes_
    std::uint32_t Length = 0;
  };
  // A slot of the open-addressing index: the form's key (see KeyOf), its
  // number + 1 (0 for an empty slot) and how often it occurred.
  struct Slot {
    std::uint64_t Key = 0;
    std::uint32_t Form = 0;
    std::uint32_t Count = 0;
  };

  // A word of up to seven bytes as one number, zero-padded (so the number
  // is the word); a longer word as its first seven bytes and its length (up
  // to 255) in the top byte, which then is not zero. The word's first eight
  // bytes must be readable.
  static std::uint64_t KeyOf(std::string_view word);
  static std::uint64_t Hash(std::uint64_t key, std::string_view word);
  // Whether two runs of n bytes, n at least 8, are equal.
  static bool Same(const char* a, const char* b, std::size_t n);
  // Whether a word of eight bytes or more is the form of slot.
  bool IsForm(const Slot& slot, std::string_view word) const {
    const Form& form = forms_[slot.Form - 1];
    return form.Length == word.size() && Same(bytes_.data() + form.Offset, word.data(), word.size());
  }
  void Insert(std::string_view word, std::uint64_t key, std::size_t slot);
  void Grow();
  std::size_t Home(std::uint64_t key, std::string_view word) const { return Hash(key, word) & mask_; }

  std::vector<Slot, TLargeArrayAllocator<Slot>> slots_;  // a power of two, at most three quarters full
  std::size_t mask_ = 0;
  std::vector<Form, TLargeArrayAllocator<Form>> forms_;
  // Every form's bytes, one after another: megabytes for a large corpus,
  // grown in large pages rather than faulted in page by page.
  std::vector<char, TLargeArrayAllocator<char>> bytes_;
  std::uint64_t total_ = 0;
};

// --- The hot path ------------------------------------------------------------

namespace word_tally_detail {

inline std::uint64_t Load64(const char* p) {
  std::uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}

}  // namespace word_tally_detail

inline std::uint64_t TWordTally::KeyOf(std::string_view word) {
  using namespace word_tally_detail;
  const std::uint64_t n = word.size();
  const std::uint64_t bytes = Load64(word.data());
  const std::uint64_t shortKey = bytes & ~(~std::uint64_t{0} << (8 * (n & 7)));
  const std::uint64_t longKey = (bytes & 0x00FFFFFFFFFFFFFFull) | (std::uint64_t{n < 255 ? n : 255} << 56);
  return n >= 8 ? longKey : shortKey;
}

inline std::uint64_t TWordTally::Hash(std::uint64_t key, std::string_view word) {
  using namespace word_tally_detail;
  std::uint64_t h = key * 0x9E3779B97F4A7C15ull;
  // Beyond seven bytes, eight at a time, the last eight overlapping.
  const std::size_t n = word.size();
  if (n >= 8) {
    for (std::size_t i = 7; i + 8 < n; i += 8) h = (h ^ Load64(word.data() + i)) * 0xFF51AFD7ED558CCDull;
    h = (h ^ Load64(word.data() + n - 8)) * 0xFF51AFD7ED558CCDull;
  }
  return h ^ (h >> 29) ^ (h >> 47);
}

inline bool TWordTally::Same(const char* a, const char* b, std::size_t n) {
  using namespace word_tally_detail;
  for (std::size_t i = 0; i + 8 < n; i += 8)
    if (Load64(a + i) != Load64(b + i)) return false;
  return Load64(a + n - 8) == Load64(b + n - 8);
}

inline void TWordTally::Add(std::string_view word) {
  if (word.size() >= 8) return AddPadded(word);
  char padded[8] = {};
  std::memcpy(padded, word.data(), word.size());
  AddPadded(std::string_view(padded, word.size()));
}

inline void TWordTally::AddPadded(std::string_view word) {
  ++total_;
  const std::uint64_t key = KeyOf(word);
  for (std::size_t i = Home(key, word);; i = (i + 1) & mask_) {
    Slot& slot = slots_[i];
    if (slot.Form == 0) {
      Insert(word, key, i);
      return;
    }
    if (slot.Key == key && (word.size() < 8 || IsForm(slot, word))) {
      ++slot.Count;
      return;
    }
  }
}

template <class F>
void TWordTally::ForEachForm(F&& f) const {
  std::vector<std::uint32_t> counts(forms_.size());
  for (const Slot& slot : slots_)
    if (slot.Form != 0) counts[slot.Form - 1] = slot.Count;
  for (std::size_t i = 0; i < forms_.size(); ++i)
    f(std::string_view(bytes_.data() + forms_[i].Offset, forms_[i].Length), counts[i]);
}

}  // namespace korvane
