// The blocks a file's readers share; see read_cache.h.
#include "corpus/read_cache.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace korvane {

TReadCache::TReadCache(TFileRead readFile) : readFile_(std::move(readFile)) {}

TReadCache::TBlock* TReadCache::Find(std::int32_t offset) {
  for (TBlock& block : blocks_)
    if (block.start >= 0 && offset >= block.start && offset - block.start < block.length) return &block;
  return nullptr;
}

TReadCache::TBlock& TReadCache::Fill(std::int32_t offset) {
  const std::int32_t start = offset - offset % kBlockSize;
  // A short read of the same block is read again in its own place, so that
  // no two blocks ever hold the same bytes.
  TBlock* target = nullptr;
  for (TBlock& block : blocks_)
    if (block.start == start) target = &block;
  if (target == nullptr) {
    // An empty block first, then the one least recently used.
    const auto age = [](const TBlock& block) { return block.start < 0 ? 0 : block.lastUse; };
    target = &*std::min_element(blocks_.begin(), blocks_.end(),
                                [&](const TBlock& a, const TBlock& b) { return age(a) < age(b); });
  }
  if (!target->bytes) target->bytes = std::make_unique<char[]>(kBlockSize);
  // Until the read is done the block holds nothing: a read that throws
  // leaves no half-filled block behind.
  target->start = -1;
  const std::int32_t length = readFile_(target->bytes.get(), kBlockSize, start);
  target->start = start;
  target->length = std::clamp(length, 0, kBlockSize);
  return *target;
}

std::int32_t TReadCache::Read(char* buffer, std::int32_t count, std::int32_t offset) {
  std::int32_t total = 0;
  while (total < count) {
    const std::int32_t at = offset + total;
    TBlock* block = Find(at);
    if (block == nullptr) {
      block = &Fill(at);
      // Nothing there yet: the file ends before at.
      if (at - block->start >= block->length) break;
    }
    const std::int32_t n = std::min(count - total, block->length - (at - block->start));
    std::memcpy(buffer + total, block->bytes.get() + (at - block->start), static_cast<std::size_t>(n));
    block->lastUse = ++clock_;
    total += n;
  }
  return total;
}

void TReadCache::Forget(std::int32_t from, std::int32_t to) {
  for (TBlock& block : blocks_)
    if (block.start >= 0 && block.start < to && from < std::int64_t{block.start} + kBlockSize) block.start = -1;
}

void TReadCache::Release() {
  for (TBlock& block : blocks_) block = TBlock();
}

}  // namespace korvane
