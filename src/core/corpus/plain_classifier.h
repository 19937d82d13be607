// TPlainClassifier: the classes of a stretch of text that lies outside any
// tag, where no byte changes the reader's state. Each byte's class is a
// lookup in one 256-entry table, except that a line feed after a carriage
// return is white space, not a line break: its class is one lower.
//
// Type maps are built from such stretches, a few dozen bytes between two
// hits, so the lookups run 64 bytes at a time with AVX-512 VBMI (two
// 128-entry byte permutes and masked loads and stores, which take a short
// stretch in one step), 32 at a time with AVX2 (one nibble lookup per bit of
// the class), and a byte at a time elsewhere. The vector tables are built
// once, when the reader's settings change; all three give the same classes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "corpus/concord_config.h"

namespace korvane {

class TPlainClassifier {
 public:
  // The ways of classifying, slowest first.
  enum class TUnit : std::uint8_t { Scalar, Avx2, Avx512Vbmi };

  // The fastest unit this processor runs.
  static TUnit BestUnit();

  // classes: each byte's class (0 to 7); lowerAfterReturn: the bytes whose
  // class is one lower after a carriage return (a line feed that is a
  // delimiter; their class must not be 0). unit falls back to the fastest
  // one this processor runs when it cannot run the one asked for.
  TPlainClassifier(const std::array<std::uint8_t, 256>& classes, const CharSet& lowerAfterReturn,
                   TUnit unit = BestUnit());
  TPlainClassifier() : TPlainClassifier({}, CharSet{}) {}

  TUnit Unit() const { return unit_; }

  // Writes the classes of bytes[0, count) to out[0, count) and returns
  // out + count; before is the byte before bytes[0] (0 when none). Reads
  // only bytes[0, count).
  std::uint8_t* Classify(const unsigned char* bytes, std::size_t count, unsigned char before,
                         std::uint8_t* out) const;

 private:
  // Bit 3 of an entry marks the bytes of lowerAfterReturn.
  static constexpr std::uint8_t kLowerBit = 0x08;
  static constexpr std::uint8_t kClassBits = 0x07;

  std::uint8_t* ClassifyScalar(const unsigned char* bytes, std::size_t count, unsigned char before,
                               std::uint8_t* out) const;

  // The entries (class | kLowerBit), for the scalar loop and the 64-byte
  // permutes alike.
  alignas(64) std::array<std::uint8_t, 256> entries_{};
  // For AVX2, one bit of the entries at a time: row r of lowRows_[b] has bit
  // h set when byte value 16 h + r has bit b (h < 8); highRows_ the same for
  // 16 (h + 8) + r. Each row table is stored twice, once for each lane.
  alignas(32) std::array<std::array<std::uint8_t, 32>, 4> lowRows_{};
  alignas(32) std::array<std::array<std::uint8_t, 32>, 4> highRows_{};
  TUnit unit_;
};

}  // namespace korvane
