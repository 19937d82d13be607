// Fuzz target for the reference word list of a corpus comparison: the input
// is read as a saved word list (the question about a missing total answered
// Yes) and compared with a small current list. Refusals are expected; the
// counts must stay non-negative and the LL column a number.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/errors.h"
#include "frequency/corpus_comparison.h"
#include "language/hash_strings.h"
#include "fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace korvane;
  const std::string path = fuzz::InputFile("reference.txt", data, size);
  ProgramState& state = fuzz::SharedState();
  try {
    TReferenceList list = ReadReferenceFile(state, path, 8);
    fuzz::Check(list.Total >= 0);
    for (int i = 0; i < list.Table->EntryCount(); ++i) fuzz::Check(list.Table->CountAt(i) >= 0);
    THashStrings current(8, state.Language);
    current.AddCount("the", 5);
    current.AddCount("cat", 2);
    for (const TComparisonRow& row : ComparisonRows(current, 7, *list.Table, list.Total, state.Language))
      fuzz::Check(!std::isnan(static_cast<double>(row.LL)));
  } catch (const EAbort&) {
  } catch (const Exception&) {
  }
  return 0;
}
