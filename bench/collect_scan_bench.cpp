// Speed of the byte scanning that every text goes through as it loads: the
// collection's word count (counting only, and collecting the words into a
// corpus word table), with and without skipping tags, and its line breaks,
// over the text file named by the environment variable KORVANE_BENCH_FILE,
// held in memory and cut into blocks as the collection reads it. Throughput
// is reported as bytes per second, so that the scanning can be set beside
// reading the file.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "base/scripted_host.h"
#include "bench_file.h"
#include "frequency/word_count.h"
#include "language/hash_strings.h"
#include "tags/collect_scanner.h"
#include "tags/tag_collector.h"
#include "tags/tags_state.h"

namespace {

using korvane::kCollectBlockSize;
using korvane::kCollectOverlap;

std::optional<std::string> BenchText(benchmark::State& state) {
  const auto path = BenchFile(state);
  if (!path) return std::nullopt;
  std::ifstream in(*path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Calls scan(block, fresh, blockStart) for every block of text, as the
// collection cuts it.
template <class Scan>
void ForEachBlock(const std::string& text, Scan&& scan) {
  std::size_t start = 0, kept = 0;
  while (start + kept < text.size()) {
    const std::size_t length = std::min<std::size_t>(kCollectBlockSize, text.size() - start);
    scan(std::string_view(text).substr(start, length), kept, static_cast<std::int32_t>(start));
    const std::size_t keep = std::min<std::size_t>(kCollectOverlap, length);
    start += length - keep;
    kept = keep;
  }
}

void CountWords(benchmark::State& state, bool skipTags, bool intoTable) {
  const auto text = BenchText(state);
  if (!text) return;
  korvane::ScriptedHost host;
  korvane::TagsState settings(host);
  settings.FreqSettings.SkipTags = skipTags;
  for (auto _ : state) {
    auto table = intoTable ? korvane::NewCorpusWordTable(settings) : nullptr;
    korvane::TWordCounter counter(settings, table.get());
    ForEachBlock(*text, [&](std::string_view block, std::size_t fresh, std::int32_t) { counter.Classify(block, fresh); });
    counter.Finish();
    benchmark::DoNotOptimize(counter.Words);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text->size()));
}

void BM_CountWords(benchmark::State& state) { CountWords(state, true, false); }
void BM_CountWordsWithTagsRead(benchmark::State& state) { CountWords(state, false, false); }
void BM_CollectWordsIntoTable(benchmark::State& state) { CountWords(state, true, true); }

void BM_LineBreaks(benchmark::State& state) {
  const auto text = BenchText(state);
  if (!text) return;
  std::vector<std::int32_t> breaks(kCollectBlockSize + korvane::kPositionSlack);
  for (auto _ : state) {
    std::size_t count = 0;
    ForEachBlock(*text, [&](std::string_view block, std::size_t fresh, std::int32_t start) {
      count += korvane::FindLineBreaks(block, fresh, start, breaks);
    });
    benchmark::DoNotOptimize(count);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text->size()));
}

BENCHMARK(BM_CountWords)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_CountWordsWithTagsRead)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_CollectWordsIntoTable)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_LineBreaks)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace

BENCHMARK_MAIN();
