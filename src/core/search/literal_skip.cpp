// The skip-ahead of a text pattern whose first word begins with plain
// characters ("captain", "colo%r", "made @ mind").
//
// Such a pattern can only match at a token that begins with those characters
// (case-folded as the search requires), so instead of trying every token the
// scan looks for the next place where the prefix stands at a token start and
// tries the pattern there. A failed attempt restarts after its first token as
// always, and the skip-ahead goes on from there, so the matches are exactly
// those of trying every token. A zero byte stops it as it stops the token
// reader. The skipping characters and equal groups, which let other bytes
// stand for the prefix, rule the skip-ahead out (PrepareLiteralPrefix).
//
// Two ways of reading ahead: in large chunks straight from the source (the
// scan jumps from one occurrence of the prefix's rarest character to the
// next, sixteen bytes at a time, and only there looks for the prefix), or,
// when the context has no source or the source is still growing, byte by
// byte through the reader.
#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "corpus/synchro_stream.h"
#include "search/scan_control.h"
#include "search/search_context.h"

namespace korvane {
namespace {

// How many tokens the byte-by-byte skip passes between two cancel polls and
// progress reports (the chunked skip polls once per chunk).
constexpr std::uint32_t kSkipPollTokens = 1024;
// The speed display counts words tried. The chunked skip does not split the
// bytes it passes into words, so it counts one word for this many bytes.
constexpr std::int32_t kBytesPerWordEstimate = 6;

// How rare a folded character is in English text: letters by their rank in
// a frequency list, anything else rarer than any letter.
int Rarity(unsigned char c) {
  constexpr const char* kByFrequency = "etaoinsrhldcumfpgwybvkxjqz";
  for (int k = 0; kByFrequency[k] != 0; ++k)
    if (kByFrequency[k] == c) return k;
  return 26;
}

}  // namespace

void TSearchContext::PrepareLiteralPrefix() {
  literalPrefix_.clear();
  wholeWordPrefix_ = false;
  if (!Rules.AllowLiteralSkip || Mode != smText || Terms.empty() || Terms[0].Kind != tkWord ||
      SkipSet.any() || Rules.Tables.HasEqualGroups())
    return;
  const TMatchTables& t = Rules.Tables;
  for (unsigned char c : Terms[0].Text) {
    if (c == t.Star || c == t.Percent || c == t.Question || t.IsDelimiter(c)) break;
    literalPrefix_.push_back(static_cast<char>(c));
  }
  if (literalPrefix_.empty()) return;
  // A token of 255 characters or more is cut to 255, so a prefix of that
  // length would match longer tokens too.
  wholeWordPrefix_ = Terms.size() == 1 && literalPrefix_ == Terms[0].Text &&
                     literalPrefix_.size() < sizeof(WordBuffer) - 1;
  const LowerCaseTable& fold = Rules.FoldTable();
  skipClass_.fill(0);
  skipClass_[0] = kRangeEnd;
  for (int c = 1; c < 256; ++c) {
    if (t.IsDelimiter(static_cast<unsigned char>(c)))
      skipClass_[c] = TMatchTables::kDelimiter;
    else if (fold[c] == static_cast<unsigned char>(literalPrefix_[0]))
      skipClass_[c] = kPrefixStart;
  }
  PrepareAnchor();
}

void TSearchContext::PrepareAnchor() {
  anchor_ = -1;
  partnerOffset_ = 0;
  const LowerCaseTable& fold = Rules.FoldTable();
  // The bytes that fold to prefix character k, after the zero byte (which
  // ends the scan); the count with the zero byte, more than kMaxBytes when
  // a finder cannot hold them.
  const auto variants = [&](std::size_t k, unsigned char (&bytes)[TByteFinder::kMaxBytes]) {
    const auto folded = static_cast<unsigned char>(literalPrefix_[k]);
    int count = 1;
    for (int c = 1; c < 256 && count <= TByteFinder::kMaxBytes; ++c)
      if (fold[c] == folded) {
        if (count < TByteFinder::kMaxBytes) bytes[count] = static_cast<unsigned char>(c);
        ++count;
      }
    return count;
  };
  int rarity = -1;
  for (std::size_t k = 0; k < literalPrefix_.size(); ++k) {
    const auto folded = static_cast<unsigned char>(literalPrefix_[k]);
    unsigned char bytes[TByteFinder::kMaxBytes] = {0};
    const int count = variants(k, bytes);
    if (count > TByteFinder::kMaxBytes || count == 1 || Rarity(folded) <= rarity) continue;
    rarity = Rarity(folded);
    anchor_ = static_cast<std::int32_t>(k);
    anchorFinder_ = TByteFinder(bytes, count);
    anchorLetters_ = TByteFinder(bytes + 1, count - 1);
  }
  if (anchor_ < 0 || literalPrefix_.size() < 2) return;
  // The partner: the character next to the anchor, before it when there is one.
  const std::size_t partner = anchor_ > 0 ? static_cast<std::size_t>(anchor_ - 1) : 1;
  unsigned char bytes[TByteFinder::kMaxBytes] = {0};
  const int count = variants(partner, bytes);
  if (count > TByteFinder::kMaxBytes || count == 1) return;
  partnerOffset_ = static_cast<std::int32_t>(partner) - anchor_;
  partnerFinder_ = TByteFinder(bytes + 1, count - 1);
}

// The first index in [q, end) of a zero byte or of an anchor byte (a stop
// that can begin the prefix), or end. With a partner, an anchor byte whose
// partner is missing is passed over where sixteen bytes are compared at once;
// the caller checks every stop in full.
std::int32_t TSearchContext::NextAnchorStop(const unsigned char* bytes, std::int32_t q, std::int32_t end) const {
#if defined(__SSE2__)
  if (partnerOffset_ != 0) {
    const std::int32_t d = partnerOffset_;
    // Before the partner's bytes begin (d < 0): the anchor alone.
    for (; q < -d && q < end; ++q)
      if (anchorFinder_.Contains(bytes[q])) return q;
    const __m128i zero = _mm_setzero_si128();
    for (; q + 16 <= end && q + d + 16 <= end; q += 16) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + q));
      const unsigned zeros = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, zero)));
      const unsigned stops = (anchorLetters_.Mask16(bytes + q) & partnerFinder_.Mask16(bytes + q + d)) | zeros;
      if (stops != 0) return q + __builtin_ctz(stops);
    }
  }
#endif
  return q + static_cast<std::int32_t>(anchorFinder_.Find(bytes + q, bytes + end));
}

void TSearchContext::Attach(TBufStream& reader, TSynchroStream* source) {
  Reader = &reader;
  Source = source;
  chunkLength_ = 0;
}

void TSearchContext::Detach() {
  Reader = nullptr;
  Source = nullptr;
  chunkLength_ = 0;
  std::vector<unsigned char>().swap(chunk_);
  for (TTerm& term : Terms)
    if (term.Regex) term.Regex->ReleaseWindow();
}

bool TSearchContext::SkipToLiteralPrefix() { return Source ? SkipInChunks() : SkipByteByByte(); }

bool TSearchContext::PrefixAt(const unsigned char* bytes) const {
  const unsigned char* fold = Rules.FoldTable().data();
  for (std::size_t k = 0; k < literalPrefix_.size(); ++k)
    if (fold[bytes[k]] != static_cast<unsigned char>(literalPrefix_[k])) return false;
  return true;
}

// Reads the range ahead of the reader's position in chunks from the source.
// A candidate must have the whole prefix inside the chunk; one too close to
// the chunk's end is looked at again at the start of the next chunk. The
// chunk is kept between calls: after a failed attempt the scan goes on just
// behind the candidate, usually inside the same chunk.
bool TSearchContext::SkipInChunks() {
  TBufStream& reader = *Reader;
  const std::uint8_t* cls = skipClass_.data();
  constexpr std::uint8_t delimiter = TMatchTables::kDelimiter;
  constexpr std::uint8_t stop = kPrefixStart | kRangeEnd;
  const auto length = static_cast<std::int32_t>(literalPrefix_.size());
  const std::int32_t chunkSize = std::max(Rules.SkipChunkSize, length + 1);
  const std::int32_t end = reader.RangeEnd();
  const std::int32_t attemptStart = reader.Position();
  if (chunk_.size() != static_cast<std::size_t>(chunkSize)) {
    chunk_.assign(static_cast<std::size_t>(chunkSize), 0);
    chunkLength_ = 0;
  }

  std::int32_t from = attemptStart;
  unsigned char before = 0;  // the byte before from, once from has moved on
  while (from < end) {
    const std::int32_t chunkEnd = chunkStart_ + chunkLength_;
    std::int32_t usable = std::min(chunkEnd, end) - from;
    bool final = chunkEnd >= end;
    if (from < chunkStart_ || usable <= 0 || (!final && usable < length)) {
      const std::int32_t want = std::min(chunkSize, end - from);
      std::int32_t at = from;
      chunkStart_ = from;
      chunkLength_ = std::max(Source->ReadAt(chunk_.data(), want, at), 0);
      if (chunkLength_ < want) {
        // A download still under way: the reader knows how to wait for it.
        chunkLength_ = 0;
        reader.SetPosition(attemptStart);
        return SkipByteByByte();
      }
      usable = chunkLength_;
      final = from + usable >= end;
    }
    const unsigned char* bytes = chunk_.data() + (from - chunkStart_);
    const std::int32_t last = final ? usable : usable - (length - 1);
    auto boundary = [&](std::int32_t i) {
      return i > 0 ? (cls[bytes[i - 1]] & delimiter) != 0
                   : from == attemptStart || (cls[before] & delimiter) != 0;
    };
    // Candidates are found by their anchor character; a start at i has it at
    // i + anchor_. The zero byte is found on the way.
    for (std::int32_t q = 0, scanEnd = std::min(last + anchor_, usable); anchor_ >= 0; ++q) {
      q = NextAnchorStop(bytes, q, scanEnd);
      if (q >= scanEnd) break;
      if (bytes[q] == 0) {
        if (q >= last) break;  // looked at again with the next chunk
        reader.SetPosition(from + q);  // kept on the zero byte, as the token reader keeps it
        return false;
      }
      const std::int32_t i = q - anchor_;
      if (i >= 0 && i + length <= usable && boundary(i) && PrefixAt(bytes + i)) {
        control_->CountAttempts(static_cast<std::uint32_t>(i / kBytesPerWordEstimate));
        reader.SetPosition(from + i);
        return true;
      }
    }
    for (std::int32_t i = 0; anchor_ < 0; ++i) {
      while (i < last && !(cls[bytes[i]] & stop)) ++i;
      if (i >= last) break;
      if (cls[bytes[i]] & kRangeEnd) {
        reader.SetPosition(from + i);  // kept on the zero byte, as the token reader keeps it
        return false;
      }
      if (boundary(i) && i + length <= usable && PrefixAt(bytes + i)) {
        control_->CountAttempts(static_cast<std::uint32_t>(i / kBytesPerWordEstimate));
        reader.SetPosition(from + i);
        return true;
      }
    }
    before = bytes[last - 1];
    from += last;
    control_->CountAttempts(static_cast<std::uint32_t>(last / kBytesPerWordEstimate));
    control_->ReportProgress(from, false);
    if (control_->PollCancel()) return false;
  }
  reader.SetPosition(end);
  return false;
}

// The attempt at HitStart, where the skip-ahead found the prefix at a token
// start, of a pattern that is the prefix alone, decided on the chunk: the
// token matches when a delimiter follows the prefix, as the token reader
// would find, and otherwise fails, the next attempt starting after the
// token's delimiter. The token reader is spared, and the reader is moved only
// to where the scan goes on. Undecided, with nothing done, when the token
// does not end inside the chunk and the range or ends at a zero byte: the
// token reader handles those.
TSearchContext::TChunkAttempt TSearchContext::AttemptWordInChunk() {
  const std::int32_t chunkEnd = std::min(chunkStart_ + chunkLength_, Reader->RangeEnd());
  const auto length = static_cast<std::int32_t>(literalPrefix_.size());
  if (HitStart < chunkStart_ || HitStart + length >= chunkEnd) return TChunkAttempt::Undecided;
  const std::uint8_t* cls = skipClass_.data();
  constexpr std::uint8_t tokenEnd = TMatchTables::kDelimiter | kRangeEnd;
  const unsigned char* bytes = chunk_.data() + (HitStart - chunkStart_);
  const std::int32_t available = chunkEnd - HitStart;
  std::int32_t end = length;
  while (end < available && !(cls[bytes[end]] & tokenEnd)) ++end;
  if (end == available || bytes[end] == 0) return TChunkAttempt::Undecided;
  // The attempt counts as one term tried.
  if (control_->PollCancel()) return TChunkAttempt::NoMatch;
  lastTokenEmpty_ = false;
  if (end > length) {
    attemptStart_ = HitStart + end + 1;
    return TChunkAttempt::NoMatch;
  }
  std::memcpy(WordBuffer, literalPrefix_.data(), literalPrefix_.size());
  WordBuffer[length] = 0;
  WordLength = literalPrefix_.size();
  LastDelimiterConsumed = true;
  Reader->SetPosition(HitStart + length + 1);
  return TChunkAttempt::Match;
}

// The same through the reader. Two tight loops take turns: one over the
// delimiters before a token, one over the rest of a token that cannot start
// a match.
bool TSearchContext::SkipByteByByte() {
  TBufStream& reader = *Reader;
  const std::uint8_t* cls = skipClass_.data();
  const unsigned char* fold = Rules.FoldTable().data();
  const auto* prefix = reinterpret_cast<const unsigned char*>(literalPrefix_.data());
  const std::size_t length = literalPrefix_.size();
  constexpr std::uint8_t delimiter = TMatchTables::kDelimiter;
  std::uint32_t tokens = 0;
  std::uint32_t budget = kSkipPollTokens;
  for (;;) {
    unsigned char c;
    while (cls[c = reader.ReadChar()] == delimiter) {
    }
    if (cls[c] & kRangeEnd) break;
    if (cls[c] & kPrefixStart) {
      const std::int32_t start = reader.Position() - 1;
      std::size_t k = 1;
      while (k < length && fold[c = reader.ReadChar()] == prefix[k]) ++k;
      if (k == length) {
        control_->CountAttempts(tokens);
        reader.SetPosition(start);
        return true;
      }
      if (cls[c] & kRangeEnd) break;
      if (cls[c] & delimiter) continue;
    }
    while (!(cls[c = reader.ReadChar()] & (delimiter | kRangeEnd))) {
    }
    if (cls[c] & kRangeEnd) break;
    ++tokens;
    if (--budget == 0) {
      budget = kSkipPollTokens;
      control_->CountAttempts(tokens);
      tokens = 0;
      control_->ReportProgress(reader.Position(), false);
      if (control_->PollCancel()) return false;
    }
  }
  control_->CountAttempts(tokens);
  HoldAtZero();
  return false;
}

}  // namespace korvane
