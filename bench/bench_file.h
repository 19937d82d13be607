// The text file a benchmark reads, named by the environment variable
// KORVANE_BENCH_FILE; without it the benchmark is skipped with a word on what
// to set.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <optional>
#include <string>

inline std::optional<std::string> BenchFile(benchmark::State& state) {
  const char* path = std::getenv("KORVANE_BENCH_FILE");
  if (path == nullptr || *path == '\0') {
    state.SkipWithError("set KORVANE_BENCH_FILE to a text file");
    return std::nullopt;
  }
  return std::string(path);
}
