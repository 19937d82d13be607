// Bit masks of 64 bytes against a byte set: the vector classification, the
// table lookup and the set itself agree on every byte value, in every bit
// position, and a short read leaves the bits past its end clear.
#include "corpus/byte_set_mask.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace korvane {
namespace {

std::uint64_t ReferenceMask(const CharSet& set, const unsigned char* bytes, std::size_t count) {
  std::uint64_t mask = 0;
  for (std::size_t j = 0; j < count; ++j)
    if (set.test(bytes[j])) mask |= std::uint64_t{1} << j;
  return mask;
}

std::vector<CharSet> Sets() {
  std::vector<CharSet> sets;
  sets.emplace_back();                  // empty
  sets.emplace_back().set();            // every byte
  CharSet delimiters;                   // the usual word delimiters with bytes 0 to 32
  for (int c = 0; c <= 32; ++c) delimiters.set(static_cast<std::size_t>(c));
  for (const char* p = kDefaultNonWordChars; *p != 0; ++p) delimiters.set(static_cast<unsigned char>(*p));
  sets.push_back(delimiters);
  sets.push_back(~delimiters);
  CharSet corners;                      // the first and last value of every nibble row
  for (int c : {0x00, 0x0F, 0x70, 0x7F, 0x80, 0x8F, 0xF0, 0xFF}) corners.set(static_cast<std::size_t>(c));
  sets.push_back(corners);
  std::uint32_t seed = 99;
  for (int round = 0; round < 6; ++round) {
    CharSet random;
    for (int c = 0; c < 256; ++c) {
      seed = seed * 1103515245u + 12345u;
      random.set(static_cast<std::size_t>(c), ((seed >> 16) & 3) == 0);
    }
    sets.push_back(random);
  }
  return sets;
}

TEST(ByteSetMaskTest, VectorAndTableAgreeWithTheSet) {
  // Every byte value in every bit position: 256 + 63 bytes, read from each start.
  std::vector<unsigned char> bytes;
  for (int c = 0; c < 256 + 63; ++c) bytes.push_back(static_cast<unsigned char>((c * 37) & 0xFF));
  for (const CharSet& set : Sets()) {
    const TByteSetMask vector(set, true), table(set, false);
    EXPECT_EQ(vector.Empty(), set.none());
    for (std::size_t at = 0; at + 64 <= bytes.size(); ++at) {
      const std::uint64_t expected = ReferenceMask(set, bytes.data() + at, 64);
      ASSERT_EQ(vector.Of(bytes.data() + at), expected) << set << " at " << at;
      ASSERT_EQ(table.Of(bytes.data() + at), expected) << set << " at " << at;
    }
    for (std::size_t count = 0; count <= 64; ++count) {
      const std::uint64_t expected = ReferenceMask(set, bytes.data() + 100, count);
      EXPECT_EQ(vector.OfFirst(bytes.data() + 100, count), expected) << count;
      EXPECT_EQ(table.OfFirst(bytes.data() + 100, count), expected) << count;
    }
  }
}

TEST(ByteSetMaskTest, EqualBytesOfEveryValue) {
  std::vector<unsigned char> bytes;
  for (int c = 0; c < 256 + 63; ++c) bytes.push_back(static_cast<unsigned char>((c * 91) & 0xFF));
  for (int value : {0, int{'\n'}, int{'\r'}, 0x7F, 0x80, 0xFF}) {
    CharSet one;
    one.set(static_cast<std::size_t>(value));
    for (std::size_t at = 0; at + 64 <= bytes.size(); at += 7)
      ASSERT_EQ(EqualByteMask(bytes.data() + at, static_cast<unsigned char>(value)),
                ReferenceMask(one, bytes.data() + at, 64))
          << value << " at " << at;
  }
}

}  // namespace
}  // namespace korvane
