// Conversion speed of Unicode texts into a code page: UTF-8 English prose
// with accents, curly quotes and dashes (about one character in twelve
// outside ASCII) into windows-1252 in memory, piece by piece as a file is
// read; the same into the double-byte code page 932 (ICU's converter); and a
// whole file converted into another file, reading and writing included.
// Throughput is reported in bytes of UTF-8 per second.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "base/temp_file.h"
#include "language/code_page_encoder.h"
#include "language/code_page.h"

namespace {

using korvane::TCodePageEncoder;
using korvane::TUnicodeForm;

constexpr std::size_t kTextSize = 64 << 20;
constexpr std::size_t kPiece = 1 << 20;

// Sentences of prose in UTF-8, repeated up to size bytes.
std::string Prose(std::size_t size) {
  const std::string sentence =
      "\xE2\x80\x9CThe caf\xC3\xA9 on the corner\xE2\x80\x9D \xE2\x80\x94 she said \xE2\x80\x94 "
      "\xE2\x80\x98was na\xC3\xAFve about the r\xC3\xA9sum\xC3\xA9s it kept.\xE2\x80\x99 "
      "Nobody in the harbour town had seen such a fa\xC3\xA7" "ade before the war.\r\n";
  std::string text;
  text.reserve(size + sentence.size());
  while (text.size() < size) text += sentence;
  return text;
}

void EncodeInPieces(benchmark::State& state, std::uint32_t codePage) {
  const std::string text = Prose(kTextSize);
  TCodePageEncoder encoder(korvane::BuildCodePageTables(codePage));
  std::string out;
  out.reserve(kPiece * 2 + 64);
  for (auto _ : state) {
    encoder.Begin(TUnicodeForm::UTF8);
    std::size_t at = 0;
    while (at < text.size()) {
      const std::size_t size = std::min(kPiece, text.size() - at);
      out.clear();
      at += encoder.Encode(std::string_view(text).substr(at, size), at + size == text.size(), out);
      benchmark::DoNotOptimize(out.data());
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["replaced"] = static_cast<double>(encoder.Substituted());
}

void BM_Utf8To1252(benchmark::State& state) { EncodeInPieces(state, 1252); }
BENCHMARK(BM_Utf8To1252)->Unit(benchmark::kMillisecond);

void BM_Utf8To932(benchmark::State& state) { EncodeInPieces(state, 932); }
BENCHMARK(BM_Utf8To932)->Unit(benchmark::kMillisecond);

void BM_ConvertFileTo1252(benchmark::State& state) {
  const std::string source = korvane::TempFileName("UBS");
  const std::string target = korvane::TempFileName("UBT");
  const std::string text = Prose(kTextSize);
  if (std::FILE* file = std::fopen(source.c_str(), "wb")) {
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
  }
  TCodePageEncoder encoder(korvane::BuildCodePageTables(1252));
  for (auto _ : state) korvane::ConvertUnicodeFile(source, TUnicodeForm::UTF8, encoder, target);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  std::remove(source.c_str());
  std::remove(target.c_str());
}
BENCHMARK(BM_ConvertFileTo1252)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
