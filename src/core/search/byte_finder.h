// TByteFinder: finds the first byte of a run that is one of a few given
// values (at most four), sixteen bytes at a time where the processor allows.
//
// The literal skip-ahead uses it to jump from one candidate byte to the next
// (the case variants of one prefix character, and the zero byte that ends a
// scan) instead of looking every byte up in a table.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace korvane {

class TByteFinder {
 public:
  static constexpr int kMaxBytes = 4;

  // A finder of no bytes; Find may then stop at zero bytes.
  TByteFinder() = default;
  // A finder of the count (1 to 4) bytes at bytes.
  TByteFinder(const unsigned char* bytes, int count) {
    for (int k = 0; k < kMaxBytes; ++k) bytes_[k] = bytes[k < count ? k : 0];
    for (int k = 0; k < 256; ++k) member_[k] = false;
    for (int k = 0; k < count; ++k) member_[bytes[k]] = true;
    if (count == 1 || (count == 2 && (bytes[0] ^ bytes[1]) == 0x20)) {
      oneCompare_ = true;
      foldBit_ = count == 1 ? 0 : 0x20;
      folded_ = static_cast<unsigned char>(bytes[0] | foldBit_);
    }
#if defined(__SSE2__)
    for (int k = 0; k < kMaxBytes; ++k) wide_[k] = _mm_set1_epi8(static_cast<char>(bytes_[k]));
    wideFoldBit_ = _mm_set1_epi8(static_cast<char>(foldBit_));
    wideFolded_ = _mm_set1_epi8(static_cast<char>(folded_));
#endif
  }

  bool Contains(unsigned char c) const { return member_[c]; }
  // Whether the finder's bytes are one byte or a letter's two cases, which
  // one comparison finds: byte | FoldBit() == Folded().
  bool OneCompare() const { return oneCompare_; }
  unsigned char FoldBit() const { return foldBit_; }
  unsigned char Folded() const { return folded_; }

#if defined(__SSE2__)
  // Bit k set when at[k] is one of the finder's bytes, for k in 0..15.
  unsigned Mask16(const unsigned char* at) const {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    if (oneCompare_)
      return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_or_si128(v, wideFoldBit_), wideFolded_)));
    const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, wide_[0]), _mm_cmpeq_epi8(v, wide_[1])),
                                     _mm_or_si128(_mm_cmpeq_epi8(v, wide_[2]), _mm_cmpeq_epi8(v, wide_[3])));
    return static_cast<unsigned>(_mm_movemask_epi8(hit));
  }
#endif

  // The index of the first byte of [from, end) that is one of the finder's
  // bytes, or end - from when there is none.
  std::size_t Find(const unsigned char* from, const unsigned char* end) const {
#if defined(__SSE2__)
    // One byte, or a letter's two cases: one comparison once the case bit is
    // set.
    if (oneCompare_) {
      const __m128i fold = wideFoldBit_;
      const __m128i want = wideFolded_;
      return FindBy(from, end, [&](const unsigned char* at) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_or_si128(v, fold), want)));
      });
    }
    const __m128i b0 = wide_[0], b1 = wide_[1], b2 = wide_[2], b3 = wide_[3];
    return FindBy(from, end, [&](const unsigned char* at) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
      const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, b0), _mm_cmpeq_epi8(v, b1)),
                                       _mm_or_si128(_mm_cmpeq_epi8(v, b2), _mm_cmpeq_epi8(v, b3)));
      return static_cast<unsigned>(_mm_movemask_epi8(hit));
    });
#else
    return FindBy(from, end, nullptr);
#endif
  }

 private:
  // Find, sixteen bytes at a time by mask (bit k set when at[k] is one of
  // the finder's bytes), the last few one by one.
  template <typename Mask>
  std::size_t FindBy(const unsigned char* from, const unsigned char* end, const Mask& mask) const {
    const unsigned char* p = from;
#if defined(__SSE2__)
    for (; end - p >= 32; p += 32) {
      const unsigned low = mask(p);
      const unsigned high = mask(p + 16);
      if ((low | high) != 0) {
        const unsigned both = low | (high << 16);
        return static_cast<std::size_t>(p - from) + static_cast<std::size_t>(__builtin_ctz(both));
      }
    }
    if (end - p >= 16) {
      if (const unsigned m = mask(p)) return static_cast<std::size_t>(p - from) + __builtin_ctz(m);
      p += 16;
    }
#else
    (void)mask;
#endif
    while (p < end && !member_[*p]) ++p;
    return static_cast<std::size_t>(p - from);
  }

  unsigned char bytes_[kMaxBytes] = {};
  bool member_[256] = {};
  bool oneCompare_ = false;  // Find compares once: byte | foldBit_ == folded_
  unsigned char foldBit_ = 0;
  unsigned char folded_ = 0;
#if defined(__SSE2__)
  // The same, each byte sixteen times, made once rather than at every call.
  __m128i wide_[kMaxBytes] = {};
  __m128i wideFoldBit_ = {};
  __m128i wideFolded_ = {};
#endif
};

}  // namespace korvane
