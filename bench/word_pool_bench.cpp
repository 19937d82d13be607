// Interning speed of the word pool over the words of one text file, named by
// the environment variable KORVANE_BENCH_FILE, in text order, as recording
// the hits of a common word interns them: a fresh pool that fills as it goes
// (new forms and growth), and a full pool that only looks up forms it holds.
// The words are split on the reader's default delimiters from the first
// 16 MB of the file.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "bench_file.h"
#include "corpus/concord_config.h"
#include "language/word_pool.h"

namespace {

using korvane::TWordPool;

constexpr std::size_t kTextLimit = 16 << 20;

struct TWords {
  std::string Text;
  std::vector<std::string_view> Words;
};

const TWords& WordsOf(const std::string& path) {
  static TWords words;
  if (!words.Words.empty()) return words;
  std::ifstream in(path, std::ios::binary);
  words.Text.resize(kTextLimit);
  in.read(words.Text.data(), static_cast<std::streamsize>(words.Text.size()));
  words.Text.resize(static_cast<std::size_t>(in.gcount()));
  const korvane::CharSet delimiters = korvane::ConcordConfig().DelimiterSet();
  const std::string_view text = words.Text;
  for (std::size_t i = 0; i < text.size();) {
    while (i < text.size() && delimiters.test(static_cast<unsigned char>(text[i]))) ++i;
    const std::size_t start = i;
    while (i < text.size() && !delimiters.test(static_cast<unsigned char>(text[i]))) ++i;
    if (i > start) words.Words.push_back(text.substr(start, std::min<std::size_t>(i - start, 255)));
  }
  return words;
}

void BM_InternIntoFreshPool(benchmark::State& state) {
  const auto path = BenchFile(state);
  if (!path) return;
  const TWords& words = WordsOf(*path);
  std::size_t count = 0;
  for (auto _ : state) {
    TWordPool pool;
    for (const std::string_view word : words.Words) benchmark::DoNotOptimize(pool.Intern(word));
    count = pool.Count();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * words.Words.size()));
  state.counters["forms"] = static_cast<double>(count);
}
BENCHMARK(BM_InternIntoFreshPool)->Unit(benchmark::kMillisecond);

void BM_InternKnownWords(benchmark::State& state) {
  const auto path = BenchFile(state);
  if (!path) return;
  const TWords& words = WordsOf(*path);
  TWordPool pool;
  for (const std::string_view word : words.Words) pool.Intern(word);
  for (auto _ : state)
    for (const std::string_view word : words.Words) benchmark::DoNotOptimize(pool.Intern(word));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * words.Words.size()));
}
BENCHMARK(BM_InternKnownWords)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
