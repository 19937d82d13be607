// TWordTally: inserting forms and growing the index. See word_tally.h.
#include "frequency/word_tally.h"

namespace korvane {

namespace {
constexpr std::size_t kInitialSlots = 1 << 14;
}

TWordTally::TWordTally() : slots_(kInitialSlots), mask_(kInitialSlots - 1) {}

void TWordTally::Insert(std::string_view word, std::uint32_t hash, std::size_t slot) {
  forms_.push_back(Form{static_cast<std::uint32_t>(bytes_.size()), static_cast<std::uint32_t>(word.size()), 1});
  bytes_.append(word);
  slots_[slot] = Slot{hash, static_cast<std::uint32_t>(forms_.size())};
  if (4 * forms_.size() > 3 * slots_.size()) Grow();
}

void TWordTally::Grow() {
  std::vector<Slot> old(2 * slots_.size());
  old.swap(slots_);
  mask_ = slots_.size() - 1;
  for (const Slot& slot : old) {
    if (slot.Form == 0) continue;
    std::size_t i = slot.Hash & mask_;
    while (slots_[i].Form != 0) i = (i + 1) & mask_;
    slots_[i] = slot;
  }
}

}  // namespace korvane
