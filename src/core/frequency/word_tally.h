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
  // Whether two runs of n bytes are equal.
  static bool Same(const char* a, const char* b, std::size_t n);
  void Insert(std::string_view word, std::uint32_t hash, std::size_t slot);
  void Grow();

  std::vector<Slot> slots_;  // a power of two, at most three quarters full
  std::size_t mask_ = 0;
  std::vector<Form> forms_;
  std::string bytes_;  // every form's bytes, one after another
  std::uint64_t total_ = 0;
};

// --- The hot path ------------------------------------------------------------

namespace word_tally_detail {

inline std::uint64_t Load64(const char* p) {
  std::uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}
inline std::uint64_t Load32(const char* p) {
  std::uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
// The bytes of a short run (at most 8) as one number, read in at most two
// loads that stay inside the run (they may overlap).
inline std::uint64_t Short(const char* p, std::size_t n) {
  if (n >= 4) return Load32(p) | (Load32(p + n - 4) << 32);
  if (n == 0) return 0;
  return static_cast<unsigned char>(p[0]) | (std::uint64_t{static_cast<unsigned char>(p[n / 2])} << 8) |
         (std::uint64_t{static_cast<unsigned char>(p[n - 1])} << 16);
}

}  // namespace word_tally_detail

inline std::uint32_t TWordTally::Hash(std::string_view word) {
  using namespace word_tally_detail;
  const char* p = word.data();
  const std::size_t n = word.size();
  std::uint64_t h = n * 0x9E3779B97F4A7C15ull;
  if (n <= 8) {
    h = (h ^ Short(p, n)) * 0xFF51AFD7ED558CCDull;
  } else {
    // Eight bytes at a time, the last eight overlapping the chunk before.
    for (std::size_t i = 0; i + 8 < n; i += 8) h = (h ^ Load64(p + i)) * 0xFF51AFD7ED558CCDull;
    h = (h ^ Load64(p + n - 8)) * 0xFF51AFD7ED558CCDull;
  }
  h ^= h >> 29;
  return static_cast<std::uint32_t>(h ^ (h >> 32));
}

inline bool TWordTally::Same(const char* a, const char* b, std::size_t n) {
  using namespace word_tally_detail;
  if (n <= 8) return Short(a, n) == Short(b, n);
  for (std::size_t i = 0; i + 8 < n; i += 8)
    if (Load64(a + i) != Load64(b + i)) return false;
  return Load64(a + n - 8) == Load64(b + n - 8);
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
    if (form.Length == word.size() && Same(bytes_.data() + form.Offset, word.data(), word.size())) {
      ++form.Count;
      return;
    }
  }
}

}  // namespace korvane
