// The word pool: byte blocks for the forms and an open-addressed table of
// ids, kept at most half full.
#include "search/word_pool.h"

#include <algorithm>
#include <cstring>

namespace korvane {

namespace {

constexpr std::size_t kBlockSize = 64 * 1024;
constexpr std::size_t kFirstSlots = 1024;

// FNV-1a over the bytes, then a 64-bit finalizer: FNV's low bits depend
// only on the low bits of what came before, and the table's size is a power
// of two, so without the final mixing words crowd into a few runs of slots.
std::size_t HashOf(std::string_view form) {
  std::uint64_t h = 14695981039346656037ull;
  for (const char c : form) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ull;
  h ^= h >> 33;
  return static_cast<std::size_t>(h);
}

}  // namespace

TWordPool::TWordPool() : slots_(kFirstSlots, kNoWord) {}

TWordId TWordPool::Intern(std::string_view form) {
  const std::size_t mask = slots_.size() - 1;
  std::size_t at = HashOf(form) & mask;
  while (slots_[at] != kNoWord) {
    if (forms_[slots_[at] - 1] == form) return slots_[at];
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
  slots_[at] = id;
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

void TWordPool::Grow() {
  std::vector<TWordId> slots(slots_.size() * 2, kNoWord);
  const std::size_t mask = slots.size() - 1;
  for (std::size_t k = 0; k < forms_.size(); ++k) {
    std::size_t at = HashOf(forms_[k]) & mask;
    while (slots[at] != kNoWord) at = (at + 1) & mask;
    slots[at] = static_cast<TWordId>(k + 1);
  }
  slots_ = std::move(slots);
}

}  // namespace korvane
