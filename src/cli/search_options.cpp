// The search options that korvane-cli commands share: whole-number options,
// the search syntax, the request switches (case, skipping and equal
// characters, sentence mode, heading and context search), checking every
// pattern of a request as the search dialog does, and preparing the search.
// Switches not given take their values from the configuration.
#include <limits>

#include "commands.h"
#include "encoding.h"
#include "results/concord_items.h"
#include "search/pattern_validation.h"
#include "search/search.h"

namespace korvane::cli {

// Accepts a value only when std::stol consumes all of it and the result lies within low..high, so
// "12x", "" and numbers too large for a long all end in the same UsageError as an out-of-range
// number. For example, ParseNumber("--span", "7", 1, 4) throws "--span needs a whole number from 1
// to 4". When high is the largest std::int32_t, the message names only the lower bound.
std::int32_t ParseNumber(const std::string& name, const std::string& value, std::int32_t low,
                         std::int32_t high) {
  try {
    std::size_t used = 0;
    const long n = std::stol(value, &used);
    if (used == value.size() && n >= low && n <= high) return static_cast<std::int32_t>(n);
  } catch (const std::exception&) {
  }
  if (high == std::numeric_limits<std::int32_t>::max())
    throw UsageError(name + " needs a whole number from " + std::to_string(low) + " up");
  throw UsageError(name + " needs a whole number from " + std::to_string(low) + " to " + std::to_string(high));
}

// The fallback is returned as it is, without the range check; only a value given on the command
// line is checked against low.
std::int32_t NumberOption(CommandArgs& args, const std::string& name, std::int32_t fallback, std::int32_t low) {
  const std::optional<std::string> value = args.Value(name);
  return value ? ParseNumber(name, *value, low) : fallback;
}

// Both switches are read before the check, so giving both is always a usage error; with neither
// the search is a plain text search.
TSearchMode SearchModeOption(CommandArgs& args) {
  const bool regex = args.Flag("--regex");
  const bool tag = args.Flag("--tag");
  if (regex && tag) throw UsageError("--regex and --tag exclude each other");
  return regex ? smRegex : tag ? smTag : smText;
}

// Builds the request from the switches and writes each given switch back into the configuration,
// so the sort and anything else read later follow the same settings. The switches can only turn
// skipping and sentence mode on, and --case-sensitive can only turn case folding off; a switch
// that is not given leaves the configured value.
TSearchRec SearchRequestOptions(ProgramState& state, CommandArgs& args) {
  ConcordConfig& config = state.ConcordConfig;
  TSearchRec request;
  request.Mode = SearchModeOption(args);
  // Like the search dialog's one case box, --case-sensitive governs the
  // search and the sort of its hits alike.
  if (args.Flag("--case-sensitive")) config.IgnoreCase = false;
  if (!config.IgnoreCase) request.Flags |= sfCaseSensitive;
  if (args.Flag("--skip-equal") || config.UseSkipEqualChars) {
    request.Flags |= sfSkipEqual;
    request.SkippingChars = config.SkippingChars;
    config.UseSkipEqualChars = true;
  }
  if (args.Flag("--sentence") || config.SentenceMode) {
    request.Flags |= sfSentenceMode;
    config.SentenceMode = true;
  }
  // Regular expressions fold case and equal characters through the
  // translate table, which follows the switches just set.
  state.Language.RebuildTranslateTable(config);
  const std::optional<std::string> heading = args.Value("--heading");
  const std::optional<std::string> headingPattern = args.Value("--heading-pattern");
  // --heading and --heading-pattern must be given together or not at all; giving only one is a
  // usage error.
  if (heading.has_value() != headingPattern.has_value())
    throw UsageError("--heading and --heading-pattern go together");
  if (heading) {
    THeadRecord record;
    if (!state.Headings.Lookup(ArgumentText(state, *heading), state.Language, record)) throw UsageError("no heading named " + *heading);
    request.Flags |= sfHeadingSearch;
    request.HeadStart = record.HeadStart;
    request.HeadStop = record.HeadStop;
    request.TextStart = record.TextStart;
    request.TextStop = record.TextStop;
    request.HeadingPattern = ArgumentText(state, *headingPattern);
  }
  const std::optional<std::string> left = args.Value("--left");
  const std::optional<std::string> right = args.Value("--right");
  // --left may stand alone, in which case the right context is empty; --right without --left is
  // refused.
  if (right && !left) throw UsageError("--right needs --left");
  if (left) {
    request.Flags |= sfContextSearch;
    request.LeftContext = ArgumentText(state, *left);
    request.RightContext = ArgumentText(state, right.value_or(""));
  }
  return request;
}

// Removes the pattern from the front of positionals, so that what remains are the text arguments.
// A pattern of only spaces and tabs is rejected after it is converted.
std::string TakePattern(const ProgramState& state, std::vector<std::string>& positionals,
                        const std::string& command) {
  if (positionals.empty()) throw UsageError(command + " needs a pattern");
  const std::string pattern = ArgumentText(state, positionals.front());
  positionals.erase(positionals.begin());
  if (pattern.find_first_not_of(" \t") == std::string::npos) throw UsageError("the pattern is empty");
  return pattern;
}

// The dialog's message is shown only for an Invalid outcome; whether the request goes ahead is
// decided by Accepted().
bool CheckRequestPatterns(CommandContext& context, const TSearchRec& request) {
  const TRequestCheck check = CheckSearchRequest(context.state, request, false);
  if (check.Check.Outcome == TPatternCheck::Invalid) context.host.ShowError(check.Check.Error);
  return check.Accepted();
}

bool PrepareSearch(CommandContext& context, const TSearchRec& request, TSearch& search) {
  std::string message;
  // esNone is the only outcome taken as success; any other outcome shows the message Prepare
  // filled in.
  if (search.Prepare(request, message) == esNone) return true;
  context.host.ShowError(message);
  return false;
}

// Appends to items without clearing them first. Serial numbers count up from 0 in the order the
// search delivers its hits.
bool RunSearchInto(CommandContext& context, const TSearchRec& request, std::int32_t maximum, TConcordItems& items) {
  if (!CheckRequestPatterns(context, request)) return false;
  TSearch search(context.state);
  if (!PrepareSearch(context, request, search)) return false;
  std::int32_t serial = 0;
  search.Execute(maximum, [&](TConcordItem& item) {
    item.Serial = serial++;
    items.Add(item);
  });
  return true;
}

}  // namespace korvane::cli
