// TConcordItems: the hit list of one concordance, and TConcordStrings, the
// read-only string-list view of it that the line view draws from.
//
// The list owns its hits in display order. It keeps no context text: each
// display line is rebuilt from the corpus text by the line builder whenever
// it is asked for, with the list's own display block (context type and
// sizes, concealing) and suppress flags. Besides the hits the list carries
// the keys of the last sort, the tracked-tag values of the hits and the
// per-position collocate tables with their highlighting state.
//
// Everything here runs on the user-interface thread.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "search/concord_item.h"
#include "search/line_builder.h"
#include "search/sv_format.h"

namespace korvane {

struct SearchState;
class THashStrings;
class TTagQuery;
struct TAdvancedSortColItem;

// One sort level: a position or key code and its reverse flag.
struct TSortKey {
  std::uint8_t Key = pcUnsorted;
  bool Reverse = false;
};

// The display block that the concordance window owns and copies into its
// list as a whole whenever it changes.
struct TConcordDisplay {
  std::uint8_t ContextType = ctxCharacters;
  std::int32_t ContextSizes[4] = {40, 8, 3, 1};
  bool ConcealHits = false;
  bool ConcealCollocates = false;
};

// The text a display line shows when it cannot be built.
inline constexpr const char* kOutOfMemoryLine = "<out of memory>";

class TConcordItems {
 public:
  // An empty list over the corpus and settings of state, which must outlive
  // it. TagIndex is -1.
  explicit TConcordItems(SearchState& state);
  ~TConcordItems();
  TConcordItems(const TConcordItems&) = delete;
  TConcordItems& operator=(const TConcordItems&) = delete;

  // The three keys of the last sort (code 10: none).
  std::array<TSortKey, 3> SortKeys;
  // The customised key sequence of the last sort; not owned.
  const std::vector<TAdvancedSortColItem>* CustomKeys = nullptr;
  // Index among the tracked tags of the tag whose values the hits' TagValue
  // hold, or -1.
  std::int32_t TagIndex = -1;

  // Collocate tables of the slots 1..8 (element 0 is slot 1), absent until
  // built, with the slot range they were built for and the highlighting
  // state.
  std::array<std::unique_ptr<THashStrings>, 8> CollocTables;
  std::uint8_t CollocFirst = kNoCollocates;
  std::uint8_t CollocLast = kNoCollocates;
  bool CollocOn = false;
  std::int32_t CollocColor = 0;

  TConcordDisplay Display;
  // Character classes left out of display lines; the window sets them in place.
  bool SuppressTags = false;
  bool SuppressPartOfSpeech = false;
  bool SuppressWords = false;

  // Appends a copy of the hit and returns its index. When appending fails the
  // error (std::bad_alloc) passes on; the list is as it was.
  int Add(const TConcordItem& item);
  // Frees hit index and moves the later hits up. Serial numbers stay as they
  // are, so the order of finding survives with gaps.
  void Delete(int index);
  // Frees every hit, last to first.
  void Clear();
  // Puts the hits in the order given: order[k] is the index of the hit that
  // goes to position k, and order holds every index once. Moves only the
  // hits' slot numbers, so a sort of a large list does not copy hits around.
  void Rearrange(const std::vector<std::int32_t>& order);
  int Count() const { return static_cast<int>(order_.size()); }
  // Item and Delete throw Exception "List index out of bounds (N)" for an
  // index outside 0..Count()-1.
  // A hit stays where it is in memory until it is deleted, whatever the
  // list's order.
  TConcordItem& Item(int index) {
    CheckIndex(index);
    return SlotItem(order_[static_cast<std::size_t>(index)]);
  }
  const TConcordItem& Item(int index) const {
    CheckIndex(index);
    return SlotItem(order_[static_cast<std::size_t>(index)]);
  }
  // The formatting segments of the display line last built for hit index;
  // none until one is built.
  TSVFormatArray Format(int index) const;

  // The pool that the hits' words and tag values are interned in: the
  // state's, which every search records into.
  TWordPool& WordPool() { return *pool_; }
  const TWordPool& WordPool() const { return *pool_; }
  // The word of a hit of this list at slot (0 the hit text, 1..8 the words
  // 4L..4R), absent where the hit has none; and its tracked-tag value.
  std::optional<std::string_view> Word(const TConcordItem& item, int slot) const {
    return pool_->Word(item.Words[static_cast<std::size_t>(slot)]);
  }
  std::optional<std::string_view> TagValue(const TConcordItem& item) const {
    return pool_->Word(item.TagValue);
  }

  // Copies the window's display block.
  void SetDisplay(const TConcordDisplay& display) { Display = display; }

  // The line of hit index as the window shows it: built with the display
  // block, the suppress flags and the collocate highlighting, the hit's
  // characters replaced by "-" when ConcealHits is set and those of the
  // collocates when ConcealCollocates is set. Stores the segments in the
  // hit's Format. A line that cannot be built is "<out of memory>", and
  // Format then keeps what it had.
  std::string DisplayLine(int index);
  // DisplayLine cut to its hit segment (the whole line when it has none).
  // A hit longer than 60 characters comes back in its shortened form.
  std::string HitText(int index);

  // The line settings of this list for a context type and size and a
  // character mask: the collocate colour, rank count and slot range are
  // the list's while highlighting is on.
  TLineSettings LineSettingsFor(std::uint8_t contextType, std::int32_t contextSize,
                                TCharTypeMask mask) const;
  // Builds the line of hit index with settings through its text's reader,
  // after giving the reader the current tag settings. Throws when the line
  // cannot be built (an unknown text, a window that cannot be read).
  TConcordLine BuildLine(int index, const TLineSettings& settings);

  // Frees every hit's TagValue and sets TagIndex to -1.
  void ClearTags();
  // For every hit in list order stores the value of tracked tag TagIndex at
  // its start, as query answers it (an empty value is stored as none). Does
  // nothing while TagIndex is -1.
  void FillTags(const TTagQuery& query);

 private:
  void CheckIndex(int index) const;
  // The line of hit index with concealing applied, its segments stored in
  // the hit; none when it cannot be built.
  std::optional<TConcordLine> ShownLine(int index);
  // The number of collocate ranks that are coloured: the highlight capacity
  // of the table of CollocFirst.
  int HighlightCapacity() const;

  // Hits are kept by value in blocks that never move, kBlockHits slots each,
  // so that a hit costs its own bytes and four more for its place in the
  // order; a million hits need neither a heap block each nor a copy of
  // them all when the storage grows.
  static constexpr std::uint32_t kBlockHits = 1024;
  TConcordItem& SlotItem(std::uint32_t slot) const { return blocks_[slot / kBlockHits][slot % kBlockHits]; }
  // A free slot, taken from the freed ones or from a new block.
  std::uint32_t TakeSlot();

  SearchState& state_;
  std::shared_ptr<TWordPool> pool_;
  std::vector<std::unique_ptr<TConcordItem[]>> blocks_;
  std::uint32_t slotsUsed_ = 0;                // slots handed out from the blocks
  std::vector<std::uint32_t> freeSlots_;       // slots of deleted hits
  std::vector<std::uint32_t> order_;           // the hits' slots in display order
  std::unordered_map<std::uint32_t, TSVFormatArray> formats_;  // by slot, for shown lines
};

// The hit list seen as a list of display lines. It owns nothing; Clear and
// Insert are refused.
class TConcordStrings {
 public:
  explicit TConcordStrings(TConcordItems& items) : items_(items) {}

  int Count() const { return items_.Count(); }
  std::string Get(int index) { return items_.DisplayLine(index); }
  // Deletes the hit, freeing it.
  void Delete(int index) { items_.Delete(index); }
  // Throw Exception "\"Clear\" is unsupported method for TConcordStrings"
  // and "\"Insert\" is unsupported method for TConcordStrings"; the list is
  // unchanged.
  [[noreturn]] void Clear();
  [[noreturn]] void Insert(int index, const std::string& line);

 private:
  TConcordItems& items_;
};

}  // namespace korvane
