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
// Each writes a table: the headings joined by tabs, then a line per row; with
// --format, a record per row whose fields are named after the headings
// ("Juilland's D" juillands_d, "Range %" range_percent) and whose numbers
// keep the decimals their cells show.
#include "statistics_commands.h"

#include <cctype>
#include <cstdlib>

#include "frequency/clusters.h"
#include "frequency/collocate_measures.h"
#include "frequency/collocates.h"
#include "frequency/keyness.h"
#include "frequency/ngrams.h"
#include "frequency/word_count.h"
#include "frequency/word_list.h"
#include "records.h"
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

// A heading as a field name: lower case words joined by "_", "%" and "Pct"
// as "percent", apostrophes dropped.
std::string FieldName(const std::string& heading) {
  std::vector<std::string> words(1);
  for (const char c : heading) {
    const auto u = static_cast<unsigned char>(c);
    if (std::isalnum(u)) {
      words.back() += static_cast<char>(std::tolower(u));
    } else if (c != '\'') {
      if (!words.back().empty()) words.emplace_back();
      if (c == '%') words.back() = "percent", words.emplace_back();
    }
  }
  std::string name;
  for (std::string& word : words) {
    if (word.empty()) continue;
    if (word == "pct") word = "percent";
    name += (name.empty() ? "" : "_") + word;
  }
  return name;
}

// The decimals a numeric cell shows ("0.658" 3, "9.6703%" 4, "44" 0).
int CellDecimals(const std::string& cell) {
  const std::size_t point = cell.find('.');
  if (point == std::string::npos) return 0;
  int digits = 0;
  for (std::size_t i = point + 1; i < cell.size() && std::isdigit(static_cast<unsigned char>(cell[i])); ++i) ++digits;
  return digits;
}

// The table as the command prints it, or as records with --format: a numeric
// column's value as a number rounded as its cell, none as empty or null.
template <class Row>
void WriteTable(CommandContext& context, const std::vector<TStatColumn<Row>>& columns, const std::vector<Row>& rows) {
  if (context.records == nullptr) {
    WriteStatTable(context.out, columns, rows);
    return;
  }
  std::vector<std::string> fields;
  for (const TStatColumn<Row>& column : columns) fields.push_back(FieldName(column.Heading));
  BeginRecords(context, fields);
  TRecordWriter& records = *context.records;
  for (const Row& row : rows) {
    for (const TStatColumn<Row>& column : columns) {
      if (!column.Value) {
        records.Text(column.Cell(row));
      } else if (const std::optional<double> value = column.Value(row)) {
        records.Decimal(*value, CellDecimals(column.Cell(row)));
      } else {
        records.Null();
      }
    }
    records.EndRecord();
  }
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
  WriteTable(context, SequenceColumns("N-gram"), CountNgrams(context.state, options));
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
  WriteTable(context, SequenceColumns("Cluster"), CountClusters(items, context.state, options));
  return 0;
}

int WriteDispersionWordList(CommandContext& context, bool alphabetical) {
  const std::unique_ptr<TPartCounts> parts = CountCorpusParts(context.state);
  TWordList list;
  if (!parts || !BuildCorpusWordList(context.state, alphabetical, list)) return 0;
  WriteTable(context, DispersionColumns(), WithDispersion(list.Rows, *parts));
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
  WriteTable(context, CollocateColumns(options.Measures), rows);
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
  WriteTable(context, KeynessColumns(comparison, TComparisonColumns{}, KeynessMeasures()), comparison.Rows);
}

}  // namespace korvane::cli
