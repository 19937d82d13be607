// TByteSetMask: which of 64 consecutive bytes belong to a set of byte values,
// as the bits of one 64-bit word (bit j for byte j). Passes that read every
// byte of a text (counting its words, finding its line breaks) test 64 bytes
// at once this way and then work on the bits: a run of word characters is a
// run of ones, a word start a one after a zero.
//
// Where the processor has AVX2, 32 bytes are classified with two 16-entry
// nibble tables (vpshufb) whatever the set; elsewhere each byte is looked up
// in a 256-entry table. Both give the same bits.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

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

  bool Empty() const { return empty_; }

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
  bool empty_ = true;
};

// The bits of bytes[0, 64) equal to value (bit j for byte j).
std::uint64_t EqualByteMask(const unsigned char* bytes, unsigned char value);

}  // namespace korvane
