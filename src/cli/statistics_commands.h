// The statistics options of korvane-cli's frequency commands (see
// statistics_commands.cpp).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "commands.h"
#include "frequency/contingency.h"
#include "frequency/corpus_comparison.h"

namespace korvane::cli {

int RunNgrams(CommandContext& context, CommandArgs& args);
int RunClusters(CommandContext& context, CommandArgs& args);
// wordlist --dispersion: the word list with its dispersion columns.
int WriteDispersionWordList(CommandContext& context, bool alphabetical);

// collocates --measures LIST [--span N] [--min-freq N] [--sort MEASURE].
struct TCollocateMeasureOptions {
  std::vector<TMeasure> Measures;
  std::int32_t Span = 2;
  std::int32_t MinFrequency = 1;
  TMeasure SortBy = TMeasure::kLogLikelihood;
};
// The options, or none without --measures. Throws UsageError for a bad one.
std::optional<TCollocateMeasureOptions> CollocateMeasureOptions(CommandContext& context, CommandArgs& args);
// The collocates of the span pooled over items' hits, with the measures.
int WriteCollocateMeasures(CommandContext& context, const TCollocateMeasureOptions& options, TConcordItems& items);

// compare --min-log-ratio X (none when not given).
std::optional<double> MinimumLogRatioOption(CommandArgs& args);
// compare --effect: the comparison with its effect-size columns, the rows
// below the minimum Log Ratio left out.
void WriteKeyness(CommandContext& context, std::optional<double> minimumLogRatio, TCorpusComparison& comparison);

}  // namespace korvane::cli
