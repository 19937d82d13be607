// The part of the program state that tags add: the tracked tags and the
// "Cancel All" of a tag-information collection.
#pragma once

#include <vector>

#include "frequency/frequency_state.h"
#include "tags/tag_settings.h"

namespace korvane {

struct TagsState : FrequencyState {
  explicit TagsState(Host& h) : FrequencyState(h) {}

  // The tracked tags, in their configured order.
  std::vector<TWatchedTag> WatchedTags;
  // Set by "Cancel All" of a tag-information collection; callers clear it
  // before a batch of texts.
  bool CancelAllTagCollection = false;
};

}  // namespace korvane
