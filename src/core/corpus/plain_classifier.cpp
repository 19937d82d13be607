// Classifying a stretch outside any tag: one table lookup a byte, and the
// class of a byte after a carriage return one lower where the table says so.
#include "corpus/plain_classifier.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define KORVANE_X86_VECTOR 1
#include <immintrin.h>
// Functions compiled for these units run only after BestUnit found them.
#define KORVANE_AVX2 __attribute__((target("avx2")))
#define KORVANE_VBMI __attribute__((target("avx512f,avx512bw,avx512vbmi")))
#endif

namespace korvane {

namespace {

#ifdef KORVANE_X86_VECTOR

// 64 bytes a step. The entries of bytes 0-127 come from one two-table
// permute, those of 128-255 from another, and the byte's top bit picks
// between them; the byte before each byte comes from a third permute over
// the previous step's bytes and this step's. The last, short step loads and
// stores under a mask, so nothing beyond count is read or written.
KORVANE_VBMI std::uint8_t* ClassifyVbmi(const std::uint8_t* entries, const unsigned char* bytes, std::size_t count,
                                        unsigned char before, std::uint8_t* out) {
  const __m512i table0 = _mm512_load_si512(entries);
  const __m512i table1 = _mm512_load_si512(entries + 64);
  const __m512i table2 = _mm512_load_si512(entries + 128);
  const __m512i table3 = _mm512_load_si512(entries + 192);
  const __m512i classBits = _mm512_set1_epi8(0x07);
  const __m512i lowerBit = _mm512_set1_epi8(0x08);
  const __m512i one = _mm512_set1_epi8(1);
  const __m512i carriageReturn = _mm512_set1_epi8('\r');
  // Index 63 + j: byte 63 of the previous step for j = 0, byte j - 1 of this
  // step after it.
  alignas(64) std::uint8_t shift[64];
  for (int j = 0; j < 64; ++j) shift[j] = static_cast<std::uint8_t>(63 + j);
  const __m512i previousIndex = _mm512_load_si512(shift);
  __m512i last = _mm512_set1_epi8(static_cast<char>(before));
  for (std::size_t i = 0; i < count; i += 64) {
    const std::size_t n = std::min<std::size_t>(64, count - i);
    const __mmask64 live = n == 64 ? ~__mmask64{0} : (__mmask64{1} << n) - 1;
    const __m512i v = _mm512_maskz_loadu_epi8(live, bytes + i);
    const __m512i low = _mm512_permutex2var_epi8(table0, v, table1);
    const __m512i high = _mm512_permutex2var_epi8(table2, v, table3);
    const __m512i entry = _mm512_mask_blend_epi8(_mm512_movepi8_mask(v), low, high);
    const __m512i previous = _mm512_permutex2var_epi8(last, previousIndex, v);
    const __mmask64 lower =
        _mm512_test_epi8_mask(entry, lowerBit) & _mm512_cmpeq_epi8_mask(previous, carriageReturn);
    __m512i classes = _mm512_and_si512(entry, classBits);
    classes = _mm512_mask_sub_epi8(classes, lower, classes, one);
    _mm512_mask_storeu_epi8(out + i, live, classes);
    last = v;
  }
  return out + count;
}

// 32 bytes a step, one bit of the entries at a time: a byte has bit b when
// the row of its low nibble (from the low or the high table, by its top bit)
// has the bit of its high nibble (mod 8) set. A short last step works on a
// padded copy.
class TAvx2Classes {
 public:
  KORVANE_AVX2 TAvx2Classes(const std::array<std::array<std::uint8_t, 32>, 4>& lowRows,
                            const std::array<std::array<std::uint8_t, 32>, 4>& highRows) {
    for (int b = 0; b < 4; ++b) {
      low_[b] = _mm256_load_si256(reinterpret_cast<const __m256i*>(lowRows[b].data()));
      high_[b] = _mm256_load_si256(reinterpret_cast<const __m256i*>(highRows[b].data()));
    }
  }

  // The entries of bytes v.
  KORVANE_AVX2 __m256i Entries(__m256i v) const {
    const __m256i nibble = _mm256_set1_epi8(0x0F);
    const __m256i bitOfRow = _mm256_setr_epi8(1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128,  //
                                              1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128);
    const __m256i lowNibble = _mm256_and_si256(v, nibble);
    const __m256i bit = _mm256_shuffle_epi8(bitOfRow, _mm256_and_si256(_mm256_srli_epi16(v, 4), nibble));
    __m256i entries = _mm256_setzero_si256();
    for (int b = 0; b < 4; ++b) {
      const __m256i rows =
          _mm256_blendv_epi8(_mm256_shuffle_epi8(low_[b], lowNibble), _mm256_shuffle_epi8(high_[b], lowNibble), v);
      const __m256i has = _mm256_cmpeq_epi8(_mm256_and_si256(rows, bit), bit);
      entries = _mm256_or_si256(entries, _mm256_and_si256(has, _mm256_set1_epi8(static_cast<char>(1 << b))));
    }
    return entries;
  }

  // The classes of v, given the 32 bytes before it in last.
  KORVANE_AVX2 __m256i Classes(__m256i v, __m256i last) const {
    const __m256i entries = Entries(v);
    // The byte before each: last's byte 31, then v's bytes 0-30.
    const __m256i previous = _mm256_alignr_epi8(v, _mm256_permute2x128_si256(last, v, 0x21), 15);
    const __m256i afterReturn = _mm256_cmpeq_epi8(previous, _mm256_set1_epi8('\r'));
    const __m256i lower = _mm256_cmpeq_epi8(_mm256_and_si256(entries, _mm256_set1_epi8(0x08)), _mm256_set1_epi8(0x08));
    // A true lane is -1: adding it lowers the class by one.
    return _mm256_add_epi8(_mm256_and_si256(entries, _mm256_set1_epi8(0x07)), _mm256_and_si256(afterReturn, lower));
  }

 private:
  __m256i low_[4], high_[4];
};

KORVANE_AVX2 std::uint8_t* ClassifyAvx2(const std::array<std::array<std::uint8_t, 32>, 4>& lowRows,
                                        const std::array<std::array<std::uint8_t, 32>, 4>& highRows,
                                        const unsigned char* bytes, std::size_t count, unsigned char before,
                                        std::uint8_t* out) {
  const TAvx2Classes classes(lowRows, highRows);
  __m256i last = _mm256_set1_epi8(static_cast<char>(before));
  std::size_t i = 0;
  for (; i + 32 <= count; i += 32) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + i));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), classes.Classes(v, last));
    last = v;
  }
  if (i < count) {
    alignas(32) unsigned char padded[32] = {};
    alignas(32) std::uint8_t result[32];
    std::memcpy(padded, bytes + i, count - i);
    const __m256i v = _mm256_load_si256(reinterpret_cast<const __m256i*>(padded));
    _mm256_store_si256(reinterpret_cast<__m256i*>(result), classes.Classes(v, last));
    std::memcpy(out + i, result, count - i);
  }
  return out + count;
}

#endif

}  // namespace

TPlainClassifier::TUnit TPlainClassifier::BestUnit() {
#ifdef KORVANE_X86_VECTOR
  if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
      __builtin_cpu_supports("avx512vbmi"))
    return TUnit::Avx512Vbmi;
  if (__builtin_cpu_supports("avx2")) return TUnit::Avx2;
#endif
  return TUnit::Scalar;
}

TPlainClassifier::TPlainClassifier(const std::array<std::uint8_t, 256>& classes, const CharSet& lowerAfterReturn,
                                   TUnit unit)
    : unit_(std::min(unit, BestUnit())) {
  for (int value = 0; value < 256; ++value) {
    const auto c = static_cast<std::size_t>(value);
    entries_[c] = static_cast<std::uint8_t>((classes[c] & kClassBits) | (lowerAfterReturn.test(c) ? kLowerBit : 0));
    const auto row = static_cast<std::size_t>(value & 0x0F);
    const auto bit = static_cast<std::uint8_t>(1u << ((value >> 4) & 7));
    for (std::size_t b = 0; b < 4; ++b) {
      if ((entries_[c] & (1u << b)) == 0) continue;
      auto& rows = value < 128 ? lowRows_[b] : highRows_[b];
      rows[row] |= bit;
      rows[row + 16] |= bit;
    }
  }
}

std::uint8_t* TPlainClassifier::Classify(const unsigned char* bytes, std::size_t count, unsigned char before,
                                         std::uint8_t* out) const {
#ifdef KORVANE_X86_VECTOR
  if (unit_ == TUnit::Avx512Vbmi) return ClassifyVbmi(entries_.data(), bytes, count, before, out);
  if (unit_ == TUnit::Avx2) return ClassifyAvx2(lowRows_, highRows_, bytes, count, before, out);
#endif
  return ClassifyScalar(bytes, count, before, out);
}

std::uint8_t* TPlainClassifier::ClassifyScalar(const unsigned char* bytes, std::size_t count, unsigned char before,
                                               std::uint8_t* out) const {
  for (std::size_t i = 0; i < count; ++i) {
    const unsigned char c = bytes[i];
    const std::uint8_t entry = entries_[c];
    // Branch-free: the lower bit and the carriage return before give 0 or 1.
    const auto lower = static_cast<std::uint8_t>((entry >> 3) & (before == '\r' ? 1 : 0));
    out[i] = static_cast<std::uint8_t>((entry & kClassBits) - lower);
    before = c;
  }
  return out + count;
}

}  // namespace korvane
