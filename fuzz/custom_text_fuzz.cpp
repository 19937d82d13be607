// Fuzz target for the customised texts of the advanced dialogs: a sort key
// text ("1r, 0") and a collocation position text ("2l-2r"). A text either
// fails with the caret inside it, or gives a non-empty list of keys that
// the mode's list offers; a position list then keys a hit's words and names
// its window.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "frequency/advanced_collocation.h"
#include "fuzz_files.h"
#include "results/custom_sort.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace korvane;
  fuzz::InputReader input(data, size);
  const bool collocation = (input.Byte() & 1) != 0;
  const std::string text = input.Rest();
  const TCustomTextMode mode = collocation ? TCustomTextMode::Collocation : TCustomTextMode::Sort;
  ScriptedHost host;
  int errorPosition = -1;
  TAdvancedSortColList list;
  if (!ParseCustomText(text, mode, &host, errorPosition, list)) {
    fuzz::Check(errorPosition >= 0 && static_cast<std::size_t>(errorPosition) <= text.size());
    return 0;
  }
  fuzz::Check(!list.empty() && host.messages.empty());
  const auto items = collocation ? CollocationModeItems() : SortModeItems();
  for (const TAdvancedSortColItem& item : list)
    fuzz::Check(std::any_of(items.begin(), items.end(),
                            [&](const TSortModeItem& row) { return row.Code == item.Key; }));
  if (collocation) {
    const std::vector<std::string> words = {"cat", "sat", "on", "the", "mat", "and", "so", "did", "I"};
    const std::vector<bool> present = {true, true, false, true, true, true, true, false, true};
    (void)PositionKey(words, present, list);
    (void)AdvancedCollocationCaption(list, 0);
  }
  return 0;
}
