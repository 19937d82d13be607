// The word pool: byte blocks for the forms and an open-addressed table of
// ids, kept at most three quarters full. Linear probing keeps the forms
// entered first, which in running text are the frequent ones, at the place
// their hash names, so the fuller table costs the frequent forms no probes,
// and it keeps the table of a text's twenty thousand forms in half a
// megabyte.
#include "language/word_pool.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace korvane {

namespace {

constexpr std::size_t kBlockSize = 64 * 1024;
constexpr std::size_t kFirstSlots = 1024;
constexpr std::uint64_t kSeed0 = 0xa0761d6478bd642full;
constexpr std::uint64_t kSeed1 = 0xe7037ed1a0b428dbull;

// The n < 8 bytes at p as one number, without reading past them. Both sides
// of a comparison load the same way, so the byte order does not matter.
std::uint64_t LoadShort(const char* p, std::size_t n) {
  const auto* b = reinterpret_cast<const unsigned char*>(p);
  if (n >= 4) {
    std::uint32_t low, high;
    std::memcpy(&low, b, 4);
    std::memcpy(&high, b + n - 4, 4);
    return low | (std::uint64_t{high} << (8 * (n - 4)));
  }
  if (n == 0) return 0;
  return b[0] | (std::uint64_t{b[n / 2]} << (8 * (n / 2))) | (std::uint64_t{b[n - 1]} << (8 * (n - 1)));
}

std::uint64_t Load8(const char* p) {
  std::uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}

// The 128-bit product of a and b folded to 64 bits: one multiply that mixes
// every bit of both into every bit of the result.
std::uint64_t Mix(std::uint64_t a, std::uint64_t b) {
  const unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
  return static_cast<std::uint64_t>(product) ^ static_cast<std::uint64_t>(product >> 64);
}

constexpr std::size_t kInline = 8;
constexpr std::size_t kLengthBits = 0xff;

// What a slot keeps of a short form: its bytes as one number.
std::uint64_t KeyOf(std::string_view form) {
  if (form.size() > kInline) return 0;
  return form.size() == kInline ? Load8(form.data()) : LoadShort(form.data(), form.size());
}

// A short form's hash is one multiply of its bytes, which it has loaded for
// its key anyway; a longer form takes one per eight bytes, the last eight
// loaded where they end (overlapping the eight before them).
std::uint32_t HashWithKey(std::string_view form, std::uint64_t key) {
  const std::size_t n = form.size();
  std::uint64_t h;
  if (n <= kInline) {
    h = Mix(key ^ kSeed0, n ^ kSeed1);
  } else {
    const char* p = form.data();
    h = n;
    for (std::size_t i = 0; i + 8 < n; i += 8) h = Mix(h ^ Load8(p + i) ^ kSeed0, kSeed1);
    h = Mix(h ^ Load8(p + n - 8) ^ kSeed0, kSeed1);
  }
  return static_cast<std::uint32_t>(h ^ (h >> 32));
}

// The slot's check: the hash's low bits, which index the table only when it
// is very large, and the form's length up to 255.
std::uint32_t CheckOf(std::uint32_t hash, std::size_t length) {
  return (hash << 8) | static_cast<std::uint32_t>(std::min(length, kLengthBits));
}

// Equality of two runs of n > 8 bytes, eight at a time, the last eight where
// they end.
bool SameLongBytes(const char* a, const char* b, std::size_t n) {
  for (std::size_t i = 0; i + 8 < n; i += 8)
    if (Load8(a + i) != Load8(b + i)) return false;
  return Load8(a + n - 8) == Load8(b + n - 8);
}

}  // namespace

TWordPool::TWordPool() : slots_(kFirstSlots), shift_(32 - std::countr_zero(kFirstSlots)) {}

std::uint32_t TWordPool::HashOf(std::string_view form) { return HashWithKey(form, KeyOf(form)); }

bool TWordPool::Holds(const TSlot& slot, std::string_view form, std::uint64_t key) {
  // Equal checks mean equal lengths below 255; a longer form's length is
  // compared by its caller.
  if (form.size() <= kInline) return slot.Key == key;
  return SameLongBytes(reinterpret_cast<const char*>(slot.Key), form.data(), form.size());
}

TWordId TWordPool::Intern(std::string_view form) {
  const std::uint64_t key = KeyOf(form);
  const std::uint32_t hash = HashWithKey(form, key);
  const std::uint32_t check = CheckOf(hash, form.size());
  const std::size_t mask = slots_.size() - 1;
  std::size_t at = HomeOf(hash);
  while (slots_[at].Id != kNoWord) {
    const TSlot& slot = slots_[at];
    if (slot.Check == check && (form.size() < kLengthBits || forms_[slot.Id - 1].Length == form.size()) &&
        Holds(slot, form, key))
      return slot.Id;
    at = (at + 1) & mask;
  }
  if ((forms_.size() + 1) * 4 > slots_.size() * 3) {
    Grow();
    return Intern(form);
  }
  // Room first, growing by doubling, so that a failure below leaves forms_
  // as it was.
  if (forms_.size() == forms_.capacity()) forms_.reserve(std::max<std::size_t>(64, forms_.size() * 2));
  const TForm stored{Store(form), static_cast<std::uint32_t>(form.size()), hash};
  forms_.push_back(stored);
  const auto id = static_cast<TWordId>(forms_.size());
  slots_[at] = SlotOf(stored, id);
  return id;
}

const char* TWordPool::Store(std::string_view form) {
  if (form.empty()) return nullptr;
  if (blockUsed_ + form.size() > blockSize_) {
    const std::size_t size = std::max(kBlockSize, form.size());
    blocks_.push_back(std::make_unique<char[]>(size));
    blockSize_ = size;
    blockUsed_ = 0;
  }
  char* to = blocks_.back().get() + blockUsed_;
  std::memcpy(to, form.data(), form.size());
  blockUsed_ += form.size();
  return to;
}

TWordPool::TSlot TWordPool::SlotOf(const TForm& stored, TWordId id) {
  const std::string_view form(stored.Bytes, stored.Length);
  const std::uint64_t key = form.size() <= kInline
                                ? KeyOf(form)
                                : static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(form.data()));
  return {key, id, CheckOf(stored.Hash, form.size())};
}

void TWordPool::Grow() {
  // In order of the ids, so that the most frequent forms, which come first,
  // keep the places nearest their hash.
  std::vector<TSlot> slots(slots_.size() * 2);
  const int shift = shift_ - 1;
  const std::size_t mask = slots.size() - 1;
  for (std::size_t k = 0; k < forms_.size(); ++k) {
    std::size_t at = forms_[k].Hash >> shift;
    while (slots[at].Id != kNoWord) at = (at + 1) & mask;
    slots[at] = SlotOf(forms_[k], static_cast<TWordId>(k + 1));
  }
  slots_ = std::move(slots);
  shift_ = shift;
}

}  // namespace korvane
