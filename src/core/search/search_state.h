// The part of the program state that searching adds: the language services,
// headings, the heading/context search and the sentence settings.
#pragma once

#include <memory>

#include "corpus/corpus_state.h"
#include "search/heading_context_search.h"
#include "search/headings.h"
#include "language/language.h"
#include "search/sentence_settings.h"
#include "language/word_pool.h"

namespace korvane {

struct SearchState : CorpusState {
  explicit SearchState(Host& h) : CorpusState(h) {}

  LanguageState Language{ConcordConfig};
  HeadingsList Headings;
  HeadingContextSearch HeadingContext;
  SentenceSettings Sentences;

  // The pool that hits' words are interned in, shared by every search and
  // hit list alive, so that any search's hits can go into any list. It goes
  // when the last of them does.
  std::shared_ptr<TWordPool> SharedWordPool() {
    std::shared_ptr<TWordPool> pool = wordPool_.lock();
    if (!pool) {
      pool = std::make_shared<TWordPool>();
      wordPool_ = pool;
    }
    return pool;
  }

 private:
  std::weak_ptr<TWordPool> wordPool_;
};

}  // namespace korvane
