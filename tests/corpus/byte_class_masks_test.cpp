// The class masks against the table they were made from, on both paths:
// every byte value at every position of a chunk, for class tables of the
// kinds the word scanner builds and for scattered ones.
#include "corpus/byte_class_masks.h"

#include <gtest/gtest.h>

#include <string>

namespace korvane {
namespace {

using Kinds = std::array<std::uint8_t, 256>;

Kinds Scattered(unsigned seed) {
  Kinds kinds{};
  for (int c = 0; c < 256; ++c) kinds[c] = static_cast<std::uint8_t>((c * 37 + seed * 101 + (c >> 3) * seed) % 4);
  return kinds;
}

TEST(ByteClassMasks, AgreeWithTheTableAtEveryByteAndPosition) {
  Kinds letters{};
  for (int c = 0; c < 256; ++c)
    letters[c] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 0xC0 ? TByteClassMasks::kFirstClass : 0;
  letters[0] = letters['<'] = TByteClassMasks::kSecondClass;
  Kinds all{};
  all.fill(TByteClassMasks::kFirstClass | TByteClassMasks::kSecondClass);
  const struct {
    const char* name;
    Kinds kinds;
  } tables[] = {{"letters with reader bytes", letters}, {"none", Kinds{}}, {"all", all},
                {"scattered 1", Scattered(1)},       {"scattered 2", Scattered(2)}, {"scattered 3", Scattered(3)}};

  // 320 bytes, so that every byte value meets every chunk position.
  unsigned char text[320 + TByteClassMasks::kChunk];
  for (std::size_t i = 0; i < sizeof text; ++i) text[i] = static_cast<unsigned char>(i * 13 + i / 256);
  for (const auto& table : tables) {
    for (const bool vectors : {true, false}) {
      SCOPED_TRACE(std::string(table.name) + (vectors ? ", vectors" : ", bytes"));
      const TByteClassMasks masks(table.kinds, vectors);
      for (std::size_t at = 0; at + TByteClassMasks::kChunk <= sizeof text; ++at) {
        std::uint64_t first = 0;
        std::uint64_t second = 0;
        masks.Classify(text + at, first, second);
        std::uint64_t shortFirst = 0;
        std::uint64_t shortSecond = 0;
        const std::size_t n = at % TByteClassMasks::kChunk;
        masks.ClassifyShort(text + at, n, shortFirst, shortSecond);
        for (std::size_t i = 0; i < TByteClassMasks::kChunk; ++i) {
          const std::uint8_t kind = table.kinds[text[at + i]];
          ASSERT_EQ((first >> i) & 1, (kind & TByteClassMasks::kFirstClass) != 0) << "at " << at << " + " << i;
          ASSERT_EQ((second >> i) & 1, (kind & TByteClassMasks::kSecondClass) != 0) << "at " << at << " + " << i;
          ASSERT_EQ((shortFirst >> i) & 1, i < n && (kind & TByteClassMasks::kFirstClass) != 0) << at;
          ASSERT_EQ((shortSecond >> i) & 1, i < n && (kind & TByteClassMasks::kSecondClass) != 0) << at;
        }
      }
    }
  }
}

}  // namespace
}  // namespace korvane
