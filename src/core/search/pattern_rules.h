// The rules every pattern of one search shares (TPatternRules), made once
// when a search is prepared from the settings and the request.
//
// Both scans read them: the word scan (term_sequence.cpp, literal_skip.cpp)
// for the wildcards, delimiters and case folding of its terms, and the
// regular-expression scan (regex_scan.cpp) for the skipping characters, the
// chunk size and the engine's tables. They sit below both so that neither
// scan needs the other's headers.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "corpus/concord_config.h"
#include "search/search_rec.h"
#include "search/word_match.h"

namespace korvane {

struct TRegExpTables;

// What every pattern of one search shares: the syntax, the case rule, the
// language's lower-casing, the skipping set and equal groups, the wildcards
// and the part-of-speech settings in force when the search was prepared.
struct TPatternRules {
  TSearchMode Mode = smText;
  bool CaseSensitive = false;
  LowerCaseTable Lower = IdentityCaseTable();
  CharSet SkipSet;
  CharSet DelimiterSet;  // the search delimiter set minus SkipSet
  std::string EqualChars;
  TMatchTables Tables{CharSet{}, CharSetArray{}, CharSet{}, '*', '%', '?'};
  char WildCard0orMore = '*';
  char WildCardMatchWords = '@';
  char TagSearchSeparator = '&';
  std::uint8_t MatchWordsLo = 2;
  std::uint8_t MatchWordsHi = 5;
  std::uint8_t WordTag = 0;
  bool wTagBefore = false;
  std::vector<std::string> wTagStarts;
  // The meta tags the compiler looks names up in (not owned).
  const std::vector<TMetaTag>* MetaTags = nullptr;
  // Lets a text pattern whose first word begins with plain characters skip
  // ahead to the tokens that begin with them. Off, every token is tried; the
  // matches are the same either way.
  bool AllowLiteralSkip = true;
  // How many bytes the skip-ahead and the regular-expression scan read from
  // the source at a time (less than 1: the regular-expression scan reads
  // through the reader).
  std::int32_t SkipChunkSize = 64 * 1024;
  // Lets the regular-expression scan go on in the window of its last hit; off, every search fills a new one.
  bool KeepRegexWindow = true;
  // Lets the regular-expression scan leap over text that holds none of the
  // texts every match contains; off, every window is searched.
  bool RegexPrefilter = true;
  // The language tables regular expressions are compiled with (regular-
  // expression mode only).
  std::shared_ptr<const TRegExpTables> RegExpTables;
  // The language's lead bytes, which the regular-expression scan keeps
  // together with their trail bytes (double-byte languages only).
  bool DoubleByte = false;
  std::array<bool, 256> LeadByte{};

  // Folds a text as the search requires (lower-case unless case-sensitive).
  std::string Fold(std::string text) const;
  // The byte table that Fold applies: Lower, or identity when case-sensitive.
  const LowerCaseTable& FoldTable() const { return CaseSensitive ? identity_ : Lower; }

 private:
  LowerCaseTable identity_ = IdentityCaseTable();
};

// The rules of a search from the settings. skippingChars is the request's
// copy of the skipping characters; they and the equal-character groups take
// part only when skipEqual is set. Lower-cases the skipping characters
// unless the search is case-sensitive.
TPatternRules MakePatternRules(const ConcordConfig& config, const LowerCaseTable& lower,
                               TSearchMode mode, bool caseSensitive, bool skipEqual,
                               const std::string& skippingChars);

}  // namespace korvane
