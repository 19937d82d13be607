// Fuzz target for batch pattern files: the input is read as a pattern list
// file, split into patterns for each search mode, and each list is checked
// as the batch search's OK checks it. Every pattern must be non-empty and
// stand, by its offset, inside the editor text of the lines, in order.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/batch_search.h"
#include "base/errors.h"
#include "base/text_lines.h"
#include "fuzz_files.h"
#include "search/pattern_validation.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace korvane;
  if (size == 0) return 0;
  ProgramState& state = fuzz::SharedState(data[0]);
  const std::string path = fuzz::InputFile("patterns.txt", data + 1, size - 1);
  for (TSearchMode mode : {smText, smRegex, smTag}) {
    std::vector<std::string> lines = ReadTextLines(path);
    const TBatchPatterns batch = SplitBatchPatterns(lines, mode);
    fuzz::Check(batch.Patterns.size() == batch.Offsets.size());
    std::size_t editorLength = 0;
    for (const std::string& line : lines) editorLength += line.size() + 2;
    std::int32_t previous = -1;
    for (std::size_t i = 0; i < batch.Patterns.size(); ++i) {
      fuzz::Check(!batch.Patterns[i].empty());
      fuzz::Check(batch.Offsets[i] > previous);
      fuzz::Check(batch.Offsets[i] + batch.Patterns[i].size() <= editorLength);
      previous = batch.Offsets[i];
    }
    TSearchRec request;
    request.Mode = mode;
    request.Patterns = batch.Patterns;
    request.PatternNames = batch.Patterns;
    try {
      (void)CheckSearchRequest(state, request, true);
    } catch (const Exception&) {
    }
  }
  return 0;
}
