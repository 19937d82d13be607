// The search dialog's rules: examples, the OK checks and the request.
#include "app/search_dialog_rules.h"

#include "app/program_state.h"
#include "app/batch_search.h"
#include "base/field_text.h"
#include "search/pattern_validation.h"

namespace korvane {

namespace {

// Embedded quote characters are not escaped.
std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// "e.g. "a", "b" or "c"" (withOr) or "e.g. "a", "b", "c"".
std::string ExampleLine(const std::vector<std::string>& examples, bool withOr) {
  std::string line = "e.g. ";
  for (std::size_t i = 0; i < examples.size(); ++i) {
    // For three examples with withOr, i=1 adds ", " and i=2 (the last) adds " or ", giving "e.g.
    // "a", "b" or "c""; a single example gets no separator.
    if (i > 0) line += withOr && i + 1 == examples.size() ? " or " : ", ";
    line += Quoted(examples[i]);
  }
  return line;
}

// text with every occurrence of from written as to.
std::string Substitute(std::string text, char from, char to) {
  for (char& c : text)
    if (c == from) c = to;
  return text;
}

// Checks one pattern; true when it may be searched for. An invalid pattern's
// message is shown here; a refused skipping question was the message.
bool PatternAccepted(ProgramState& state, const std::string& pattern, TPatternRole role, const TSearchChoices& choices) {
  // ValidatePattern has three outcomes: Invalid shows its error here, Accepted returns true, and
  // any other outcome returns false without a further message.
  const TPatternCheck check = ValidatePattern(state, pattern, role, choices.Mode, choices.UseSkipEqual);
  if (check.Outcome == TPatternCheck::Invalid) state.host.ShowError(check.Error);
  return check.Outcome == TPatternCheck::Accepted;
}

// Accepted is left as default-constructed; the focus and the selection tell the dialog which
// control to focus and which characters to select.
TSearchVerdict Refused(TSearchFocus focus, std::int32_t start = 0, std::int32_t length = 0) {
  TSearchVerdict verdict;
  verdict.Focus = focus;
  verdict.SelectStart = start;
  verdict.SelectLength = length;
  return verdict;
}

// An empty list, or one holding only whitespace lines, counts as blank.
bool AllBlank(const std::vector<std::string>& lines) {
  for (const std::string& line : lines)
    if (!TrimField(line).empty()) return false;
  return true;
}

}  // namespace

std::string SearchExamples(const ConcordConfig& config, TSearchMode mode) {
  switch (mode) {
    case smRegex:
      return ExampleLine({"colou?r", "\\ba\\W\\w+\\Wof\\b", "(\\b[A-Z]\\w*\\W){2}"}, false);
    case smTag: {
      const char separator = config.TagSearchSeparator;
      return ExampleLine({Substitute("computer& &NN1", '&', separator), Substitute("run&VVN &PRP", '&', separator)},
                         false);
    }
    case smText:
    default:
      // The placeholder characters are replaced by the configured wildcards, so the examples show
      // whatever characters the user has set.
      return ExampleLine({Substitute("colo%r", '%', config.WildCard0or1), Substitute("a * of", '*', config.WildCard0orMore),
                          Substitute("thr?w", '?', config.WildCardExactly1),
                          Substitute("made @ mind", '@', config.WildCardMatchWords)},
                         true);
  }
}

TSearchVerdict CheckSearchChoices(ProgramState& state, TSearchChoices& choices) {
  ConcordConfig& config = state.ConcordConfig;
  // The tag-search refusal comes before any setting is changed, so a refused tag search leaves
  // ConcordConfig untouched.
  if (const std::string refusal = TagSearchRefusal(state, choices.Mode); !refusal.empty()) {
    state.host.ShowError(refusal);
    return Refused(TSearchFocus::None);
  }
  // The choices are stored in the configuration before validation and stay there even when the
  // verdict refuses; the translate table is rebuilt from them so patterns are checked under the
  // new settings.
  config.IgnoreCase = choices.IgnoreCase;
  config.UseSkipEqualChars = choices.UseSkipEqual;
  config.RegularExpressions = choices.Mode == smRegex;
  config.TagSearch = choices.Mode == smTag;
  config.SentenceMode = choices.SentenceMode;
  state.Language.RebuildTranslateTable(config);

  TSearchVerdict verdict;
  if (choices.Batch) {
    if (AllBlank(choices.BatchLines)) return Refused(TSearchFocus::PatternsEditor);
    const TBatchPatterns batch = SplitBatchPatterns(choices.BatchLines, choices.Mode);
    for (std::size_t i = 0; i < batch.Patterns.size(); ++i) {
      const std::string& pattern = batch.Patterns[i];
      // The failing pattern is selected by its offset and length in the editor; a pattern "abc" at
      // offset 10 selects characters 10 to 13.
      if (!PatternAccepted(state, pattern, TPatternRole::SearchPattern, choices))
        return Refused(TSearchFocus::PatternsEditor, batch.Offsets[i], static_cast<std::int32_t>(pattern.size()));
    }
    verdict.Patterns = batch.Patterns;
  } else {
    // The trimmed pattern is written back into choices, so SearchName and the caller see the
    // trimmed form.
    choices.Pattern = TrimField(choices.Pattern);
    if (choices.Pattern.empty()) return Refused(TSearchFocus::PatternBox);
    if (!PatternAccepted(state, choices.Pattern, TPatternRole::SearchTerm, choices))
      return Refused(TSearchFocus::PatternBox);
    verdict.Patterns = {choices.Pattern};
  }

  if (choices.HeadingsContexts) {
    const HeadingContextSearch& hc = state.HeadingContext;
    // With heading search on, the heading pattern is required; with context search on, the left
    // context is required while an empty right context is allowed.
    if (hc.HeadingSearch &&
        (hc.HeadingPattern.empty() || !PatternAccepted(state, hc.HeadingPattern, TPatternRole::HeadingPattern, choices)))
      return Refused(TSearchFocus::HeadingPattern);
    if (hc.ContextSearch) {
      if (hc.LeftContext.empty() ||
          !PatternAccepted(state, hc.LeftContext, TPatternRole::LeftContextPattern, choices))
        return Refused(TSearchFocus::LeftContext);
      if (!hc.RightContext.empty() &&
          !PatternAccepted(state, hc.RightContext, TPatternRole::RightContextPattern, choices))
        return Refused(TSearchFocus::RightContext);
    }
  }
  verdict.Accepted = true;
  return verdict;
}

// No validation happens here; patterns are expected to come from an accepted verdict, and they
// become both the names and the patterns of the request.
TSearchRec MakeSearchRequest(const ProgramState& state, const TSearchChoices& choices,
                             const std::vector<std::string>& patterns) {
  TSearchRec request;
  request.Mode = choices.Mode;
  request.PatternNames = patterns;
  request.Patterns = patterns;
  if (choices.HeadingsContexts) {
    const HeadingContextSearch& hc = state.HeadingContext;
    THeadRecord record;
    // The heading flag and bounds are set only when the heading name is found; an unknown name
    // leaves the request without heading search.
    if (hc.HeadingSearch && state.Headings.Lookup(hc.HeadingName, state.Language, record)) {
      request.Flags |= sfHeadingSearch;
      request.HeadStart = record.HeadStart;
      request.HeadStop = record.HeadStop;
      request.TextStart = record.TextStart;
      request.TextStop = record.TextStop;
      request.HeadingPattern = hc.HeadingPattern;
    }
    if (hc.ContextSearch) {
      request.Flags |= sfContextSearch;
      request.LeftContext = hc.LeftContext;
      request.RightContext = hc.RightContext;
    }
  }
  if (choices.SentenceMode) request.Flags |= sfSentenceMode;
  // The flag is the inverse of IgnoreCase: case-sensitive when case is not ignored.
  if (!choices.IgnoreCase) request.Flags |= sfCaseSensitive;
  if (choices.UseSkipEqual) {
    request.Flags |= sfSkipEqual;
    // The skipping characters are copied only when skip-equal is on.
    request.SkippingChars = state.ConcordConfig.SkippingChars;
  }
  return request;
}

std::string SearchName(const TSearchChoices& choices) {
  // A batch search is named by fixed text instead of any of its patterns.
  return choices.Batch ? "(multiple patterns)" : choices.Pattern;
}

}  // namespace korvane
