/*
 * Builds the warning shown before a search or word list while URL texts are still downloading, and
 * asks it only when the corpus counts unfinished URLs.
 */
#include "corpus/unfinished_urls.h"

#include "base/host.h"
#include "corpus/corpus.h"

namespace korvane {

std::string UnfinishedURLsWorkQuestion(TUnfinishedWork work) {
  const char* results = work == TUnfinishedWork::Search ? "Search" : "Frequency";
  return std::string("There are unfinished URL(s). ") + results + " results may be incomplete. Continue anyway?";
}

bool ConfirmUnfinishedURLs(Host& host, const Corpus& corpus, TUnfinishedWork work) {
  return corpus.UnfinishedURLs <= 0 || host.WarnYesNo(UnfinishedURLsWorkQuestion(work), false);
}

}  // namespace korvane
