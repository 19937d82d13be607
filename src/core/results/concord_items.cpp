// The hit list and its string view: adding and deleting hits, the display
// line with concealing, the hit text, and the tracked-tag values.
#include "results/concord_items.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <utility>

#include "base/errors.h"
#include "search/search_state.h"
#include "corpus/buf_stream.h"
#include "language/hash_strings.h"
#include "results/tag_query.h"
#include "search/line_readers.h"

namespace korvane {

namespace {

// The toolkit's refusal of a list index that does not exist.
std::string ListIndexErrorMessage(int index) {
  return "List index out of bounds (" + std::to_string(index) + ")";
}

}  // namespace

TConcordItems::TConcordItems(SearchState& state)
    : state_(state), pool_(state.SharedWordPool()) {}

TConcordItems::~TConcordItems() { Clear(); }

// Freed slots are reused, last freed first. Otherwise the next never-used slot is handed out, and
// a new block of kBlockHits slots is added once every block is full, so slot 1024 is the first of
// the second block.
std::uint32_t TConcordItems::TakeSlot() {
  if (!freeSlots_.empty()) {
    const std::uint32_t slot = freeSlots_.back();
    freeSlots_.pop_back();
    return slot;
  }
  if (slotsUsed_ == blocks_.size() * kBlockHits) {
    blocks_.reserve(blocks_.size() + 1);
    blocks_.push_back(std::make_unique<TConcordItem[]>(kBlockHits));
  }
  return slotsUsed_++;
}

int TConcordItems::Add(const TConcordItem& item) {
  // Order capacity is grown before a slot is taken, so the push_back below cannot throw after the
  // hit was placed; that is what leaves the list unchanged when Add fails. Growth is half the size
  // plus 16, so capacity 16 at size 16 becomes 40.
  if (order_.size() == order_.capacity()) order_.reserve(order_.size() + order_.size() / 2 + 16);
  const std::uint32_t slot = TakeSlot();
  SlotItem(slot) = item;
  order_.push_back(slot);
  return Count() - 1;
}

void TConcordItems::Delete(int index) {
  // Taking the slot out of the order shifts the later hits up. Its stored format goes too, and the
  // slot is reset to a default hit before it is offered for reuse.
  CheckIndex(index);
  const std::uint32_t slot = order_[static_cast<std::size_t>(index)];
  order_.erase(order_.begin() + index);
  formats_.erase(slot);
  SlotItem(slot) = TConcordItem();
  try {
    freeSlots_.push_back(slot);
  } catch (const std::bad_alloc&) {
    // The slot stays unused until the list is cleared.
  }
}

// order is used without bounds checks, so every entry must be an index in 0..Count()-1. With order
// {2, 0, 1}, the hit at 2 moves to 0 and the other two follow it.
void TConcordItems::Rearrange(const std::vector<std::int32_t>& order) {
  std::vector<std::uint32_t> arranged;
  arranged.reserve(order_.size());
  for (const std::int32_t from : order) arranged.push_back(order_[static_cast<std::size_t>(from)]);
  order_ = std::move(arranged);
}

void TConcordItems::Clear() {
  // The blocks stay for the next hits: a batch search clears its list after
  // every hit it writes.
  order_.clear();
  freeSlots_.clear();
  formats_.clear();
  // Resetting the count makes Add hand out slots from 0 again; the old hits in those slots are
  // overwritten when reused, not cleared here.
  slotsUsed_ = 0;
}

// Formats are stored by slot, so they follow a hit through Rearrange. A hit never shown gives an
// empty array.
TSVFormatArray TConcordItems::Format(int index) const {
  CheckIndex(index);
  const auto found = formats_.find(order_[static_cast<std::size_t>(index)]);
  return found == formats_.end() ? TSVFormatArray() : found->second;
}

void TConcordItems::CheckIndex(int index) const {
  if (index < 0 || index >= Count()) throw Exception(ListIndexErrorMessage(index));
}

int TConcordItems::HighlightCapacity() const {
  // CollocFirst is 1-based. A value outside 1..8, or a table not yet built, gives no coloured
  // ranks.
  if (CollocFirst < 1 || CollocFirst > CollocTables.size()) return 0;
  const std::unique_ptr<THashStrings>& table = CollocTables[CollocFirst - 1u];
  return table ? table->TopCapacity() : 0;
}

TLineSettings TConcordItems::LineSettingsFor(std::uint8_t contextType, std::int32_t contextSize,
                                             TCharTypeMask mask) const {
  TLineSettings settings;
  settings.ContextType = contextType;
  settings.ContextSize = contextSize;
  settings.Mask = mask;
  settings.CollocColor = CollocColor;
  // Without highlighting, the rank count and slot range keep the TLineSettings defaults; the
  // colour is copied either way.
  if (CollocOn) {
    settings.RankCount = HighlightCapacity();
    settings.CollocFirst = CollocFirst;
    settings.CollocLast = CollocLast;
  }
  return settings;
}

TConcordLine TConcordItems::BuildLine(int index, const TLineSettings& settings) {
  const TConcordItem& item = Item(index);
  TBufStream& reader = LineReaderOf(state_.corpus, state_.ConcordConfig, item.TextIndex);
  return BuildConcordLine(reader, item, settings, LineFontsOf(state_.ConcordConfig),
                          state_.Sentences, state_.Language);
}

std::optional<TConcordLine> TConcordItems::ShownLine(int index) {
  // Context types beyond ctxSentence are shown as characters, and the size comes from the display
  // block's entry for that type.
  const std::uint8_t type =
      Display.ContextType <= ctxSentence ? Display.ContextType : std::uint8_t{ctxCharacters};
  TConcordLine line;
  try {
    line = BuildLine(index, LineSettingsFor(type, Display.ContextSizes[type],
                                            DisplayMask(SuppressTags, SuppressPartOfSpeech,
                                                        SuppressWords)));
  } catch (const std::exception&) {
    // A build failure gives no line and leaves the hit's stored format as it was.
    return std::nullopt;
  }
  for (const TSVFormatInfo& segment : line.Format) {
    // A segment is blanked only when the conceal flag for its kind is set. Start is 1-based and
    // the end is clipped to the text, so Start 5, Length 3 turns characters 4..6 (0-based) into
    // '-'.
    if (segment.Hit ? !Display.ConcealHits : !Display.ConcealCollocates) continue;
    const auto from = static_cast<std::size_t>(segment.Start - 1);
    const auto to = std::min(line.Text.size(), from + static_cast<std::size_t>(segment.Length));
    for (std::size_t i = from; i < to; ++i) line.Text[i] = '-';
  }
  CheckIndex(index);
  formats_[order_[static_cast<std::size_t>(index)]] = line.Format;
  return line;
}

std::string TConcordItems::DisplayLine(int index) {
  std::optional<TConcordLine> line = ShownLine(index);
  return line ? std::move(line->Text) : std::string(kOutOfMemoryLine);
}

// Concealing is applied before the cut, so with ConcealHits set the hit comes back as dashes. Only
// the first hit segment is used.
std::string TConcordItems::HitText(int index) {
  std::optional<TConcordLine> line = ShownLine(index);
  if (!line) return kOutOfMemoryLine;
  for (const TSVFormatInfo& segment : line->Format)
    if (segment.Hit)
      return line->Text.substr(static_cast<std::size_t>(segment.Start - 1),
                               static_cast<std::size_t>(segment.Length));
  return std::move(line->Text);
}

void TConcordItems::ClearTags() {
  for (const std::uint32_t slot : order_) SlotItem(slot).TagValue = kNoWord;
  TagIndex = -1;
}

void TConcordItems::FillTags(const TTagQuery& query) {
  if (TagIndex == -1) return;
  for (const std::uint32_t slot : order_) {
    TConcordItem& item = SlotItem(slot);
    const std::optional<std::string> value = query.TagValueAt(item.TextIndex, item.HitStart, TagIndex);
    // Values are interned in the shared pool. A hit for which the query gives no value, or an
    // empty one, gets kNoWord.
    item.TagValue = value && !value->empty() ? pool_->Intern(*value) : kNoWord;
  }
}

void TConcordStrings::Clear() {
  throw Exception("\"Clear\" is unsupported method for TConcordStrings");
}

void TConcordStrings::Insert(int, const std::string&) {
  throw Exception("\"Insert\" is unsupported method for TConcordStrings");
}

}  // namespace korvane
