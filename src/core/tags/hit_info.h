// What the "Info" dialog shows about one hit: its text's full name, its
// absolute line, its page and line within the page, and the value of every
// tracked tag there. Numbers that are not known read "N/A".
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace korvane {

struct CorpusState;
class TTagQuery;

struct THitInfo {
  std::string File;
  std::string AbsoluteLine;
  std::string Page;
  std::string Line;
  // One row per tracked tag: its name (its start text when unnamed) and its
  // value, or "N/A".
  std::vector<std::pair<std::string, std::string>> TrackedTags;
};

// The information of the hit at position in text textIndex.
THitInfo HitInfoAt(const CorpusState& state, const TTagQuery& query, int textIndex, std::int32_t position);

}  // namespace korvane
