// TWordTally: inserting forms and growing the index. See word_tally.h.
#include "frequency/word_tally.h"

namespace korvane {

namespace {
// The slot count is a power of two, so masking with size - 1 picks a slot the same way a modulo
// would.
constexpr std::size_t kInitialSlots = 1 << 14;
}

TWordTally::TWordTally() : slots_(kInitialSlots), mask_(kInitialSlots - 1) {}

void TWordTally::Insert(std::string_view word, std::uint64_t key, std::size_t slot) {
  forms_.push_back(Form{static_cast<std::uint32_t>(bytes_.size()), static_cast<std::uint32_t>(word.size())});
  bytes_.insert(bytes_.end(), word.begin(), word.end());
  // The slot stores the form's number + 1, so 0 can mark an empty slot, and its count starts at 1.
  slots_[slot] = Slot{key, static_cast<std::uint32_t>(forms_.size()), 1};
  // The table grows once forms exceed three quarters of the slots. With 16384 slots, adding the
  // 12289th form triggers growth.
  if (4 * forms_.size() > 3 * slots_.size()) Grow();
}

void TWordTally::Grow() {
  // Swapping the vectors leaves the old slots in old while slots_ becomes the doubled, empty
  // table.
  std::vector<Slot, TLargeArrayAllocator<Slot>> old(2 * slots_.size());
  old.swap(slots_);
  mask_ = slots_.size() - 1;
  for (const Slot& slot : old) {
    if (slot.Form == 0) continue;
    const Form& form = forms_[slot.Form - 1];
    // The home slot is recomputed from the stored bytes because the hash also covers bytes beyond
    // the key's seven. Counts and keys move over unchanged, and collisions are resolved by linear
    // probing.
    std::size_t i = Home(slot.Key, std::string_view(bytes_.data() + form.Offset, form.Length));
    while (slots_[i].Form != 0) i = (i + 1) & mask_;
    slots_[i] = slot;
  }
}

}  // namespace korvane
