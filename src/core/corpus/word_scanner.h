// TWordScanner: the running words of a text, read a block at a time.
//
// Counting every word of a corpus must not cost a call per character. The
// scanner takes the bytes the reader holds in its buffer as one block and
// splits them into words: 64 bytes at a time become bit masks of their
// classes (TByteSetMask), whose changes are the words' edges. A word is
// a run of bytes that are not delimiters, as the reader's forward reading
// outside any tag classifies them. Bytes that may open a tag (and the zero byte, which ends
// the text as the reader reads it) are left to the reader itself, which
// reads on character by character until it is outside any tag again; so the
// words are exactly those of reading the text with ReadCharTyped from its
// start.
//
// A word is reported with at most its first maxLength bytes; a word that
// runs over the end of a block is carried into the next one. The first
// eight bytes of every reported word can be read, also those of a shorter
// word (its following bytes), so that a word can be loaded at once.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "corpus/buf_stream.h"
#include "corpus/byte_set_mask.h"
#include "corpus/concord_config.h"

namespace korvane {

class TWordScanner {
 public:
  // A scanner over reader (positioned at the start of the text, outside any
  // tag), which must outlive it. withTags: the reader has the tag settings
  // of config applied (ApplySettings), so that tag characters are not word
  // characters.
  TWordScanner(TBufStream& reader, const ConcordConfig& config, bool withTags, std::size_t maxLength);

  // Reads the next block of the text and calls onWord(std::string_view) for
  // every word that ends in it, in text order; the view is valid only
  // during the call. Returns false, after reporting the last word, at the
  // end of the text (its end, or a zero byte).
  template <class OnWord>
  bool ScanBlock(OnWord&& onWord);

  // Bytes of the text read so far.
  std::int64_t BytesRead() const { return bytesRead_; }

 private:
  // Each byte value is of one class; a chunk's bytes turn into a mask for
  // each of the two classes that are not delimiters.
  enum : std::uint8_t { kDelimiterByte, kWordByte, kReaderByte };
  static constexpr std::size_t kChunk = TByteSetMask::kWidth;

  static std::array<std::uint8_t, 256> KindsOf(const TBufStream& reader, const ConcordConfig& config,
                                              bool withTags);
  static CharSet BytesOf(const std::array<std::uint8_t, 256>& kinds, std::uint8_t kind);

  // Lets the reader read from a byte that may open a tag (or a zero byte)
  // until it is outside any tag again; a word character read then starts or
  // continues the pending word. Returns false at the end of the text.
  template <class OnWord>
  bool ReadThroughTag(OnWord& onWord);
  void Extend(const unsigned char* from, const unsigned char* to);
  // Reports the words of [p, end), which starts outside any word, up to the
  // first byte that is the reader's; a word reaching that byte or end
  // becomes the pending word. Returns where it stopped.
  template <class OnWord>
  const unsigned char* ScanWords(const unsigned char* p, const unsigned char* end, OnWord& onWord);
  template <class OnWord>
  void FinishPending(OnWord& onWord);

  TBufStream& reader_;
  std::size_t maxLength_;
  std::array<std::uint8_t, 256> kind_;
  TByteSetMask wordBytes_;
  TByteSetMask readerBytes_;
  // The word being read across a block end or a tag: its first maxLength
  // bytes (and room for reading eight at a time), and whether one is open
  // at all.
  std::vector<char> pending_;
  std::size_t pendingLength_ = 0;
  // A word at the very end of a block, copied so that eight bytes of it can be read.
  std::array<char, 16> tail_{};
  bool inWord_ = false;
  bool ended_ = false;
  std::int64_t bytesRead_ = 0;
};

// --- The hot path ------------------------------------------------------------

inline void TWordScanner::Extend(const unsigned char* from, const unsigned char* to) {
  inWord_ = true;
  const std::size_t room = maxLength_ - std::min(pendingLength_, maxLength_);
  const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(to - from), room);
  std::memcpy(pending_.data() + pendingLength_, from, n);
  pendingLength_ += n;
}

template <class OnWord>
void TWordScanner::FinishPending(OnWord& onWord) {
  if (!inWord_) return;
  onWord(std::string_view(pending_.data(), pendingLength_));
  pendingLength_ = 0;
  inWord_ = false;
}

template <class OnWord>
bool TWordScanner::ReadThroughTag(OnWord& onWord) {
  for (;;) {
    TCharType type;
    const unsigned char c = reader_.ReadCharTyped(type);
    if (c == 0) return false;
    ++bytesRead_;
    if (type == ctWord) {
      Extend(&c, &c + 1);
      return true;
    }
    if (type != ctTag && type != ctWordTag) {
      // Any other class leaves the reader outside every tag.
      FinishPending(onWord);
      return true;
    }
    FinishPending(onWord);
  }
}

template <class OnWord>
const unsigned char* TWordScanner::ScanWords(const unsigned char* p, const unsigned char* const end,
                                             OnWord& onWord) {
  const unsigned char* start = nullptr;  // of the word being read, if any
  std::uint64_t carry = 0;               // whether the byte before the chunk is a word byte
  while (p != end) {
    // The chunk as bit masks, bit i for byte i: word bytes, and bytes that
    // are the reader's; then the class changes, each a word's start or end.
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(end - p), kChunk);
    std::uint64_t words = n == kChunk ? wordBytes_.Of(p) : wordBytes_.OfFirst(p, n);
    const std::uint64_t readers = n == kChunk ? readerBytes_.Of(p) : readerBytes_.OfFirst(p, n);
    const std::size_t stop = readers != 0 ? static_cast<std::size_t>(std::countr_zero(readers)) : n;
    const std::uint64_t below = stop == kChunk ? ~std::uint64_t{0} : (std::uint64_t{1} << stop) - 1;
    words &= below;
    for (std::uint64_t edges = (words ^ ((words << 1) | carry)) & below; edges != 0; edges &= edges - 1) {
      const unsigned char* const at = p + std::countr_zero(edges);
      if (start == nullptr) {
        start = at;
      } else {
        const auto length = std::min(static_cast<std::size_t>(at - start), maxLength_);
        if (end - start >= 8) {
          onWord(std::string_view(reinterpret_cast<const char*>(start), length));
        } else {
          std::memcpy(tail_.data(), start, length);
          onWord(std::string_view(tail_.data(), length));
        }
        start = nullptr;
      }
    }
    if (stop != n) {
      p += stop;
      break;
    }
    carry = words >> (kChunk - 1);
    p += n;
  }
  // A word that reaches the block's end or a reader's byte may go on.
  if (start != nullptr) Extend(start, p);
  return p;
}

template <class OnWord>
bool TWordScanner::ScanBlock(OnWord&& onWord) {
  if (ended_) return false;
  const std::string_view block = reader_.ReadableBytes();
  const auto* const begin = reinterpret_cast<const unsigned char*>(block.data());
  const auto* const end = begin + block.size();
  const auto* p = begin;
  if (p == end) {
    FinishPending(onWord);
    ended_ = true;
    return false;
  }

  // A word carried over from the block before, or begun inside a tag.
  if (inWord_) {
    const auto* q = p;
    while (q != end && kind_[*q] == kWordByte) ++q;
    Extend(p, q);
    p = q;
    if (p != end && kind_[*p] == kDelimiterByte) FinishPending(onWord);
  }

  p = ScanWords(p, end, onWord);
  bytesRead_ += p - begin;
  reader_.Skip(static_cast<std::int32_t>(p - begin));
  if (p != end && !ReadThroughTag(onWord)) {
    FinishPending(onWord);
    ended_ = true;
    return false;
  }
  return true;
}

}  // namespace korvane
