// The values of the "Info" dialog.
#include "tags/hit_info.h"

#include "corpus/corpus_state.h"
#include "results/tag_query.h"

namespace korvane {

namespace {
constexpr const char* kNotAvailable = "N/A";

// The query's numbers are negative when unknown; those read "N/A" and any other value is printed
// in decimal.
std::string NumberOrNA(std::int32_t n) { return n < 0 ? kNotAvailable : std::to_string(n); }
}  // namespace

THitInfo HitInfoAt(const CorpusState& state, const TTagQuery& query, int textIndex, std::int32_t position) {
  THitInfo info;
  // An index outside the corpus leaves File empty, yet the line, page and tag values are still
  // asked of the query with that index.
  if (textIndex >= 0 && textIndex < state.corpus.Count())
    info.File = state.corpus.Texts[static_cast<std::size_t>(textIndex)].CorpusFiles;
  info.AbsoluteLine = NumberOrNA(query.LineNumberAt(textIndex, position));
  info.Page = NumberOrNA(query.PageNumberAt(textIndex, position));
  info.Line = NumberOrNA(query.RelativeLineAt(textIndex, position));
  for (int tag = 0; tag < query.TrackedTagCount(); ++tag) {
    const std::optional<std::string> value = query.TagValueAt(textIndex, position, tag);
    // A tag without a value here still gets its row, reading "N/A".
    info.TrackedTags.emplace_back(query.TrackedTagName(tag), value ? *value : kNotAvailable);
  }
  return info;
}

}  // namespace korvane
