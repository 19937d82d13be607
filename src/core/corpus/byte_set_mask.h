// TByteSetMask: which of 64 consecutive bytes belong to a set of byte values,
// as the bits of one 64-bit word (bit j for byte j). Passes that read every
// byte of a text (counting its words, finding its line breaks) test 64 bytes
// at once this way and then work on the bits: a run of word characters is a
// run of ones, a word start a one after a zero.
//
// Where the processor has AVX2, 32 bytes are classified with two 16-entry
// nibble tables (vpshufb) whatever the set; elsewhere each byte is looked up
// in a 256-entry table. Both give the same bits. The searches and counts over
// longer stretches loop inside one call, so that the vector code runs
// without a call per 64 bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "corpus/concord_config.h"

namespace korvane {

class TByteSetMask {
 public:
  static constexpr std::size_t kWidth = 64;

  // vector: use the AVX2 classification; false forces the table lookup.
  explicit TByteSetMask(const CharSet& set, bool vector = VectorUnitPresent());

  // The members among bytes[0, 64); all 64 bytes must be readable.
  std::uint64_t Of(const unsigned char* bytes) const;
  // The members among bytes[0, count) for count <= 64; bits from count on
  // are 0. Reads only the count bytes.
  std::uint64_t OfFirst(const unsigned char* bytes, std::size_t count) const;

  // Where the first member among bytes[0, count) is; count when none is.
  std::size_t FindFirst(const unsigned char* bytes, std::size_t count) const;
  // The number of runs of members that start among bytes[0, count); inRun
  // says whether a run goes on from the byte before, and receives whether
  // one goes on past the last.
  std::int64_t CountRunStarts(const unsigned char* bytes, std::size_t count, bool& inRun) const;

  bool Empty() const { return members_ == 0; }

  // True when this processor runs the AVX2 classification.
  static bool VectorUnitPresent();

 private:
  // Row r of lowRows_ has bit h set when byte value 16 h + r is a member
  // (h < 8); highRows_ the same for 16 (h + 8) + r. Each row table is stored
  // twice, once for each 128-bit lane.
  alignas(32) std::array<std::uint8_t, 32> lowRows_{};
  alignas(32) std::array<std::uint8_t, 32> highRows_{};
  std::array<std::uint8_t, 256> member_{};
  bool vector_;
  int members_ = 0;                // how many byte values the set holds
  unsigned char firstMember_ = 0;  // the lowest of them
};

// Room that PositionsOf needs in its output beyond the positions it finds:
// it writes a few values ahead without testing how many there are, so that
// the many short lines of real text cost no mispredicted branch each.
inline constexpr std::size_t kPositionSlack = 64;

// Writes base + j for every j in [0, count) where bytes[j] is value, in
// order, to the front of positions, and returns how many it wrote. positions
// must hold count + kPositionSlack values (std::length_error otherwise).
// vector: use AVX2 where present; false forces the portable code.
std::size_t PositionsOf(unsigned char value, const unsigned char* bytes, std::size_t count, std::int32_t base,
                        std::span<std::int32_t> positions, bool vector = TByteSetMask::VectorUnitPresent());
// PositionsOf, unless the byte absent occurs among bytes[0, count): then
// none (and positions holds nothing of use). One pass, where looking for
// absent first would read the bytes twice.
std::optional<std::size_t> PositionsOfUnless(unsigned char value, unsigned char absent, const unsigned char* bytes,
                                             std::size_t count, std::int32_t base, std::span<std::int32_t> positions,
                                             bool vector = TByteSetMask::VectorUnitPresent());

}  // namespace korvane
