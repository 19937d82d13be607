// Bit masks of 64 bytes against a byte set: the vector classification, the
// table lookup and the set itself agree on every byte value, in every bit
// position, and a short read leaves the bits past its end clear; searches,
// run counts and byte positions over stretches agree with a byte-at-a-time
// reading.
#include "corpus/byte_set_mask.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <stdexcept>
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

// Searching and counting runs over stretches of every length from every
// start, so that stretches begin and end at every offset of a 64-byte chunk.
TEST(ByteSetMaskTest, FindFirstAndRunStartsOverStretches) {
  std::vector<unsigned char> bytes;
  std::uint32_t seed = 7;
  for (int i = 0; i < 400; ++i) {
    seed = seed * 1103515245u + 12345u;
    // Mostly letters and spaces, so that runs of every length occur.
    const unsigned r = (seed >> 16) & 0xFF;
    bytes.push_back(static_cast<unsigned char>(r < 40 ? ' ' : r < 200 ? 'a' + r % 26 : r));
  }
  for (const CharSet& set : Sets()) {
    for (const bool vector : {true, false}) {
      const TByteSetMask mask(set, vector);
      for (std::size_t at : {0, 1, 31, 63, 64, 100}) {
        for (std::size_t count = 0; at + count <= bytes.size(); count += (count < 140 ? 1 : 37)) {
          const unsigned char* p = bytes.data() + at;
          std::size_t first = count;
          std::int64_t starts = 0;
          for (bool before : {false, true}) {
            bool in = before;
            starts = 0;
            for (std::size_t j = 0; j < count; ++j) {
              if (set.test(p[j]) && !in) ++starts;
              in = set.test(p[j]);
            }
            bool inRun = before;
            ASSERT_EQ(mask.CountRunStarts(p, count, inRun), starts) << at << "+" << count << " vector " << vector;
            ASSERT_EQ(inRun, in) << at << "+" << count << " vector " << vector;
          }
          for (std::size_t j = 0; j < count && first == count; ++j)
            if (set.test(p[j])) first = j;
          ASSERT_EQ(mask.FindFirst(p, count), first) << at << "+" << count << " vector " << vector;
        }
      }
    }
  }
}

TEST(ByteSetMaskTest, PositionsOfEveryValue) {
  // Every byte value once in 256 bytes, then stretches where a value stands
  // at most 64 times in 64 bytes.
  std::vector<unsigned char> bytes;
  for (int c = 0; c < 256; ++c) bytes.push_back(static_cast<unsigned char>((c * 91) & 0xFF));
  for (int c = 0; c < 300; ++c) bytes.push_back(c < 64 || c % 7 < 3 || c % 11 == 0 ? '\n' : '\r');
  for (int value : {0, int{'\n'}, int{'\r'}, 0x7F, 0x80, 0xFF}) {
    for (std::size_t at : {0, 5, 16, 40, 256, 270}) {
      for (std::size_t count : {0, 1, 15, 16, 17, 63, 64, 65, 200, 280}) {
        std::vector<std::int32_t> expected;
        for (std::size_t j = 0; j < count; ++j)
          if (bytes[at + j] == value) expected.push_back(1000 + static_cast<std::int32_t>(j));
        for (const bool vector : {true, false}) {
          std::vector<std::int32_t> positions(count + kPositionSlack, -7);
          positions.resize(PositionsOf(static_cast<unsigned char>(value), bytes.data() + at, count, 1000, positions,
                                       vector));
          EXPECT_EQ(positions, expected) << value << " at " << at << "+" << count << " vector " << vector;
          // The same, unless a byte turns up that must not.
          for (int absent : {0x80, int{'\r'}}) {
            if (absent == value) continue;
            const bool present = std::find(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                           bytes.begin() + static_cast<std::ptrdiff_t>(at + count),
                                           absent) != bytes.begin() + static_cast<std::ptrdiff_t>(at + count);
            std::vector<std::int32_t> unless(count + kPositionSlack);
            const std::optional<std::size_t> found = PositionsOfUnless(
                static_cast<unsigned char>(value), static_cast<unsigned char>(absent), bytes.data() + at, count, 1000,
                unless, vector);
            ASSERT_EQ(found.has_value(), !present) << value << " unless " << absent << " at " << at << "+" << count;
            if (found) {
              unless.resize(*found);
              EXPECT_EQ(unless, expected) << value << " unless " << absent << " at " << at << "+" << count;
            }
          }
        }
      }
    }
  }
  std::vector<std::int32_t> tooSmall(10 + kPositionSlack - 1);
  EXPECT_THROW(PositionsOf('a', bytes.data(), 10, 0, tooSmall), std::length_error);
}

}  // namespace
}  // namespace korvane
