// TByteClassMasks: the byte-by-byte path and the AVX2 path. See
// byte_class_masks.h.
#include "corpus/byte_class_masks.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// Marks builds that compile the AVX2 path; whether it runs is decided per processor in the
// constructor.
#define KORVANE_BYTE_CLASS_AVX2 1
#include <immintrin.h>
#endif

namespace korvane {

TByteClassMasks::TByteClassMasks(const std::array<std::uint8_t, 256>& kinds, bool vectors)
    : kinds_(kinds), first_(RowsOf(kinds, kFirstClass)), second_(RowsOf(kinds, kSecondClass)) {
#ifdef KORVANE_BYTE_CLASS_AVX2
  // Checked at run time, since an x86-64 build may run without AVX2; where the macro is absent,
  // vectors_ keeps its default false and every call reads the table.
  vectors_ = vectors && __builtin_cpu_supports("avx2");
#else
  (void)vectors;
#endif
}

TByteClassMasks::NibbleRows TByteClassMasks::RowsOf(const std::array<std::uint8_t, 256>& kinds,
                                                    std::uint8_t kind) {
  NibbleRows rows;
  for (int c = 0; c < 256; ++c) {
    if ((kinds[c] & kind) == 0) continue;
    std::uint8_t* row = c < 128 ? rows.Low : rows.High;
    // Byte c sets bit (c >> 4) & 7 in row c & 15 of its half: 0x41 sets bit 4 of Low[1], 0xC1 bit
    // 4 of High[1].
    row[c & 0x0F] |= static_cast<std::uint8_t>(1u << ((c >> 4) & 7));
  }
  return rows;
}

void TByteClassMasks::ClassifyShort(const unsigned char* p, std::size_t n, std::uint64_t& first,
                                    std::uint64_t& second) const {
  first = 0;
  second = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint64_t kind = kinds_[p[i]];
    first |= (kind & kFirstClass) << i;
    // The second class is bit 1 of the entry, moved down to bit 0 before going to bit i.
    second |= ((kind & kSecondClass) >> 1) << i;
  }
}

void TByteClassMasks::Classify(const unsigned char* p, std::uint64_t& first, std::uint64_t& second) const {
  if (vectors_)
    ClassifyWithVectors(p, first, second);
  else
    ClassifyShort(p, kChunk, first, second);
}

#ifdef KORVANE_BYTE_CLASS_AVX2

namespace {

// The membership of 32 bytes in one class: the row of each byte's low four
// bits (from the table of its half: a shuffle gives zero for an index with
// the top bit set, so each table answers only for its own half), tested at
// the bit of its high bits.
__attribute__((target("avx2"))) std::uint32_t Members(__m256i bytes, __m256i flipped, __m256i highBit,
                                                      __m256i low, __m256i high) {
  // flipped clears the top bit of bytes from 128 and sets it for the rest, so for each byte only
  // the table of its half is read and the other shuffle gives zero.
  const __m256i rows = _mm256_or_si256(_mm256_shuffle_epi8(low, bytes), _mm256_shuffle_epi8(high, flipped));
  const __m256i hit = _mm256_cmpeq_epi8(_mm256_and_si256(rows, highBit), highBit);
  return static_cast<std::uint32_t>(_mm256_movemask_epi8(hit));
}

__attribute__((target("avx2"))) __m256i Rows(const std::uint8_t* row) {
  // The aligned load relies on NibbleRows' alignas(16); the rows are copied to both 128-bit lanes
  // because a shuffle looks up only within its own lane.
  return _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(row)));
}

}  // namespace

__attribute__((target("avx2"))) void TByteClassMasks::ClassifyWithVectors(const unsigned char* p,
                                                                           std::uint64_t& first,
                                                                           std::uint64_t& second) const {
  // Entry h gives 1 << (h & 7) in each lane, so high nibbles 8 to 15 pick the same bit RowsOf set
  // for them.
  const __m256i bitOfHigh = _mm256_setr_epi8(1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128,  //
                                             1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128);
  const __m256i firstLow = Rows(first_.Low);
  const __m256i firstHigh = Rows(first_.High);
  const __m256i secondLow = Rows(second_.Low);
  const __m256i secondHigh = Rows(second_.High);
  first = 0;
  second = 0;
  for (int half = 0; half < 2; ++half) {
    const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32 * half));
    const __m256i flipped = _mm256_xor_si256(bytes, _mm256_set1_epi8(-128));
    // The 16-bit shift pulls bits in from the neighbouring byte, which the 0x0F mask removes.
    const __m256i highNibble = _mm256_and_si256(_mm256_srli_epi16(bytes, 4), _mm256_set1_epi8(0x0F));
    const __m256i highBit = _mm256_shuffle_epi8(bitOfHigh, highNibble);
    first |= std::uint64_t{Members(bytes, flipped, highBit, firstLow, firstHigh)} << (32 * half);
    second |= std::uint64_t{Members(bytes, flipped, highBit, secondLow, secondHigh)} << (32 * half);
  }
}

#else

void TByteClassMasks::ClassifyWithVectors(const unsigned char* p, std::uint64_t& first,
                                          std::uint64_t& second) const {
  ClassifyShort(p, kChunk, first, second);
}

#endif

}  // namespace korvane
