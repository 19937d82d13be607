// The word pool: byte blocks for the forms and an open-addressed table of
// ids, kept at most half full.
#include "search/word_pool.h"

#include <algorithm>
#include <cstring>

namespace korvane {

namespace {

constexpr std::size_t kBlockSize = 64 * 1024;
constexpr std::size_t kFirstSlots = 1024;
constexpr std::uint64_t kMultiplier = 0x9e3779b97f4a7c15ull;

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

// Eight bytes at a time with a multiply each, then a 64-bit finalizer so that
// both the low bits (the table index) and the bits kept beside an id depend
// on every byte: most words are a single step.
std::uint64_t HashOf(std::string_view form) {
  const char* p = form.data();
  std::size_t n = form.size();
  std::uint64_t h = (n + 1) * kMultiplier;
  for (; n >= 8; n -= 8, p += 8) h = (h ^ Load8(p)) * kMultiplier;
  h = (h ^ LoadShort(p, n)) * kMultiplier;
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  return h;
}

constexpr std::size_t kInline = 8;
constexpr std::size_t kLengthBits = 0xff;

std::uint32_t CheckOf(std::uint64_t hash, std::size_t length) {
  return (static_cast<std::uint32_t>(hash >> 32) & ~std::uint32_t{kLengthBits}) |
         static_cast<std::uint32_t>(std::min(length, kLengthBits));
}

// What a slot keeps of a short form: its bytes as one number.
std::uint64_t KeyOf(std::string_view form) {
  if (form.size() > kInline) return 0;
  return form.size() == kInline ? Load8(form.data()) : LoadShort(form.data(), form.size());
}

}  // namespace

TWordPool::TWordPool() : slots_(kFirstSlots) {}

bool TWordPool::Holds(const TSlot& slot, std::string_view form, std::uint64_t key) const {
  // Equal checks mean equal lengths below 255.
  if (form.size() <= kInline) return slot.Key == key;
  if (form.size() < kLengthBits)
    return std::memcmp(reinterpret_cast<const char*>(slot.Key), form.data(), form.size()) == 0;
  return forms_[slot.Id - 1] == form;
}

TWordId TWordPool::Intern(std::string_view form) {
  const std::uint64_t hash = HashOf(form);
  const std::uint32_t check = CheckOf(hash, form.size());
  const std::uint64_t key = KeyOf(form);
  const std::size_t mask = slots_.size() - 1;
  std::size_t at = hash & mask;
  while (slots_[at].Id != kNoWord) {
    if (slots_[at].Check == check && Holds(slots_[at], form, key)) return slots_[at].Id;
    at = (at + 1) & mask;
  }
  if ((forms_.size() + 1) * 2 > slots_.size()) {
    Grow();
    return Intern(form);
  }
  // Room first, growing by doubling, so that a failure below leaves forms_
  // as it was.
  if (forms_.size() == forms_.capacity()) forms_.reserve(std::max<std::size_t>(64, forms_.size() * 2));
  const std::string_view stored = Store(form);
  forms_.push_back(stored);
  const auto id = static_cast<TWordId>(forms_.size());
  slots_[at] = SlotOf(stored, id, check);
  return id;
}

std::string_view TWordPool::Store(std::string_view form) {
  if (form.empty()) return {};
  if (blockUsed_ + form.size() > blockSize_) {
    const std::size_t size = std::max(kBlockSize, form.size());
    blocks_.push_back(std::make_unique<char[]>(size));
    blockSize_ = size;
    blockUsed_ = 0;
  }
  char* to = blocks_.back().get() + blockUsed_;
  std::memcpy(to, form.data(), form.size());
  blockUsed_ += form.size();
  return {to, form.size()};
}

TWordPool::TSlot TWordPool::SlotOf(std::string_view stored, TWordId id, std::uint32_t check) {
  const std::uint64_t key = stored.size() <= kInline
                                ? KeyOf(stored)
                                : static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(stored.data()));
  return {key, id, check};
}

void TWordPool::Grow() {
  std::vector<TSlot> slots(slots_.size() * 2);
  const std::size_t mask = slots.size() - 1;
  for (std::size_t k = 0; k < forms_.size(); ++k) {
    const std::uint64_t hash = HashOf(forms_[k]);
    std::size_t at = hash & mask;
    while (slots[at].Id != kNoWord) at = (at + 1) & mask;
    slots[at] = SlotOf(forms_[k], static_cast<TWordId>(k + 1), CheckOf(hash, forms_[k].size()));
  }
  slots_ = std::move(slots);
}

}  // namespace korvane
