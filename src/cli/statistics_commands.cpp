// korvane-cli commands of the corpus statistics:
//
//   ngrams [--size 2-3] [--min-freq N] [--min-range N] [--stop-list] TEXT...
//       the n-grams of the corpus with their frequency and range;
//   clusters PATTERN [--size 2-4] [--side left|right|both] [--min-freq N]
//            [--min-range N] [--stop-list] TEXT...
//       the clusters around the hits of a search of PATTERN;
//
// and the statistics options of the frequency commands (frequency_commands.cpp
// runs them through the functions here):
//
//   wordlist --dispersion            range, Juilland's D, DP and DPnorm;
//   collocates --measures LIST [--span N] [--min-freq N] [--sort MEASURE]
//                                    the collocates of the span, pooled, with
//                                    association measures;
//   compare --effect [--min-log-ratio X]
//                                    Log Ratio, %DIFF and BIC columns.
//
// Each writes a table: the headings joined by tabs, then a line per row.
#include "statistics_commands.h"

#include <cstdlib>

#include "frequency/clusters.h"
#include "frequency/collocate_measures.h"
#include "frequency/collocates.h"
#include "frequency/keyness.h"
#include "frequency/ngrams.h"
#include "frequency/word_count.h"
#include "frequency/word_list.h"
#include "results/concord_items.h"
#include "search/search.h"

namespace korvane::cli {
namespace {

// "--size A-B" or "--size N" within low..high, or fallback.
std::pair<int, int> SizeOption(CommandArgs& args, int low, int high, std::pair<int, int> fallback) {
  const std::optional<std::string> text = args.Value("--size");
  if (!text) return fallback;
  const std::size_t dash = text->find('-');
  const std::string from = text->substr(0, dash);
  const std::string to = dash == std::string::npos ? from : text->substr(dash + 1);
  const int a = ParseNumber("--size", from, low, high);
  const int b = ParseNumber("--size", to, a, high);
  return {a, b};
}

TSequenceLimits LimitOptions(CommandArgs& args) {
  TSequenceLimits limits;
  limits.MinFrequency = NumberOption(args, "--min-freq", 1);
  limits.MinRange = NumberOption(args, "--min-range", 1);
  return limits;
}

}  // namespace

int RunNgrams(CommandContext& context, CommandArgs& args) {
  TNgramOptions options;
  std::tie(options.MinSize, options.MaxSize) = SizeOption(args, kMinNgramSize, kMaxNgramSize, {2, 3});
  options.Limits = LimitOptions(args);
  options.StopList = args.Flag("--stop-list");
  LoadTextArguments(context, args.Positionals());
  WriteStatTable(context.out, SequenceColumns("N-gram"), CountNgrams(context.state, options));
  return 0;
}

int RunClusters(CommandContext& context, CommandArgs& args) {
  TClusterOptions options;
  std::tie(options.MinSize, options.MaxSize) = SizeOption(args, kMinClusterSize, kMaxClusterSize, {2, 4});
  if (const std::optional<std::string> side = args.Value("--side")) {
    const std::optional<TClusterSide> parsed = ParseClusterSide(*side);
    if (!parsed) throw UsageError("--side needs left, right or both");
    options.Side = *parsed;
  }
  options.Limits = LimitOptions(args);
  options.StopList = args.Flag("--stop-list");
  std::vector<std::string> positionals = args.Positionals();
  const std::string pattern = TakePattern(context.state, positionals, "clusters");
  LoadTextArguments(context, positionals);
  TConcordItems items(context.state);
  if (!SearchInto(context, pattern, items)) return 1;
  WriteStatTable(context.out, SequenceColumns("Cluster"), CountClusters(items, context.state, options));
  return 0;
}

int WriteDispersionWordList(CommandContext& context, bool alphabetical) {
  const std::unique_ptr<TPartCounts> parts = CountCorpusParts(context.state);
  TWordList list;
  if (!parts || !BuildCorpusWordList(context.state, alphabetical, list)) return 0;
  WriteStatTable(context.out, DispersionColumns(), WithDispersion(list.Rows, *parts));
  return 0;
}

std::optional<TCollocateMeasureOptions> CollocateMeasureOptions(CommandContext& context, CommandArgs& args) {
  const std::optional<std::string> list = args.Value("--measures");
  if (!list) return std::nullopt;
  TCollocateMeasureOptions options;
  try {
    options.Measures = ParseMeasureList(*list);
  } catch (const Exception& e) {
    throw UsageError(std::string("--measures: ") + e.what());
  }
  options.Span = NumberOption(args, "--span", context.state.FreqSettings.CollocationSpan, 1);
  if (options.Span > 4) throw UsageError("--span needs a number from 1 to 4 (the words a hit records on each side)");
  options.MinFrequency = NumberOption(args, "--min-freq", 1);
  options.SortBy = options.Measures.empty() ? TMeasure::kLogLikelihood : options.Measures.front();
  if (const std::optional<std::string> sort = args.Value("--sort")) {
    const std::optional<TMeasure> m = MeasureByName(*sort);
    if (!m) throw UsageError("--sort: unknown measure " + *sort);
    options.SortBy = *m;
  }
  return options;
}

int WriteCollocateMeasures(CommandContext& context, const TCollocateMeasureOptions& options, TConcordItems& items) {
  if (!EnsureCorpusWordTable(context.state)) return 0;
  std::vector<TCollocateRow> rows = SpanCollocates(items, context.state, SpanFirstSlot(options.Span),
                                                   SpanLastSlot(options.Span), options.MinFrequency);
  SortCollocates(rows, options.SortBy);
  WriteStatTable(context.out, CollocateColumns(options.Measures), rows);
  return 0;
}

std::optional<double> MinimumLogRatioOption(CommandArgs& args) {
  const std::optional<std::string> minimum = args.Value("--min-log-ratio");
  if (!minimum) return std::nullopt;
  char* end = nullptr;
  const double value = std::strtod(minimum->c_str(), &end);
  if (end == minimum->c_str() || *end != '\0' || value < 0)
    throw UsageError("--min-log-ratio needs a number of 0 or more");
  return value;
}

void WriteKeyness(CommandContext& context, std::optional<double> minimumLogRatio, TCorpusComparison& comparison) {
  if (minimumLogRatio) FilterByLogRatio(comparison, *minimumLogRatio);
  WriteStatTable(context.out, KeynessColumns(comparison, TComparisonColumns{}, KeynessMeasures()), comparison.Rows);
}

}  // namespace korvane::cli
