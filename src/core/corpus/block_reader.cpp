// Reading a text in large blocks; see block_reader.h.
#include "corpus/block_reader.h"

#include <algorithm>

#include "corpus/buf_stream.h"
#include "corpus/synchro_stream.h"

namespace korvane {

void TBlockReader::Attach(TBufStream& reader, TSynchroStream* source, std::int32_t blockSize) {
  if (&reader != reader_ || source != source_) blockLength_ = 0;
  reader_ = &reader;
  source_ = blockSize > 0 ? source : nullptr;
  if (source_ == nullptr) blockSize = 0;
  if (block_.size() != static_cast<std::size_t>(blockSize)) {
    // Overwritten by every read: no need to clear what it held.
    block_.resize(static_cast<std::size_t>(blockSize));
    blockLength_ = 0;
  }
}

std::string_view TBlockReader::BytesAt(std::int32_t at, std::int32_t end, std::int32_t atLeast) {
  if (at >= end) return {};
  if (source_ == nullptr) return ThroughReader(at, end, atLeast);
  const std::int32_t blockEnd = blockStart_ + blockLength_;
  const bool inBlock = at >= blockStart_ && at < blockEnd;
  if (!inBlock || (blockEnd - at < atLeast && blockEnd < end)) {
    // A block holds at least what is asked for.
    if (block_.size() < static_cast<std::size_t>(atLeast)) block_.resize(static_cast<std::size_t>(atLeast));
    const auto want = static_cast<std::int32_t>(std::min<std::int64_t>(static_cast<std::int64_t>(block_.size()),
                                                                        std::int64_t{end} - at));
    std::int32_t position = at;
    blockStart_ = at;
    blockLength_ = std::max(source_->ReadAt(block_.data(), want, position), 0);
    if (blockLength_ < want) {
      // A download still under way, or a file that shrank: the reader
      // decides what is there.
      blockLength_ = 0;
      return ThroughReader(at, end, atLeast);
    }
  }
  const std::int32_t stop = std::min(blockStart_ + blockLength_, end);
  return {block_.data() + (at - blockStart_), static_cast<std::size_t>(stop - at)};
}

std::string_view TBlockReader::ThroughReader(std::int32_t at, std::int32_t end, std::int32_t atLeast) {
  TBufStream& reader = *reader_;
  if (reader.Position() != at) reader.SetPosition(at);
  // Asking the reader for more than the stretch holds would fail without
  // reading what there is.
  const std::int32_t wanted = std::min(atLeast, end - at);
  if (wanted > 1) reader.EnsureAvailable(wanted);
  const std::string_view bytes = reader.ReadableBytes();
  return bytes.substr(0, static_cast<std::size_t>(std::max(end - at, 0)));
}

}  // namespace korvane
