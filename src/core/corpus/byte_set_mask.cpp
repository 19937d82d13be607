// Classifying 64 bytes at once against a set of byte values.
#include "corpus/byte_set_mask.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>
#include <stdexcept>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define KORVANE_X86_VECTOR 1
#include <immintrin.h>
// Functions compiled for AVX2 (and the POPCNT that every AVX2 processor has);
// they run only after VectorUnitPresent.
#define KORVANE_AVX2 __attribute__((target("avx2,popcnt")))
#endif

namespace korvane {

namespace {

constexpr std::size_t kWidth = TByteSetMask::kWidth;

// The first count bits.
std::uint64_t LowBits(std::size_t count) {
  return count >= kWidth ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1;
}

// Run starts among 64 bits of members: a member after a non-member, the bit
// before bit 0 being carry.
std::uint64_t RunStarts(std::uint64_t members, std::uint64_t carry) { return members & ~((members << 1) | carry); }

// The number of set bits, without a call: the build does not assume a
// processor with a population-count instruction.
inline int BitCount(std::uint64_t bits) {
  bits -= (bits >> 1) & 0x5555555555555555u;
  bits = (bits & 0x3333333333333333u) + ((bits >> 2) & 0x3333333333333333u);
  bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
  return static_cast<int>((bits * 0x0101010101010101u) >> 56);
}

// Writes base + j for every set bit j of mask, in order, and returns how
// many. The first four are written whether there are so many or not (the
// caller leaves room), so that a few bits cost no branch each.
inline std::size_t WritePositions(std::uint64_t mask, std::int32_t base, std::int32_t* out) {
  // The top bit keeps the count of trailing zeros defined (and branch-free)
  // once the mask is used up; it does not change it before.
  constexpr std::uint64_t kTop = std::uint64_t{1} << 63;
  const auto count = static_cast<std::size_t>(BitCount(mask));
  for (std::size_t k = 0; k < 4; ++k) {
    out[k] = base + __builtin_ctzll(mask | kTop);
    mask &= mask - 1;
  }
  for (std::size_t k = 4; k < count; ++k) {
    out[k] = base + __builtin_ctzll(mask | kTop);
    mask &= mask - 1;
  }
  return count;
}

#ifdef KORVANE_X86_VECTOR

// A byte v belongs to the set when the row of its low nibble (from the low or
// the high table, by v's top bit) has the bit of its high nibble (mod 8) set.
class TVectorSet {
 public:
  KORVANE_AVX2 TVectorSet(const std::uint8_t* lowRows, const std::uint8_t* highRows)
      : low_(_mm256_load_si256(reinterpret_cast<const __m256i*>(lowRows))),
        high_(_mm256_load_si256(reinterpret_cast<const __m256i*>(highRows))),
        bitOfRow_(_mm256_setr_epi8(1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128,  //
                                   1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128)),
        nibble_(_mm256_set1_epi8(0x0F)) {}

  // The members among bytes[0, 64).
  KORVANE_AVX2 std::uint64_t Of(const unsigned char* bytes) const {
    return Half(bytes) | static_cast<std::uint64_t>(Half(bytes + 32)) << 32;
  }
  // The members among bytes[0, count), count < 64, reading only those.
  KORVANE_AVX2 std::uint64_t OfFirst(const unsigned char* bytes, std::size_t count) const {
    alignas(32) unsigned char padded[kWidth] = {};
    std::memcpy(padded, bytes, count);
    return Of(padded) & LowBits(count);
  }

 private:
  KORVANE_AVX2 std::uint32_t Half(const unsigned char* bytes) const {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes));
    const __m256i lowNibble = _mm256_and_si256(v, nibble_);
    const __m256i highNibble = _mm256_and_si256(_mm256_srli_epi16(v, 4), nibble_);
    const __m256i rows =
        _mm256_blendv_epi8(_mm256_shuffle_epi8(low_, lowNibble), _mm256_shuffle_epi8(high_, lowNibble), v);
    const __m256i bit = _mm256_shuffle_epi8(bitOfRow_, highNibble);
    const __m256i hit = _mm256_cmpeq_epi8(_mm256_and_si256(rows, bit), bit);
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(hit));
  }

  __m256i low_, high_, bitOfRow_, nibble_;
};

KORVANE_AVX2 std::uint64_t VectorOf(const std::uint8_t* lowRows, const std::uint8_t* highRows,
                                    const unsigned char* bytes) {
  return TVectorSet(lowRows, highRows).Of(bytes);
}

KORVANE_AVX2 std::size_t VectorFindFirst(const std::uint8_t* lowRows, const std::uint8_t* highRows,
                                         const unsigned char* bytes, std::size_t count) {
  const TVectorSet set(lowRows, highRows);
  std::size_t i = 0;
  for (; i + kWidth <= count; i += kWidth)
    if (const std::uint64_t members = set.Of(bytes + i); members != 0)
      return i + static_cast<std::size_t>(__builtin_ctzll(members));
  if (i == count) return count;
  const std::uint64_t members = set.OfFirst(bytes + i, count - i);
  return members != 0 ? i + static_cast<std::size_t>(__builtin_ctzll(members)) : count;
}

KORVANE_AVX2 std::int64_t VectorCountRunStarts(const std::uint8_t* lowRows, const std::uint8_t* highRows,
                                               const unsigned char* bytes, std::size_t count, bool& inRun) {
  const TVectorSet set(lowRows, highRows);
  std::uint64_t carry = inRun ? 1 : 0;
  std::int64_t starts = 0;
  std::size_t i = 0;
  for (; i + kWidth <= count; i += kWidth) {
    const std::uint64_t members = set.Of(bytes + i);
    starts += __builtin_popcountll(RunStarts(members, carry));
    carry = members >> 63;
  }
  if (i < count) {
    const std::uint64_t members = set.OfFirst(bytes + i, count - i);
    starts += __builtin_popcountll(RunStarts(members, carry));
    carry = (members >> (count - i - 1)) & 1;
  }
  inRun = carry != 0;
  return starts;
}

KORVANE_AVX2 std::uint32_t EqualBytes(const unsigned char* bytes, __m256i wanted) {
  const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes));
  return static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, wanted)));
}

// The positions of value, or none as soon as the byte absent (when not -1)
// turns up.
KORVANE_AVX2 std::optional<std::size_t> VectorPositionsOf(unsigned char value, int absent,
                                                          const unsigned char* bytes, std::size_t count,
                                                          std::int32_t base, std::int32_t* out) {
  const __m256i wanted = _mm256_set1_epi8(static_cast<char>(value));
  const __m256i unwanted = _mm256_set1_epi8(static_cast<char>(absent));
  std::size_t written = 0, i = 0;
  for (; i + kWidth <= count; i += kWidth) {
    if (absent >= 0 && (EqualBytes(bytes + i, unwanted) | EqualBytes(bytes + i + 32, unwanted)) != 0)
      return std::nullopt;
    const std::uint64_t mask =
        EqualBytes(bytes + i, wanted) | static_cast<std::uint64_t>(EqualBytes(bytes + i + 32, wanted)) << 32;
    written += WritePositions(mask, base + static_cast<std::int32_t>(i), out + written);
  }
  std::uint64_t mask = 0;
  for (std::size_t j = 0; i + j < count; ++j) {
    if (bytes[i + j] == absent) return std::nullopt;
    mask |= static_cast<std::uint64_t>(bytes[i + j] == value) << j;
  }
  return written + WritePositions(mask, base + static_cast<std::int32_t>(i), out + written);
}

#endif

}  // namespace

bool TByteSetMask::VectorUnitPresent() {
#ifdef KORVANE_X86_VECTOR
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
#else
  return false;
#endif
}

TByteSetMask::TByteSetMask(const CharSet& set, bool vector) : vector_(vector && VectorUnitPresent()) {
  for (int value = 0; value < 256; ++value) {
    if (!set.test(static_cast<std::size_t>(value))) continue;
    if (members_++ == 0) firstMember_ = static_cast<unsigned char>(value);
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
  if (vector_) return VectorOf(lowRows_.data(), highRows_.data(), bytes);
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
  return Of(padded) & LowBits(count);
}

std::size_t TByteSetMask::FindFirst(const unsigned char* bytes, std::size_t count) const {
  // A set of one byte, such as a tag's start or stop, is the C library's
  // memchr, which is faster still.
  if (members_ == 1) {
    const void* found = std::memchr(bytes, firstMember_, count);
    return found != nullptr ? static_cast<std::size_t>(static_cast<const unsigned char*>(found) - bytes) : count;
  }
#ifdef KORVANE_X86_VECTOR
  if (vector_) return VectorFindFirst(lowRows_.data(), highRows_.data(), bytes, count);
#endif
  for (std::size_t i = 0; i < count; ++i)
    if (member_[bytes[i]] != 0) return i;
  return count;
}

std::int64_t TByteSetMask::CountRunStarts(const unsigned char* bytes, std::size_t count, bool& inRun) const {
#ifdef KORVANE_X86_VECTOR
  if (vector_) return VectorCountRunStarts(lowRows_.data(), highRows_.data(), bytes, count, inRun);
#endif
  std::uint64_t carry = inRun ? 1 : 0;
  std::int64_t starts = 0;
  for (std::size_t i = 0; i < count; i += kWidth) {
    const std::size_t chunk = std::min(kWidth, count - i);
    const std::uint64_t members = OfFirst(bytes + i, chunk);
    starts += std::popcount(RunStarts(members, carry));
    carry = (members >> (chunk - 1)) & 1;
  }
  inRun = carry != 0;
  return starts;
}

namespace {

std::optional<std::size_t> Positions(unsigned char value, int absent, const unsigned char* bytes, std::size_t count,
                                     std::int32_t base, std::span<std::int32_t> positions, bool vector) {
  if (positions.size() < count + kPositionSlack) throw std::length_error("no room for the positions");
#ifdef KORVANE_X86_VECTOR
  if (vector && TByteSetMask::VectorUnitPresent())
    return VectorPositionsOf(value, absent, bytes, count, base, positions.data());
#endif
  std::size_t written = 0;
  for (std::size_t i = 0; i < count; i += kWidth) {
    const std::size_t chunk = std::min(kWidth, count - i);
    std::uint64_t mask = 0;
    for (std::size_t j = 0; j < chunk; ++j) {
      if (bytes[i + j] == absent) return std::nullopt;
      mask |= static_cast<std::uint64_t>(bytes[i + j] == value) << j;
    }
    written += WritePositions(mask, base + static_cast<std::int32_t>(i), positions.data() + written);
  }
  return written;
}

}  // namespace

std::size_t PositionsOf(unsigned char value, const unsigned char* bytes, std::size_t count, std::int32_t base,
                        std::span<std::int32_t> positions, bool vector) {
  return *Positions(value, -1, bytes, count, base, positions, vector);
}

std::optional<std::size_t> PositionsOfUnless(unsigned char value, unsigned char absent, const unsigned char* bytes,
                                             std::size_t count, std::int32_t base, std::span<std::int32_t> positions,
                                             bool vector) {
  return Positions(value, absent, bytes, count, base, positions, vector);
}

}  // namespace korvane
