// The part of the program state that word frequencies add: the stop list, the
// frequency settings and the advanced-collocation values beside the sort
// options.
#pragma once

#include "frequency/advanced_collocation.h"
#include "frequency/frequency_settings.h"
#include "frequency/stop_list.h"
#include "search/search_state.h"

namespace korvane {

struct FrequencyState : SearchState {
  explicit FrequencyState(Host& h) : SearchState(h) {}

  TStopList StopList{Language};
  TFreqSettings FreqSettings;
  TAdvancedCollocExtras AdvancedCollocExtras;
};

}  // namespace korvane
