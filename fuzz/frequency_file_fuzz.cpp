// Fuzz target for the frequency-table file ("HSTR"), folded and exact:
// refusals ("Invalid frequency file: ...") are expected; a loaded table must
// hold no negative count, whatever the counts add up to.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/errors.h"
#include "language/hash_strings.h"
#include "fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace korvane;
  const std::string path = fuzz::InputFile("FREQ.tmp", data, size);
  ProgramState& state = fuzz::SharedState();
  for (bool folding : {true, false}) {
    THashStrings table(16, state.Language);
    table.CaseFolding = folding;
    try {
      table.LoadFromFile(path);
    } catch (const Exception&) {
      fuzz::Check(table.EntryCount() == 0);
      continue;
    }
    for (int i = 0; i < table.EntryCount(); ++i) fuzz::Check(table.CountAt(i) >= 0);
  }
  return 0;
}
