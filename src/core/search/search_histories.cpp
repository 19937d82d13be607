// The search dialog's switches and pattern histories in the configuration.
#include "search/search_histories.h"

#include "base/ini_values.h"
#include "base/ini_file.h"
#include "corpus/concord_config.h"

namespace korvane {
namespace {

// The switches and the histories live in separate sections, because the history section is erased
// on writing while the switch section is not.
constexpr const char* kSwitchSection = "ConcordanceConfiguration";
constexpr const char* kHistorySection = "SearchHistory";

struct Switch {
  const char* key;
  bool ConcordConfig::*field;
  bool fallback;
};

// One table drives both reading and writing, so each switch is read and written under the same
// key; IgnoreCase is the only switch that defaults to on.
constexpr Switch kSwitches[] = {
    {"IgnoreCase", &ConcordConfig::IgnoreCase, true},
    {"UseSkipEqualChars", &ConcordConfig::UseSkipEqualChars, false},
    {"RegularExpressions", &ConcordConfig::RegularExpressions, false},
    {"TagSearch", &ConcordConfig::TagSearch, false},
    {"SentenceMode", &ConcordConfig::SentenceMode, false},
};

}  // namespace

std::vector<std::string>& TSearchHistories::For(TSearchMode mode) {
  // Any mode other than regular expression and tag falls to the Search history.
  return mode == smRegex ? Grep : mode == smTag ? Tag : Search;
}

const std::vector<std::string>& TSearchHistories::For(TSearchMode mode) const {
  return mode == smRegex ? Grep : mode == smTag ? Tag : Search;
}

void ReadSearchDialogSettings(const IniFile& ini, ConcordConfig& config, TSearchHistories& histories) {
  // A key that is missing takes the table's fallback, so an empty configuration gives
  // case-insensitive plain search.
  for (const Switch& s : kSwitches) config.*s.field = ini.ReadBool(kSwitchSection, s.key, s.fallback);
  ReadList(ini, kHistorySection, "Search", histories.Search);
  ReadList(ini, kHistorySection, "Grep", histories.Grep);
  ReadList(ini, kHistorySection, "Tag", histories.Tag);
}

void WriteSearchDialogSettings(IniFile& ini, const ConcordConfig& config, const TSearchHistories& histories) {
  for (const Switch& s : kSwitches) ini.WriteBool(kSwitchSection, s.key, config.*s.field);
  ini.EraseSection(kHistorySection);
  WriteList(ini, kHistorySection, "Search", histories.Search);
  WriteList(ini, kHistorySection, "Grep", histories.Grep);
  WriteList(ini, kHistorySection, "Tag", histories.Tag);
}

}  // namespace korvane
