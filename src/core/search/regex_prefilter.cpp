// TRegexPrefilter (see regex_prefilter.h).
#include "search/regex_prefilter.h"

#include <algorithm>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace korvane {

TRegexPrefilter::TRegexPrefilter(const std::vector<TRegexLiteral>& needles) {
  if (needles.empty()) return;
  // These minimums start huge so that the first needle sets them; with no needles every field
  // stays at its default and Active() is false.
  minLength_ = minTail_ = 1 << 30;
  for (const TRegexLiteral& literal : needles) {
    TNeedle needle;
    int bestShare = 1 << 30;
    for (std::size_t k = 0; k < literal.size(); ++k) {
      std::array<bool, 256> member{};
      int share = 0;
      for (int c = 0; c < 256; ++c) {
        member[c] = literal[k][c];
        if (member[c]) share += UsualByteFrequency(static_cast<unsigned char>(c));
      }
      if (share < bestShare) {
        bestShare = share;
        needle.Anchor = static_cast<std::int32_t>(k);
      }
      needle.Sets.push_back(member);
    }
    const auto length = static_cast<std::int32_t>(literal.size());
    for (int c = 0; c < 256; ++c)
      if (needle.Sets[needle.Anchor][c]) anchorBytes_[c] = true;
    maxLength_ = std::max(maxLength_, length);
    minLength_ = std::min(minLength_, length);
    maxAnchor_ = std::max(maxAnchor_, needle.Anchor);
    // This is the count of positions from the anchor to the needle's end, anchor included. FindEnd
    // uses it to bound the ends of needles it has not yet checked.
    minTail_ = std::min(minTail_, length - needle.Anchor);
    needles_.push_back(std::move(needle));
  }
  unsigned char bytes[TByteFinder::kMaxBytes];
  int count = 0;
  // Counting stops one past kMaxBytes; only the first kMaxBytes bytes are stored, and an
  // overflowing count turns the finder off in favour of the anchorBytes_ table walk.
  for (int c = 0; c < 256 && count <= TByteFinder::kMaxBytes; ++c)
    if (anchorBytes_[c]) {
      if (count < TByteFinder::kMaxBytes) bytes[count] = static_cast<unsigned char>(c);
      ++count;
    }
  useFinder_ = count <= TByteFinder::kMaxBytes;
  if (useFinder_) finder_ = TByteFinder(bytes, count);
#if defined(__SSE2__)
  // The pair path is used only for a single needle of at least two positions. If fewer than two
  // positions have sets small enough for a finder, usePair_ stays false and FindEnd uses the
  // anchor path.
  if (needles.size() == 1 && needles.front().size() >= 2) {
    // The two rarest positions whose sets fit a finder.
    const TRegexLiteral& literal = needles.front();
    std::vector<std::pair<int, std::int32_t>> ranked;  // (share, position)
    for (std::size_t k = 0; k < literal.size(); ++k) {
      if (literal[k].count() > static_cast<std::size_t>(TByteFinder::kMaxBytes)) continue;
      int share = 0;
      for (int c = 0; c < 256; ++c)
        if (literal[k][c]) share += UsualByteFrequency(static_cast<unsigned char>(c));
      ranked.emplace_back(share, static_cast<std::int32_t>(k));
    }
    // Pairs sort by share, then by position, so pairAt_[0] is the rarest position and pairAt_[1]
    // the next rarest.
    std::sort(ranked.begin(), ranked.end());
    if (ranked.size() >= 2) {
      usePair_ = true;
      for (int j = 0; j < 2; ++j) {
        pairAt_[j] = ranked[j].second;
        int n = 0;
        for (int c = 0; c < 256; ++c)
          if (literal[pairAt_[j]][c]) bytes[n++] = static_cast<unsigned char>(c);
        pair_[j] = TByteFinder(bytes, n);
      }
    }
  }
#endif
}

std::ptrdiff_t TRegexPrefilter::FindEndByPair(const unsigned char* data, std::size_t startsEnd,
                                              std::size_t size) const {
#if defined(__SSE2__)
  const TNeedle& needle = needles_.front();
  const std::size_t length = needle.Sets.size();
  const auto at0 = static_cast<std::size_t>(pairAt_[0]);
  const auto at1 = static_cast<std::size_t>(pairAt_[1]);
  // A block's 16-byte loads begin at start + at0 and start + at1, so the farther one ends at start
  // + reach. Blocks are taken only while that stays within size.
  const std::size_t reach = std::max(at0, at1) + 16;  // bytes read from a block's first start
  std::size_t start = 0;
  // The end of the first needle that starts where mask has a bit (bit k for
  // start + k), or -1.
  const auto check = [&](unsigned mask) -> std::ptrdiff_t {
    while (mask != 0) {
      const std::size_t s = start + static_cast<std::size_t>(__builtin_ctz(mask));
      mask &= mask - 1;
      // A mask bit only means the two chosen positions fit. Starts at or past startsEnd, or whose
      // needle would run past size, are dropped, and every position is checked before a hit is
      // returned.
      if (s >= startsEnd || s + length > size) continue;
      std::size_t k = 0;
      while (k < length && needle.Sets[k][data[s + k]]) ++k;
      // Bits are taken lowest first and blocks go forward, so this is the earliest start. Its end
      // is exact, and it bounds every later needle, since they all have the same length.
      if (k == length) return static_cast<std::ptrdiff_t>(s + length);
    }
    return -1;
  };
  // Blocks of sixteen starts whose loads stay inside data.
  if (pair_[0].OneCompare() && pair_[1].OneCompare()) {
    // Each position one comparison (see TByteFinder::OneCompare).
    const __m128i fold0 = _mm_set1_epi8(static_cast<char>(pair_[0].FoldBit()));
    const __m128i fold1 = _mm_set1_epi8(static_cast<char>(pair_[1].FoldBit()));
    const __m128i want0 = _mm_set1_epi8(static_cast<char>(pair_[0].Folded()));
    const __m128i want1 = _mm_set1_epi8(static_cast<char>(pair_[1].Folded()));
    for (; start < startsEnd && start + reach <= size; start += 16) {
      const __m128i v0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + start + at0));
      const __m128i v1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + start + at1));
      const __m128i both = _mm_and_si128(_mm_cmpeq_epi8(_mm_or_si128(v0, fold0), want0),
                                         _mm_cmpeq_epi8(_mm_or_si128(v1, fold1), want1));
      if (const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(both)))
        if (const std::ptrdiff_t end = check(mask); end >= 0) return end;
    }
  }
  // This is the general path, used when either finder needs more than one comparison per position.
  // After the loop above it finds no blocks left and does nothing.
  for (; start < startsEnd && start + reach <= size; start += 16)
    if (const unsigned mask = pair_[0].Mask16(data + start + at0) & pair_[1].Mask16(data + start + at1))
      if (const std::ptrdiff_t end = check(mask); end >= 0) return end;
  // The last few starts one by one.
  for (; start < startsEnd && start + length <= size; ++start) {
    std::size_t k = 0;
    while (k < length && needle.Sets[k][data[start + k]]) ++k;
    if (k == length) return static_cast<std::ptrdiff_t>(start + length);
  }
  return -1;
#else
  (void)data;
  (void)startsEnd;
  (void)size;
  // usePair_ is set only under SSE2, so FindEnd never calls this.
  return -1;
#endif
}

std::ptrdiff_t TRegexPrefilter::FindEnd(const unsigned char* data, std::size_t startsEnd, std::size_t size) const {
  if (startsEnd == 0) return -1;
  // One needle found by its first start: its end bounds every later one.
  if (usePair_) return FindEndByPair(data, startsEnd, size);
  // Anchors of needles starting in [0, startsEnd) lie before this.
  const std::size_t anchorsEnd = std::min(size, startsEnd + static_cast<std::size_t>(maxAnchor_));
  std::size_t at = 0;
  for (;;) {
    if (useFinder_) {
      at += finder_.Find(data + at, data + anchorsEnd);
    } else {
      while (at < anchorsEnd && !anchorBytes_[data[at]]) ++at;
    }
    if (at >= anchorsEnd) return -1;
    const unsigned char anchor = data[at];
    for (const TNeedle& needle : needles_) {
      // An anchor that lies fewer bytes into data than the needle's Anchor would put the needle's
      // start before data.
      if (!needle.Sets[needle.Anchor][anchor] || at < static_cast<std::size_t>(needle.Anchor)) continue;
      const std::size_t start = at - static_cast<std::size_t>(needle.Anchor);
      const std::size_t length = needle.Sets.size();
      if (start >= startsEnd || start + length > size) continue;
      std::size_t k = 0;
      while (k < length && needle.Sets[k][data[start + k]]) ++k;
      if (k < length) continue;
      // Needles not looked at yet have their anchors here or later, or
      // start at startsEnd or later.
      const std::size_t end = std::min({start + length, at + static_cast<std::size_t>(minTail_),
                                        startsEnd + static_cast<std::size_t>(minLength_)});
      return static_cast<std::ptrdiff_t>(end);
    }
    // Every needle sharing this anchor byte failed here, so the scan moves to the next byte.
    ++at;
  }
}

}  // namespace korvane
