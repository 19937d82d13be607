// TBlockReader: the bytes of a stretch of text in large blocks, read straight
// from the text's source. A scan that passes over a whole text would read it
// through the buffered reader 8 KiB at a time, a system call for each; blocks
// of 64 KiB make that one call in eight. While the source is still growing (a
// download under way) or reads short, the bytes come through the buffered
// reader instead, which knows how to wait for them.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace korvane {

class TBufStream;
class TSynchroStream;

class TBlockReader {
 public:
  // Reads for reader's text from source (which may be null: every read goes
  // through reader) in blocks of blockSize bytes (less than 1: through
  // reader), or more when a caller asks for more at once.
  void Attach(TBufStream& reader, TSynchroStream* source, std::int32_t blockSize);

  // The bytes from text position at on that one read gives, ending at end at
  // the latest: at least atLeast bytes (1 <= atLeast <= 8,192) unless the text
  // or its data end first; empty when at >= end or no data is left. Valid
  // until the next call. Moves the reader only when the bytes come through it.
  std::string_view BytesAt(std::int32_t at, std::int32_t end, std::int32_t atLeast = 1);

 private:
  std::string_view ThroughReader(std::int32_t at, std::int32_t end, std::int32_t atLeast);

  TBufStream* reader_ = nullptr;
  TSynchroStream* source_ = nullptr;
  std::vector<char> block_;
  std::int32_t blockStart_ = 0;   // text position of block_[0]
  std::int32_t blockLength_ = 0;  // bytes block_ holds
};

}  // namespace korvane
