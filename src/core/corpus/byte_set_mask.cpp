// Classifying 64 bytes at once against a set of byte values.
#include "corpus/byte_set_mask.h"

#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define KORVANE_X86_VECTOR 1
#include <immintrin.h>
#endif

namespace korvane {

namespace {

#ifdef KORVANE_X86_VECTOR

// A byte v belongs to the set when the row of its low nibble (from the low or
// the high table, by v's top bit) has the bit of its high nibble (mod 8) set.
__attribute__((target("avx2"))) std::uint64_t VectorMask(const std::uint8_t* lowRows, const std::uint8_t* highRows,
                                                          const unsigned char* bytes) {
  const __m256i low = _mm256_load_si256(reinterpret_cast<const __m256i*>(lowRows));
  const __m256i high = _mm256_load_si256(reinterpret_cast<const __m256i*>(highRows));
  const __m256i bitOfRow = _mm256_setr_epi8(1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128,  //
                                            1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128);
  const __m256i nibble = _mm256_set1_epi8(0x0F);
  std::uint64_t mask = 0;
  for (int half = 0; half < 2; ++half) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + 32 * half));
    const __m256i lowNibble = _mm256_and_si256(v, nibble);
    const __m256i highNibble = _mm256_and_si256(_mm256_srli_epi16(v, 4), nibble);
    const __m256i rows =
        _mm256_blendv_epi8(_mm256_shuffle_epi8(low, lowNibble), _mm256_shuffle_epi8(high, lowNibble), v);
    const __m256i bit = _mm256_shuffle_epi8(bitOfRow, highNibble);
    const __m256i hit = _mm256_cmpeq_epi8(_mm256_and_si256(rows, bit), bit);
    mask |= static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(hit))) << (32 * half);
  }
  return mask;
}

#endif

}  // namespace

bool TByteSetMask::VectorUnitPresent() {
#ifdef KORVANE_X86_VECTOR
  return __builtin_cpu_supports("avx2");
#else
  return false;
#endif
}

TByteSetMask::TByteSetMask(const CharSet& set, bool vector) : vector_(vector && VectorUnitPresent()) {
  for (int value = 0; value < 256; ++value) {
    if (!set.test(static_cast<std::size_t>(value))) continue;
    empty_ = false;
    member_[static_cast<std::size_t>(value)] = 1;
    const auto row = static_cast<std::size_t>(value & 0x0F);
    const auto bit = static_cast<std::uint8_t>(1u << ((value >> 4) & 7));
    auto& rows = value < 128 ? lowRows_ : highRows_;
    rows[row] |= bit;
    rows[row + 16] |= bit;
  }
}

std::uint64_t TByteSetMask::Of(const unsigned char* bytes) const {
#ifdef KORVANE_X86_VECTOR
  if (vector_) return VectorMask(lowRows_.data(), highRows_.data(), bytes);
#endif
  // Independent lookups, so that they overlap instead of waiting on each other.
  std::uint64_t mask = 0;
  for (std::size_t j = 0; j < kWidth; ++j) mask |= static_cast<std::uint64_t>(member_[bytes[j]]) << j;
  return mask;
}

std::uint64_t TByteSetMask::OfFirst(const unsigned char* bytes, std::size_t count) const {
  if (count >= kWidth) return Of(bytes);
  unsigned char padded[kWidth] = {};
  std::memcpy(padded, bytes, count);
  return Of(padded) & ((std::uint64_t{1} << count) - 1);
}

std::uint64_t EqualByteMask(const unsigned char* bytes, unsigned char value) {
#ifdef KORVANE_X86_VECTOR
  // SSE2 is part of every x86-64 processor.
  const __m128i wanted = _mm_set1_epi8(static_cast<char>(value));
  std::uint64_t mask = 0;
  for (int quarter = 0; quarter < 4; ++quarter) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * quarter));
    mask |= static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, wanted))))
            << (16 * quarter);
  }
  return mask;
#else
  std::uint64_t mask = 0;
  for (std::size_t j = 0; j < TByteSetMask::kWidth; ++j) mask |= static_cast<std::uint64_t>(bytes[j] == value) << j;
  return mask;
#endif
}

}  // namespace korvane
