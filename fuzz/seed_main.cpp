// The fuzz targets in the ordinary test build: every target is compiled
// into this one program (its entry point renamed after it, see
// CMakeLists.txt), which runs one target over the inputs of its seed folder.
// A target that no longer builds, or that fails on an input it once passed,
// so fails `make test` instead of waiting for the next fuzzing run.
//
//   fuzz_seeds NAME FOLDER   runs target NAME on every file of FOLDER
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz_targets.h"  // generated: kFuzzTargets, every target's name and entry point

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: fuzz_seeds NAME FOLDER\n");
    return 2;
  }
  const korvane::fuzz::TTarget* target = nullptr;
  for (const korvane::fuzz::TTarget& t : korvane::fuzz::kFuzzTargets)
    if (std::strcmp(t.name, argv[1]) == 0) target = &t;
  if (target == nullptr) {
    std::fprintf(stderr, "fuzz_seeds: no target %s\n", argv[1]);
    return 2;
  }
  std::vector<std::filesystem::path> inputs;
  for (const auto& entry : std::filesystem::directory_iterator(argv[2]))
    if (entry.is_regular_file()) inputs.push_back(entry.path());
  std::sort(inputs.begin(), inputs.end());
  for (const auto& path : inputs) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::printf("%s: %s (%zu bytes)\n", target->name, path.filename().c_str(), bytes.size());
    std::fflush(stdout);
    target->run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  }
  std::printf("%s: %zu inputs passed\n", target->name, inputs.size());
  return inputs.empty() ? 1 : 0;
}
