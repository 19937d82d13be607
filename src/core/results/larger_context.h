// The larger context of a hit: the text around it, BigContextSize × 512
// characters on each side, as the concordance window's pane shows it, with
// the character classes the window suppresses left out and the hit's place
// in what remains.
#pragma once

#include <cstdint>
#include <string>

namespace korvane {

struct SearchState;
class TConcordItems;

struct TLargerContext {
  std::string Text;
  // The hit in Text: its first kept character at or behind the hit's start,
  // and the first kept character at or behind its end.
  std::int32_t HitStart = 0;
  std::int32_t HitEnd = 0;
};

// The larger context of hit index, read through its text's reader with the
// current tag settings and the list's suppress flags. No line-break
// conversion is done. Throws Exception when the text cannot be read.
TLargerContext LargerContext(SearchState& state, TConcordItems& items, int index);

}  // namespace korvane
