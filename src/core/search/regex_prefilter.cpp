// TRegexPrefilter (see regex_prefilter.h).
#include "search/regex_prefilter.h"

#include <algorithm>

namespace korvane {

TRegexPrefilter::TRegexPrefilter(const std::vector<TRegexLiteral>& needles) {
  if (needles.empty()) return;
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
    minTail_ = std::min(minTail_, length - needle.Anchor);
    needles_.push_back(std::move(needle));
  }
  unsigned char bytes[TByteFinder::kMaxBytes];
  int count = 0;
  for (int c = 0; c < 256 && count <= TByteFinder::kMaxBytes; ++c)
    if (anchorBytes_[c]) {
      if (count < TByteFinder::kMaxBytes) bytes[count] = static_cast<unsigned char>(c);
      ++count;
    }
  useFinder_ = count <= TByteFinder::kMaxBytes;
  if (useFinder_) finder_ = TByteFinder(bytes, count);
}

std::ptrdiff_t TRegexPrefilter::FindEnd(const unsigned char* data, std::size_t startsEnd, std::size_t size) const {
  if (startsEnd == 0) return -1;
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
    ++at;
  }
}

}  // namespace korvane
