// TByteClassMasks: two classes of bytes looked up 64 bytes at a time, each
// class giving a bit mask with bit i for the i-th byte.
//
// The word count splits whole texts into words; looking up every byte in a
// table and branching at every word edge costs more than the rest of the
// count. With the classes as masks, the word edges are a few bit operations
// away. Where the processor has AVX2 the 256-entry membership of each class
// is tested 32 bytes at a time (split by the bytes' low and high halves into
// two 16-entry shuffles); elsewhere the table is read byte by byte.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace korvane {

class TByteClassMasks {
 public:
  static constexpr std::size_t kChunk = 64;
  // A byte's classes as bits of its entry in a table of 256.
  static constexpr std::uint8_t kFirstClass = 1;
  static constexpr std::uint8_t kSecondClass = 2;

  // Masks of the classes that kinds gives each byte. vectors false keeps
  // to the byte-by-byte path (which answers the same, more slowly).
  explicit TByteClassMasks(const std::array<std::uint8_t, 256>& kinds, bool vectors = true);

  // The masks of the first and second class for the 64 bytes at p.
  void Classify(const unsigned char* p, std::uint64_t& first, std::uint64_t& second) const;
  // The same for the n bytes at p, n at most 64; bits from n on are clear.
  void ClassifyShort(const unsigned char* p, std::size_t n, std::uint64_t& first, std::uint64_t& second) const;

 private:
  // For one class: for bytes below 128 and from 128, by the byte's low four
  // bits, a row of eight membership bits, one for each value of its high
  // bits (mod 8).
  struct NibbleRows {
    alignas(16) std::uint8_t Low[16] = {};
    alignas(16) std::uint8_t High[16] = {};
  };
  static NibbleRows RowsOf(const std::array<std::uint8_t, 256>& kinds, std::uint8_t kind);
  void ClassifyWithVectors(const unsigned char* p, std::uint64_t& first, std::uint64_t& second) const;

  std::array<std::uint8_t, 256> kinds_;
  bool vectors_ = false;
  NibbleRows first_;
  NibbleRows second_;
};

}  // namespace korvane
