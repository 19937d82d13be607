// Checking a pattern before a search accepts it.
//
// A text or tag pattern may not hold a word delimiter (it could never match a
// word) and may not begin or end with the word-count wildcard; a skipping
// character in it is allowed but never matches, so the user is asked first.
// A search term or search pattern may not hold two word-count wildcards in a
// row. A regular expression must compile. The search dialog and the command
// line both check every pattern here and show the text it returns.
#pragma once

#include <string>

#include "search/search_rec.h"

namespace korvane {

struct SearchState;

// What a pattern is, as the messages name it.
enum class TPatternRole { SearchTerm, SearchPattern, HeadingPattern, LeftContextPattern, RightContextPattern };

// "search term", "search pattern", "heading pattern", "left context pattern",
// "right context pattern".
const char* PatternRoleName(TPatternRole role);

struct TPatternCheck {
  enum TOutcome { Accepted, Invalid, Refused };
  TOutcome Outcome = Accepted;
  // With Invalid: the message to show. Refused means the user answered No to
  // the skipping-characters question, which was the message.
  std::string Error;
};

// Checks one pattern under the settings of state. useSkipEqual is the
// search's "use skipping and equal characters" choice. When the pattern holds
// skipping characters the host asks "There are skipping characters in the
// ...: ... Continue anyway?" (No focused), which lets pending messages run.
// An empty pattern is not judged here (the caller decides whether it may be
// empty).
TPatternCheck ValidatePattern(SearchState& state, const std::string& pattern, TPatternRole role,
                              TSearchMode mode, bool useSkipEqual);

// "You cannot use "Tag Search". Define "Part of Speech Tags" first." for a tag
// search while no part-of-speech tags are configured; empty otherwise.
std::string TagSearchRefusal(const SearchState& state, TSearchMode mode);

// "The <role> cannot be empty.": a heading or left context pattern must hold
// something (an empty right context pattern is allowed).
std::string EmptyPatternMessage(TPatternRole role);

// The outcome of checking a whole request, with the place of the fault so
// that a dialog can put the focus there.
struct TRequestCheck {
  TPatternCheck Check;
  enum TPlace { None, Mode, Pattern, Heading, LeftContext, RightContext };
  TPlace Place = None;
  // With Place == Pattern: the index in the request's pattern list.
  int PatternIndex = -1;
  bool Accepted() const { return Check.Outcome == TPatternCheck::Accepted; }
};

// Checks a filled request as the search dialog's OK does: the tag-search
// refusal, every pattern (as search terms, or as search patterns of a batch),
// then with heading search the heading pattern (not empty) and with context
// search the left (not empty) and right context patterns. Stops at the first
// fault. May ask the skipping-characters question (pending messages run).
TRequestCheck CheckSearchRequest(SearchState& state, const TSearchRec& request, bool batch);

}  // namespace korvane
