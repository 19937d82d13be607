// Making the rules of a search from the settings.
#include "search/pattern_rules.h"

#include <algorithm>

namespace korvane {

// Fold takes its text by value and hands back the changed copy; a case-sensitive search gets it
// back as given. Each byte indexes Lower by its unsigned value, so bytes above 127 use slots 128
// to 255.
std::string TPatternRules::Fold(std::string text) const {
  if (CaseSensitive) return text;
  for (char& c : text) c = static_cast<char>(Lower[static_cast<unsigned char>(c)]);
  return text;
}

TPatternRules MakePatternRules(const ConcordConfig& config, const LowerCaseTable& lower,
                               TSearchMode mode, bool caseSensitive, bool skipEqual,
                               const std::string& skippingChars) {
  TPatternRules rules;
  rules.Mode = mode;
  rules.CaseSensitive = caseSensitive;
  rules.Lower = lower;
  std::string skipping;
  // Without skipEqual, SkipSet and skipping stay empty, so the delimiter set below is the
  // configured one in full and the match tables get no equal groups.
  if (skipEqual) {
    // Fold reads CaseSensitive and Lower, so both must be set above before this call.
    skipping = rules.Fold(skippingChars);
    for (unsigned char c : skipping) rules.SkipSet.set(c);
    rules.EqualChars = config.EqualChars;
  }
  // Passing skipping takes the skipping characters out of the delimiters, as DelimiterSet's own
  // comment states.
  rules.DelimiterSet = config.SearchDelimiterSet(skipping);
  rules.Tables = TMatchTables(rules.SkipSet, skipEqual ? config.EqualCharSets : CharSetArray{},
                              rules.DelimiterSet, config.WildCard0orMore, config.WildCard0or1,
                              config.WildCardExactly1);
  rules.WildCard0orMore = config.WildCard0orMore;
  rules.WildCardMatchWords = config.WildCardMatchWords;
  rules.TagSearchSeparator = config.TagSearchSeparator;
  rules.MatchWordsLo = config.MatchWordsLo;
  // A high bound below the low one is raised to it: low 4 and high 2 give the range 4 to 4.
  rules.MatchWordsHi = std::max(config.MatchWordsHi, config.MatchWordsLo);
  rules.WordTag = config.WordTag;
  rules.wTagBefore = config.wTagBefore;
  rules.wTagStarts = config.wTagStarts;
  // Only a pointer into config is kept, so config must outlive the rules.
  rules.MetaTags = &config.MetaTags;
  return rules;
}

}  // namespace korvane
