// TConcordItem: one hit of a concordance. It holds where the hit lies in
// which text, the hit's own text, the four words on either side with their
// offsets, and a few marks; the visible line is rebuilt from the text when
// it is needed, so no context text is stored. The words and the tag value
// are ids in the word pool of the list that holds the hit (TWordPool), so
// that a hit of a common word costs a few small integers.
#pragma once

#include <array>
#include <cstdint>

#include "language/word_pool.h"

namespace korvane {

// Slot and sort-key codes.
enum TPositionCode : std::uint8_t {
  pcSearchTerm = 0,
  pc4L = 1, pc3L = 2, pc2L = 3, pc1L = 4,
  pc1R = 5, pc2R = 6, pc3R = 7, pc4R = 8,
  pcOriginalOrder = 9,
  pcUnsorted = 10,
  pcDefined = 11,
  pcTrackedTag = 12,
};

inline constexpr int kWordSlots = 9;
inline constexpr std::uint8_t kNoRank = 255;
inline constexpr std::uint8_t kNoLetter = 255;

class TConcordItem {
 public:
  // Slot 0: the search-term text; slots 1..8: the words 4L..4R, kNoWord
  // where the text has no such word. At most 255 characters each, in their
  // own case, as ids in the pool of the hit's list.
  std::array<TWordId, kWordSlots> Words{};
  // Entries 1..8: [WordStart, WordEnd) of the slot's word; entry 0 stays 0.
  std::array<std::int32_t, kWordSlots> WordStart{};
  std::array<std::int32_t, kWordSlots> WordEnd{};
  // Entries 1..8: the collocate rank (0 most frequent group) or kNoRank.
  std::array<std::uint8_t, kWordSlots> CollocateRanks;
  // The letter the user assigned ('a'..'z'), or kNoLetter. It sits beside
  // the ranks so that the hit has no padding.
  std::uint8_t Letter = kNoLetter;
  // The value of the tracked tag at the hit as an id in the same pool,
  // kNoWord when none.
  TWordId TagValue = kNoWord;
  std::int32_t Serial = 0;
  std::int32_t TextIndex = 0;
  std::int32_t HitStart = 0;
  std::int32_t HitEnd = 0;
  // The formatting segments of the line last shown for the hit are kept by
  // its list (TConcordItems::Format): only shown lines have any.

  TConcordItem() { CollocateRanks.fill(kNoRank); }
};

}  // namespace korvane
