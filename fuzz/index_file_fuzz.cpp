// Fuzz target for stored table files: a data file and its "IDXS" companion
// built from the input are opened as a table, and every lookup a caller may
// make is tried. Refusals ("Invalid index file: ...") are expected; crashes,
// reads outside the files, sanitizer reports and answers outside the table
// are not. The first two bytes give the data file's share of the input.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>

#include "base/errors.h"
#include "corpus/corpus.h"
#include "corpus/indexed_stream.h"
#include "fuzz_files.h"

namespace {

using namespace korvane;

void TryLookups(const TIndexedStream& table) {
  const std::int32_t records = table.RecordCount();
  const std::int32_t width = table.RecordWidth();
  fuzz::Check(records >= 0 && width >= 1);
  for (std::int32_t position : {INT32_MIN, -1, 0, 1, 4096, 65536, INT32_MAX}) {
    for (std::int32_t column = -1; column <= width && column < 4; ++column) {
      const std::int32_t found = table.FindLastInColumn(position, column);
      fuzz::Check(found >= -1 && found < records);
      if (found >= 0) (void)table.ValueAt(found, column);
    }
  }
  for (std::int32_t index : {0, records / 2, records - 1})
    if (index >= 0 && index < records) (void)table.ValueAt(index, 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::size_t split = std::min<std::size_t>(size - 2, (data[0] << 8 | data[1]) * 4u);
  const std::string path = fuzz::InputFile("LNTfuzz.tmp", data + 2, split);
  fuzz::InputFile(CompanionFileName("LNTfuzz.tmp"), data + 2 + split, size - 2 - split);
  try {
    const auto table = TIndexedStream::OpenStored(path, true);
    TryLookups(*table);
  } catch (const Exception&) {
  }
  return 0;
}
