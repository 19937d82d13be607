// TWordScanner: the byte classes of the block scan. See word_scanner.h.
#include "corpus/word_scanner.h"

namespace korvane {

TWordScanner::TWordScanner(TBufStream& reader, const ConcordConfig& config, bool withTags, std::size_t maxLength)
    : reader_(reader), maxLength_(maxLength), kind_(KindsOf(reader, config, withTags)),
      wordBytes_(BytesOf(kind_, kWordByte)),
      readerBytes_(BytesOf(kind_, kReaderByte)),
      pending_(maxLength + 8) {}

CharSet TWordScanner::BytesOf(const std::array<std::uint8_t, 256>& kinds, std::uint8_t kind) {
  CharSet bytes;
  for (int c = 0; c < 256; ++c) bytes.set(static_cast<std::size_t>(c), kinds[c] == kind);
  return bytes;
}

std::array<std::uint8_t, 256> TWordScanner::KindsOf(const TBufStream& reader, const ConcordConfig& config,
                                                    bool withTags) {
  std::array<std::uint8_t, 256> kind{};
  const CharSet& delimiters = reader.Delimiters();
  for (int c = 0; c < 256; ++c) kind[c] = delimiters.test(c) ? kDelimiterByte : kWordByte;
  // Bytes whose class depends on the tag state or on the bytes after them
  // are read by the reader itself; marking one too many only costs time.
  kind[0] = kReaderByte;
  if (!withTags) return kind;
  kind[static_cast<unsigned char>(config.TagStart)] = kReaderByte;
  if (config.WordTag == 1) kind[static_cast<unsigned char>(config.wTagDelimiter)] = kReaderByte;
  if (config.WordTag == 2)
    for (const std::string& start : config.wTagStarts)
      if (!start.empty()) kind[static_cast<unsigned char>(start[0])] = kReaderByte;
  return kind;
}

}  // namespace korvane
