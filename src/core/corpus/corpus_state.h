// The part of the program state that the corpus layer and the network layer
// work on: the host, the word settings, the loaded texts and the busy flags.
// Each layer above adds its own part (SearchState, FrequencyState,
// TagsState), and the program state of app/ is the last of them, so a piece
// takes the narrowest state it needs and every caller can hand it the whole.
#pragma once

#include "base/busy_flags.h"
#include "base/host.h"
#include "corpus/concord_config.h"
#include "corpus/corpus.h"

namespace korvane {

struct CorpusState {
  explicit CorpusState(Host& h) : host(h) {}
  CorpusState(const CorpusState&) = delete;
  CorpusState& operator=(const CorpusState&) = delete;

  Host& host;
  korvane::ConcordConfig ConcordConfig;
  BusyFlags Busy;
  Corpus corpus;
};

}  // namespace korvane
