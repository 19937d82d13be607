// What the search dialog remembers between runs: the search switches of the
// configuration (case, skipping and equal characters, syntax, sentence mode)
// and one history of patterns per search syntax.
#pragma once

#include <string>
#include <vector>

#include "search/search_rec.h"

namespace korvane {

class IniFile;
class ConcordConfig;

struct TSearchHistories {
  std::vector<std::string> Search;  // list "Search"
  std::vector<std::string> Grep;  // list "Grep"
  std::vector<std::string> Tag;   // list "Tag"

  // The history of one search syntax.
  std::vector<std::string>& For(TSearchMode mode);
  const std::vector<std::string>& For(TSearchMode mode) const;
};

// Reads IgnoreCase, UseSkipEqualChars, RegularExpressions, TagSearch and
// SentenceMode of "ConcordanceConfiguration" into config and the three lists
// of "SearchHistory" into histories.
void ReadSearchDialogSettings(const IniFile& ini, ConcordConfig& config, TSearchHistories& histories);
// Writes the same keys. Section "SearchHistory" is erased first, so that it
// holds only what is written now; the headings/contexts histories are
// written into it after this step.
void WriteSearchDialogSettings(IniFile& ini, const ConcordConfig& config, const TSearchHistories& histories);

}  // namespace korvane
