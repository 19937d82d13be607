// The part of the program state that word frequencies add: the corpus word
// table, the stop list, the frequency settings and the advanced-collocation
// values beside the sort options.
#pragma once

#include <memory>

#include "frequency/advanced_collocation.h"
#include "frequency/frequency_settings.h"
#include "frequency/stop_list.h"
#include "language/hash_strings.h"
#include "search/search_state.h"

namespace korvane {

struct FrequencyState : SearchState {
  explicit FrequencyState(Host& h) : SearchState(h) {}

  // Every word form of the corpus with its count: made by the first word
  // list, or while loading when "Count Words while Loading" is on, and
  // discarded whenever the texts or the word settings change.
  std::unique_ptr<THashStrings> CorpusWordTable;
  TStopList StopList{Language};
  TFreqSettings FreqSettings;
  TAdvancedCollocExtras AdvancedCollocExtras;
};

}  // namespace korvane
