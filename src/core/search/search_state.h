// The part of the program state that searching adds: the language services,
// headings, the heading/context search and the sentence settings.
#pragma once

#include "corpus/corpus_state.h"
#include "search/heading_context_search.h"
#include "search/headings.h"
#include "search/language.h"
#include "search/sentence_settings.h"

namespace korvane {

struct SearchState : CorpusState {
  explicit SearchState(Host& h) : CorpusState(h) {}

  LanguageState Language{ConcordConfig};
  HeadingsList Headings;
  HeadingContextSearch HeadingContext;
  SentenceSettings Sentences;
};

}  // namespace korvane
