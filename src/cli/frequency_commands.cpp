// korvane-cli commands of the frequency features:
//
//   wordlist [--alpha] [--lines N] [--words-only] [--dispersion] TEXT...
//       the saved word-list file (frequency or alphabetical order), or with
//       --dispersion the word list's table with its dispersion columns;
//   batchfreq [--alpha] TEXT...
//       the batch frequency data file;
//   collocates PATTERN [--measures LIST [--span N] [--min-freq N]
//              [--sort MEASURE]] TEXT...
//       the collocate table of the concordance of PATTERN (CollocationSpan),
//       or with --measures the collocates of the span with their measures;
//   advcolloc PATTERN (--positions TEXT | --span N) TEXT...
//       the advanced collocation list, saved as a word list;
//   compare REFERENCE [--sort KEYS] [--effect] [--min-log-ratio X] TEXT...
//       the corpus comparison table of the corpus frequency list (as the
//       word-list window shows it) against a saved list, with --effect and
//       --min-log-ratio its effect sizes too; a comparison that cannot be
//       computed prints its reason and exits with 1.
//
// A cancelled word count (Ctrl-C) writes nothing. With --format each row of
// a table is one record: word lists and advanced collocation (count,
// percent, word), batch frequencies (count, percent, word), collocates (one
// record per position and rank: position, rank, count, word) and the
// comparison (its seven columns).
#include <limits>

#include "commands.h"
#include "records.h"
#include "statistics_commands.h"
#include "app/corpus_loader.h"
#include "corpus/unfinished_urls.h"
#include "frequency/advanced_collocation.h"
#include "frequency/collocates.h"
#include "results/concord_items.h"
#include "search/search.h"
#include "frequency/corpus_comparison.h"
#include "frequency/word_count.h"
#include "frequency/word_list.h"

namespace korvane::cli {
// Searches the corpus for pattern (every hit, text syntax) into items.
bool SearchInto(CommandContext& context, const std::string& pattern, TConcordItems& items) {
  TSearchRec request;
  request.Mode = smText;
  request.Patterns = request.PatternNames = {pattern};
  return RunSearchInto(context, request, INT32_MAX, items);
}

namespace {

const std::vector<Column<TWordListRow>> kWordListColumns = {
    {"count", [](TRecordWriter& r, const TWordListRow& row) { r.Integer(row.Count); }},
    {"percent", [](TRecordWriter& r, const TWordListRow& row) { r.Decimal(row.Percentage, 4); }},
    {"word", [](TRecordWriter& r, const TWordListRow& row) { r.Text(row.Word); }},
};
const std::vector<Column<TWordListRow>> kWordColumn = {kWordListColumns[2]};

const std::vector<Column<TFrequencyLine>> kFrequencyColumns = {
    {"count", [](TRecordWriter& r, const TFrequencyLine& line) { r.Integer(line.Count); }},
    {"percent", [](TRecordWriter& r, const TFrequencyLine& line) { r.Decimal(line.Percentage, 4); }},
    {"word", [](TRecordWriter& r, const TFrequencyLine& line) { r.Text(*line.Word); }},
};

const std::vector<Column<TComparisonRow>> kComparisonColumns = {
    {"current_count", [](TRecordWriter& r, const TComparisonRow& row) { r.Integer(row.CurrentCount); }},
    {"current_percent", [](TRecordWriter& r, const TComparisonRow& row) { r.Decimal(row.CurrentPct, 4); }},
    {"word", [](TRecordWriter& r, const TComparisonRow& row) { r.Text(row.Word); }},
    {"reference_count", [](TRecordWriter& r, const TComparisonRow& row) { r.Integer(row.ReferenceCount); }},
    {"reference_percent", [](TRecordWriter& r, const TComparisonRow& row) { r.Decimal(row.ReferencePct, 4); }},
    {"percent_change", [](TRecordWriter& r, const TComparisonRow& row) { r.Decimal(row.PctChange(), 4); }},
    {"ll", [](TRecordWriter& r, const TComparisonRow& row) { r.Decimal(row.LL, 4); }},
};

// One cell of the collocate table: the position's name, the cell's row
// (1 the most frequent) and the cell.
struct CollocateRecord {
  const char* Position;
  std::int32_t Rank;
  const TCollocCell* Cell;
};
const std::vector<Column<CollocateRecord>> kCollocateColumns = {
    {"position", [](TRecordWriter& r, const CollocateRecord& c) { r.Text(c.Position); }},
    {"rank", [](TRecordWriter& r, const CollocateRecord& c) { r.Integer(c.Rank); }},
    {"count", [](TRecordWriter& r, const CollocateRecord& c) { r.Integer(c.Cell->Count); }},
    {"word", [](TRecordWriter& r, const CollocateRecord& c) { r.Text(c.Cell->Word); }},
};

// The rows of the collocate table, a position after the other.
void WriteCollocateRecords(CommandContext& context, TConcordItems& items) {
  const int first = items.CollocFirst;
  const int last = items.CollocLast;
  const std::vector<TCollocRow> rows = CollocationRows(items, context.state, first, last, -1);
  std::vector<CollocateRecord> records;
  for (int slot = first; slot <= last; ++slot)
    for (std::size_t r = 0; r < rows.size(); ++r)
      if (const auto& cell = rows[r][static_cast<std::size_t>(slot - first)])
        records.push_back({CollocSlotName(slot), static_cast<std::int32_t>(r + 1), &*cell});
  WriteRecords(context, kCollocateColumns, records);
}

// The word list's rows up to maxLines (0: all), or its native file.
void WriteWordList(CommandContext& context, const TWordList& list, std::int32_t maxLines, bool withFrequencies) {
  if (!context.records) {
    WriteWordListFile(context.out, list, context.state.corpus.TotalWords, maxLines, withFrequencies);
    return;
  }
  std::vector<TWordListRow> rows = list.Rows;
  if (maxLines > 0 && rows.size() > static_cast<std::size_t>(maxLines)) rows.resize(static_cast<std::size_t>(maxLines));
  WriteRecords(context, withFrequencies ? kWordListColumns : kWordColumn, rows);
}

}  // namespace

int RunCollocates(CommandContext& context, CommandArgs& args) {
  const std::optional<TCollocateMeasureOptions> measures = CollocateMeasureOptions(context, args);
  std::vector<std::string> positionals = args.Positionals();
  const std::string pattern = TakePattern(context.state, positionals, "collocates");
  LoadTextArguments(context, positionals);
  ProgramState& state = context.state;
  TConcordItems items(state);
  if (!SearchInto(context, pattern, items)) return 1;
  if (measures) return WriteCollocateMeasures(context, *measures, items);
  const int span = state.FreqSettings.CollocationSpan;
  BuildCollocates(items, state, SpanFirstSlot(span), SpanLastSlot(span));
  if (context.records) WriteCollocateRecords(context, items);
  else WriteCollocateTable(context.out, items, state, pattern, 0);
  return 0;
}

int RunAdvancedColloc(CommandContext& context, CommandArgs& args) {
  const std::optional<std::string> positionsText = args.Value("--positions");
  const std::optional<std::string> spanText = args.Value("--span");
  if (positionsText.has_value() == spanText.has_value())
    throw UsageError("advcolloc needs either --positions TEXT or --span N");
  int span = 0;
  TAdvancedSortColList positions;
  if (spanText) {
    if (spanText->size() != 1 || (*spanText)[0] < '0' + kMinSpanNumber || (*spanText)[0] > '0' + kMaxSpanNumber)
      throw UsageError("--span needs a number from 2 to 5");
    span = (*spanText)[0] - '0';
  } else {
    int errorPosition = 0;
    if (!ParseCustomText(*positionsText, TCustomTextMode::Collocation, &context.host, errorPosition, positions)) {
      if (context.host.ErrorShown()) return 1;
      throw UsageError("--positions needs positions such as \"2l, 1r\"");
    }
  }
  std::vector<std::string> positionals = args.Positionals();
  const std::string pattern = TakePattern(context.state, positionals, "advcolloc");
  LoadTextArguments(context, positionals);
  ProgramState& state = context.state;
  TConcordItems items(state);
  if (!SearchInto(context, pattern, items)) return 1;
  const TWordList list = AdvancedCollocationList(items, state, positions, span);
  WriteWordList(context, list, 0, true);
  return 0;
}

int RunWordList(CommandContext& context, CommandArgs& args) {
  const bool alphabetical = args.Flag("--alpha");
  const std::int32_t lines = NumberOption(args, "--lines", 0, 0);
  const bool withFrequencies = !args.Flag("--words-only");
  const bool dispersion = args.Flag("--dispersion");
  LoadTextArguments(context, args.Positionals());
  if (dispersion) return WriteDispersionWordList(context, alphabetical);
  TWordList list;
  if (!BuildCorpusWordList(context.state, alphabetical, list)) return 0;
  WriteWordList(context, list, lines, withFrequencies);
  return 0;
}

int RunBatchFreq(CommandContext& context, CommandArgs& args) {
  const bool alphabetical = args.Flag("--alpha");
  LoadTextArguments(context, args.Positionals());
  if (!ConfirmUnfinishedURLs(context.state.host, context.state.corpus, TUnfinishedWork::Frequency)) return 0;
  if (!context.records) {
    WriteBatchFrequencyFile(context.out, context.state, alphabetical);
  } else if (EnsureCorpusWordTable(context.state)) {
    WriteRecords(context, kFrequencyColumns, FrequencyLines(*context.state.CorpusWordTable, alphabetical, context.state));
  }
  return 0;
}

int RunCompare(CommandContext& context, CommandArgs& args) {
  const std::optional<std::string> sort = args.Value("--sort");
  const bool effect = args.Flag("--effect");
  const std::optional<double> minimumLogRatio = MinimumLogRatioOption(args);
  std::vector<std::string> positionals = args.Positionals();
  if (positionals.empty()) throw UsageError("compare needs a reference file");
  const std::string reference = positionals.front();
  positionals.erase(positionals.begin());
  TComparisonSort order;
  if (sort && !ParseComparisonSort(*sort, order)) throw UsageError("--sort: unknown column in \"" + *sort + "\"");
  LoadTextArguments(context, positionals);
  ProgramState& state = context.state;
  // The current list is the corpus frequency list as its window would show it.
  TWordList list;
  if (!BuildCorpusWordList(state, false, list)) return 0;
  TCorpusComparison comparison = CompareWithReference(state, list.Rows, state.corpus.TotalWords, reference);
  SortComparisonRows(comparison.Rows, order, state.Language);
  if (effect || minimumLogRatio) WriteKeyness(context, minimumLogRatio, comparison);
  else if (context.records) WriteRecords(context, kComparisonColumns, comparison.Rows);
  else WriteComparisonFile(context.out, comparison.Rows, TComparisonColumns{});
  return 0;
}

}  // namespace korvane::cli
