// Cutting the larger context of a hit.
#include "results/larger_context.h"

#include <algorithm>

#include "base/errors.h"
#include "search/search_state.h"
#include "corpus/buf_stream.h"
#include "results/concord_items.h"
#include "search/line_builder.h"
#include "search/line_readers.h"

namespace korvane {

namespace {
// Characters on each side of the hit per unit of BigContextSize.
constexpr std::int32_t kContextUnit = 512;
}  // namespace

TLargerContext LargerContext(SearchState& state, TConcordItems& items, int index) {
  const TConcordItem& item = items.Item(index);
  TBufStream& reader = LineReaderOf(state.corpus, state.ConcordConfig, item.TextIndex);
  // The multiplication is done in 64 bits so a large BigContextSize cannot overflow. With
  // BigContextSize 2 the reach is 1024, so a hit starting at 300 gives from 0.
  const std::int64_t reach = std::int64_t{state.ConcordConfig.BigContextSize} * kContextUnit;
  const auto from = static_cast<std::int32_t>(std::max<std::int64_t>(0, item.HitStart - reach));
  const auto to = static_cast<std::int32_t>(std::min<std::int64_t>(reader.Size(), item.HitEnd + reach));
  const TCharTypeMask mask = DisplayMask(items.SuppressTags, items.SuppressPartOfSpeech, items.SuppressWords);

  TLargerContext context;
  context.Text.reserve(static_cast<std::size_t>(std::max(0, to - from)));
  bool startFound = false;
  bool endFound = false;
  reader.SetRange(from, to);
  // offset follows each raw character read, so it is compared with the hit's raw positions. The
  // hit's place in the result is counted in kept characters only.
  for (std::int32_t offset = from; offset < to; ++offset) {
    TCharType type = ctNone;
    const unsigned char c = reader.ReadCharTyped(type);
    if (c == 0) continue;  // the end of the data, or a zero byte, which shows nothing
    if (!MaskShows(mask, type)) continue;
    const auto kept = static_cast<std::int32_t>(context.Text.size());
    // A hit character that is suppressed or zero is skipped. The mark then falls on the next kept
    // character.
    if (!startFound && offset >= item.HitStart) {
      context.HitStart = kept;
      startFound = true;
    }
    if (!endFound && offset >= item.HitEnd) {
      context.HitEnd = kept;
      endFound = true;
    }
    context.Text += static_cast<char>(c);
  }
  const auto size = static_cast<std::int32_t>(context.Text.size());
  // If no kept character lies at or behind the hit's start or end, that mark goes to the end of
  // Text.
  if (!startFound) context.HitStart = size;
  if (!endFound) context.HitEnd = size;
  return context;
}

}  // namespace korvane
