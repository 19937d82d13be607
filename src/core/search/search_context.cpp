// Compiling a pattern into terms: the pattern tokenizer, the word/tag pairs
// of tag search, and the rules every pattern of a search shares.
#include "search/search_context.h"

#include <algorithm>

#include "base/errors.h"

namespace korvane {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Compares byte by byte through the lower-case table, so names of different byte length never
// match, even when they would fold to the same text.
bool SameWithoutCase(const LowerCaseTable& lower, const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lower[static_cast<unsigned char>(a[i])] != lower[static_cast<unsigned char>(b[i])]) return false;
  return true;
}

// Linear search where the first match wins: if two meta tags have names that differ only in case,
// the earlier one in the list is used.
const TMetaTag* FindMetaTag(const LowerCaseTable& lower, const std::vector<TMetaTag>& metaTags,
                            const std::string& name) {
  for (const TMetaTag& metaTag : metaTags)
    if (SameWithoutCase(lower, metaTag.Name, name)) return &metaTag;
  return nullptr;
}

}  // namespace

// --- TTerm -------------------------------------------------------------------

TTerm::TTerm(TTermKind kind, std::string text) : Kind(kind), Text(std::move(text)) {}
TTerm::~TTerm() = default;
TTerm::TTerm(TTerm&&) noexcept = default;
TTerm& TTerm::operator=(TTerm&&) noexcept = default;

bool TTerm::AcceptsMissingTag(char wildCard0orMore) const {
  return Kind == tkTag && (Text.empty() || (Text.size() == 1 && Text[0] == wildCard0orMore));
}

std::string UnknownMetaTagMessage(const std::string& name) { return "Unknown meta tag: " + name; }

std::string MisplacedCaseMessage() { return "Missplaced case."; }

// --- TSearchContext --------------------------------------------------------------

TSearchContext::TSearchContext(const std::string& pattern, const TPatternRules& rules,
                               std::string patternName)
    : Rules(rules),
      Mode(rules.Mode),
      SkipSet(rules.SkipSet),
      EqualChars(rules.EqualChars),
      CaseSensitive(rules.CaseSensitive),
      DelimiterSet(rules.DelimiterSet),
      PatternName(std::move(patternName)) {
  // In regular-expression mode the whole pattern, spaces included, becomes one term and is
  // compiled at once, so a bad expression throws before meta tags or the prefix are looked at.
  if (Mode == smRegex)
    AddTerm(tkRegex, pattern);
  else
    Tokenize(pattern);
  // Without a meta-tag list every tkMetaTag term keeps MetaTagKnown false until a later
  // ResolveMetaTags call.
  if (rules.MetaTags) ResolveMetaTags(*rules.MetaTags);
  // Runs last because it works from the finished term list.
  PrepareLiteralPrefix();
}

TSearchContext::~TSearchContext() = default;

void TSearchContext::AddTerm(TTermKind kind, std::string text) {
  TTerm term(kind, std::move(text));
  // The compile may throw before push_back, so Terms never holds a tkRegex term without its Regex.
  if (kind == tkRegex) term.Regex = std::make_unique<TRegexScan>(term.Text, Rules);
  Terms.push_back(std::move(term));
}

// Tokens run up to a space, a tab or a word-count wildcard; one or two
// word-count wildcards in a row form a token of their own (further ones are
// dropped), so "a@b" reads like "a @ b".
void TSearchContext::Tokenize(const std::string& pattern) {
  const char matchWords = Rules.WildCardMatchWords;
  std::size_t pos = 0;
  const std::size_t n = pattern.size();
  while (pos < n && IsBlank(pattern[pos])) ++pos;
  while (pos < n) {
    std::string token;
    // One or two wildcards make a token and any further ones are swallowed: with "@" as the
    // wildcard, "a@@@b" gives the tokens "a", "@@" and "b".
    if (matchWords != 0 && pattern[pos] == matchWords) {
      token.push_back(matchWords);
      ++pos;
      if (pos < n && pattern[pos] == matchWords) {
        token.push_back(matchWords);
        ++pos;
      }
      while (pos < n && pattern[pos] == matchWords) ++pos;
    } else {
      const std::size_t start = pos;
      while (pos < n && !IsBlank(pattern[pos]) && !(matchWords != 0 && pattern[pos] == matchWords))
        ++pos;
      token = pattern.substr(start, pos - start);
    }
    while (pos < n && IsBlank(pattern[pos])) ++pos;

    // Wildcard tokens are classified before folding; every other token is folded by the rules and,
    // in tag mode, split into a word/tag pair of terms.
    if (token.size() == 1 && token[0] == matchWords)
      AddTerm(tkSkipWords, token);
    else if (token.size() == 2 && token[0] == matchWords && token[1] == matchWords)
      AddTerm(tkSkipAnyWords, token);
    else if (Mode == smTag)
      AddTagSearchToken(Rules.Fold(token));
    else
      AddTerm(tkWord, Rules.Fold(token));
  }
}

bool TSearchContext::IsMetaTagName(const std::string& name) const {
  return Rules.MetaTags && FindMetaTag(Rules.Lower, *Rules.MetaTags, name) != nullptr;
}

// A tag-search token is a word part and a tag part around the separator
// ("run&VVN"); an empty part stands for any. "**" is any word without a tag.
void TSearchContext::AddTagSearchToken(const std::string& token) {
  // The zero-or-more wildcard alone stands for any word or any tag.
  const std::string any(1, Rules.WildCard0orMore);
  std::string word;
  std::string tag;
  // Only the first separator splits: with "&" as the separator, "a&b&c" gives the word "a" and the
  // tag "b&c".
  const std::size_t sep = token.find(Rules.TagSearchSeparator);
  if (sep != std::string::npos) {
    word = token.substr(0, sep);
    tag = token.substr(sep + 1);
    if (word.empty()) word = any;
    if (tag.empty()) tag = any;
  } else if (token == "**") {
    word = any;
  } else {
    // A token without a separator is a word with any tag: "run" gives the word "run" and the tag
    // wildcard.
    word = token;
    tag = any;
  }

  const TMatchTables& t = Rules.Tables;
  // A tag that holds any of the three wildcards stays a plain tag pattern even if its text names a
  // meta tag; only a wildcard-free tag that names one becomes tkMetaTag.
  const bool hasWildcard = tag.find_first_of(std::string{static_cast<char>(t.Star),
                                                         static_cast<char>(t.Percent),
                                                         static_cast<char>(t.Question)}) !=
                           std::string::npos;
  const TTermKind tagKind = !hasWildcard && IsMetaTagName(tag) ? tkMetaTag : tkTag;

  // Tags that stand outside their words and before them come first.
  if (Rules.WordTag != 1 && Rules.wTagBefore) {
    // Either branch adds exactly two terms per token, so the word and tag terms of one token
    // always stand next to each other.
    AddTerm(tagKind, tag);
    AddTerm(tkWord, word);
  } else {
    AddTerm(tkWord, word);
    AddTerm(tagKind, tag);
  }
}

// A name that is not found is only marked, not rejected, so compiling never fails on it; the error
// comes from MatchTag when the term is tried.
void TSearchContext::ResolveMetaTags(const std::vector<TMetaTag>& metaTags) {
  for (TTerm& term : Terms) {
    if (term.Kind != tkMetaTag) continue;
    const TMetaTag* metaTag = FindMetaTag(Rules.Lower, metaTags, term.Text);
    term.MetaTagKnown = metaTag != nullptr;
    // Clearing first lets a repeated call replace the patterns rather than add to them, so each
    // run sees the meta tags as they are then.
    term.MetaTagPatterns.clear();
    if (metaTag)
      for (const std::string& tag : metaTag->Tags) term.MetaTagPatterns.push_back(Rules.Fold(tag));
  }
}

bool TSearchContext::MatchTag(std::string_view tag, const TTerm& term) const {
  // Quotes are stripped from the text's tag only; the term's own text and patterns are used as
  // stored.
  tag = StripTagQuotes(tag);
  if (term.Kind != tkMetaTag) return MatchWordPattern(Rules.Tables, tag, term.Text);
  // Thrown only when such a term is actually tried against a tag, so a search whose scans never
  // reach it does not fail.
  if (!term.MetaTagKnown) throw Exception(UnknownMetaTagMessage(term.Text));
  // Any one pattern is enough; a known meta tag with no patterns matches no tag.
  for (const std::string& pattern : term.MetaTagPatterns)
    if (MatchWordPattern(Rules.Tables, tag, pattern)) return true;
  return false;
}

}  // namespace korvane
