// The checks of one pattern and their messages.
#include "search/pattern_validation.h"

#include "base/host.h"
#include "search/search_state.h"
#include "search/regex/regex_error.h"
#include "search/regex/regex_tables.h"
#include "search/regex_scan.h"
#include "search/search_context.h"

namespace korvane {
namespace {

// The characters of set (in its order) that occur in pattern; skip is a
// position of set left out, or npos.
std::string CharsOccurring(const std::string& set, const std::string& pattern,
                           std::size_t skip = std::string::npos) {
  std::string found;
  // The result keeps set's order, and a character that sits twice in set and occurs in pattern is
  // listed twice. With set ",.;" and pattern "a.b" the result is ".".
  for (std::size_t i = 0; i < set.size(); ++i)
    if (i != skip && pattern.find(set[i]) != std::string::npos) found.push_back(set[i]);
  return found;
}

std::string InvalidCharactersMessage(const std::string& name, const std::string& chars) {
  // The lines of the message are split with "\r\n".
  return "The following characters in the " + name + " are invalid:\r\n" + chars;
}

std::string BeginOrEndMessage(const std::string& name, char wildcard) {
  return "You cannot begin or end a " + name + " with " + std::string(1, wildcard);
}

std::string SkippingCharactersQuestion(const std::string& name, const std::string& chars) {
  return "There are skipping characters in the " + name + ":\r\n" + chars + "\r\nContinue anyway?";
}

std::string DoubleWildcardMessage(const std::string& name, char wildcard) {
  // std::string(2, wildcard) repeats the wildcard, so '@' gives "@@".
  return "You cannot specify " + std::string(2, wildcard) + " in the " + name;
}

TPatternCheck Invalid(std::string message) {
  return {TPatternCheck::Invalid, std::move(message)};
}

}  // namespace

const char* PatternRoleName(TPatternRole role) {
  switch (role) {
    case TPatternRole::SearchTerm: return "search term";
    case TPatternRole::SearchPattern: return "search pattern";
    case TPatternRole::HeadingPattern: return "heading pattern";
    case TPatternRole::LeftContextPattern: return "left context pattern";
    case TPatternRole::RightContextPattern: return "right context pattern";
  }
  // Reached only by a value outside the five listed roles.
  return "search term";
}

TPatternCheck ValidatePattern(SearchState& state, const std::string& pattern, TPatternRole role,
                              TSearchMode mode, bool useSkipEqual) {
  const ConcordConfig& config = state.ConcordConfig;
  const std::string name = PatternRoleName(role);

  // A regular expression is checked only by compiling it: rules carry just the language's tables,
  // and constructing TRegexScan throws ERegExp, whose text becomes the message. None of the checks
  // below apply to this mode.
  if (mode == smRegex) {
    TPatternRules rules;
    rules.RegExpTables = std::make_shared<TRegExpTables>(state.Language.RegExpTables());
    try {
      TRegexScan check(pattern, rules);
    } catch (const ERegExp& e) {
      return Invalid(e.what());
    }
    return {};
  }

  // In tag search the separator may be a delimiter: its first place in the
  // delimiters is exempt.
  const std::size_t exempt =
      mode == smTag ? config.NonWordChars.find(config.TagSearchSeparator) : std::string::npos;
  // find gives npos when the separator is not among the delimiters, and then nothing is exempt. If
  // it appears twice, only its first place is exempt, so the pattern is still refused by the
  // second.
  const std::string invalid = CharsOccurring(config.NonWordChars, pattern, exempt);
  if (!invalid.empty()) return Invalid(InvalidCharactersMessage(name, invalid));

  const char matchWords = config.WildCardMatchWords;
  // A wildcard of 0 turns this check off. The empty test comes first because front() and back()
  // need at least one character.
  if (matchWords != 0 && !pattern.empty() && (pattern.front() == matchWords || pattern.back() == matchWords))
    return Invalid(BeginOrEndMessage(name, matchWords));

  if (useSkipEqual) {
    const std::string skipping = CharsOccurring(config.SkippingChars, pattern);
    // Answering No gives Refused with no message, since the question itself was shown to the user.
    if (!skipping.empty() && !state.host.WarnYesNo(SkippingCharactersQuestion(name, skipping), false))
      return {TPatternCheck::Refused, {}};
  }

  // Only search terms and search patterns are checked here: with '@', "a@@b" is refused and "a@b"
  // passes.
  if ((role == TPatternRole::SearchTerm || role == TPatternRole::SearchPattern) && matchWords != 0 &&
      pattern.find(std::string(2, matchWords)) != std::string::npos)
    return Invalid(DoubleWildcardMessage(name, matchWords));
  return {};
}

std::string TagSearchRefusal(const SearchState& state, TSearchMode mode) {
  // An empty string means the tag search may go ahead.
  if (mode != smTag || state.ConcordConfig.WordTag != 0) return {};
  return "You cannot use \"Tag Search\". Define \"Part of Speech Tags\" first.";
}

std::string EmptyPatternMessage(TPatternRole role) {
  return std::string("The ") + PatternRoleName(role) + " cannot be empty.";
}

TRequestCheck CheckSearchRequest(SearchState& state, const TSearchRec& request, bool batch) {
  const bool skipEqual = request.Has(sfSkipEqual);
  const auto check = [&](const std::string& pattern, TPatternRole role) {
    return ValidatePattern(state, pattern, role, request.Mode, skipEqual);
  };
  if (std::string refusal = TagSearchRefusal(state, request.Mode); !refusal.empty())
    return {Invalid(std::move(refusal)), TRequestCheck::Mode};
  const TPatternRole patternRole = batch ? TPatternRole::SearchPattern : TPatternRole::SearchTerm;
  // The first pattern that is not accepted ends the check, and its index is returned so that a
  // dialog can focus that entry.
  for (std::size_t i = 0; i < request.Patterns.size(); ++i)
    if (TPatternCheck c = check(request.Patterns[i], patternRole); c.Outcome != TPatternCheck::Accepted)
      return {std::move(c), TRequestCheck::Pattern, static_cast<int>(i)};
  // The heading and left context patterns must not be empty; the right one may.
  const auto required = [&](const std::string& pattern, TPatternRole role) {
    // An empty pattern gets the emptiness message without ever being validated.
    return pattern.empty() ? Invalid(EmptyPatternMessage(role)) : check(pattern, role);
  };
  if (request.Has(sfHeadingSearch))
    if (TPatternCheck c = required(request.HeadingPattern, TPatternRole::HeadingPattern);
        c.Outcome != TPatternCheck::Accepted)
      return {std::move(c), TRequestCheck::Heading};
  if (request.Has(sfContextSearch)) {
    if (TPatternCheck c = required(request.LeftContext, TPatternRole::LeftContextPattern);
        c.Outcome != TPatternCheck::Accepted)
      return {std::move(c), TRequestCheck::LeftContext};
    // An empty right context is accepted as it is, with no check at all.
    if (!request.RightContext.empty())
      if (TPatternCheck c = check(request.RightContext, TPatternRole::RightContextPattern);
          c.Outcome != TPatternCheck::Accepted)
        return {std::move(c), TRequestCheck::RightContext};
  }
  // The default result is Accepted with Place None.
  return {};
}

}  // namespace korvane
