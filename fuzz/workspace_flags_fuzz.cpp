// Fuzz target for a workspace's flag strings: every entry is read, and a
// data-file value that passes as a plain name must name a file directly
// inside the data folder, never beside or above it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "corpus/file_flags.h"
#include "fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace korvane;
  const std::string flags(reinterpret_cast<const char*>(data), size);
  const std::string dataDir = "/work/novels/";
  for (char letter : {'U', 'L', 'P', 'T', 'W'}) {
    const std::string value = FlagValue(flags, letter);
    fuzz::Check(value.find(' ') == std::string::npos);
    if (!IsPlainDataFileName(value)) continue;
    const std::string file = FlagDataFile(dataDir, value);
    fuzz::Check(file.compare(0, dataDir.size(), dataDir) == 0);
    fuzz::Check(file.find('/', dataDir.size()) == std::string::npos);
    fuzz::Check(value != "." && value != "..");
  }
  return 0;
}
