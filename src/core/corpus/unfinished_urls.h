// The question asked before a search or a word list while URL texts are
// still downloading: their results would miss what has not arrived yet.
#pragma once

#include <string>

namespace korvane {

class Host;
class Corpus;

// What would be incomplete: names the results in the question.
enum class TUnfinishedWork { Search, Frequency };

// "There are unfinished URL(s). Search results may be incomplete. Continue
// anyway?" (or "Frequency results ..."), a warning with No focused.
std::string UnfinishedURLsWorkQuestion(TUnfinishedWork work);

// True when no download of corpus runs, or when the user answers Yes to the
// question; lets pending messages run while asking.
bool ConfirmUnfinishedURLs(Host& host, const Corpus& corpus, TUnfinishedWork work);

}  // namespace korvane
