// TBufStream: window management (seeks, fills, shifts), the classification
// tables and their detours, the type map, words and string searches. The
// per-byte fast paths are inline in the header.
#include "corpus/buf_stream.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "base/errors.h"
#include "corpus/synchro_stream.h"

namespace korvane {

namespace {

constexpr bool IsBlank(unsigned char c) { return c == ' ' || c == '\r' || c == '\n'; }

// The characters that end a tag whose stop character is c: "#" stands for a
// space, carriage return or line feed.
CharSet EndSet(char c) {
  CharSet set;
  if (c == '#') {
    set.set(' ');
    set.set('\r');
    set.set('\n');
  } else {
    set.set(static_cast<unsigned char>(c));
  }
  return set;
}

std::string ValidateBufferFailedMessage() { return "Internal error:\rValidateBuffer failed"; }

}  // namespace

TBufStream::TBufStream(TSynchroStream* source, const CharSet& delimiters, TPlainClassifier::TUnit unit)
    : source_(source), delimiters_(delimiters), unit_(unit) {
  BuildClassTables();
  rangeEnd_ = std::max<std::int32_t>(source_->GetSize(), 0);
  SetPosition(0);
}

TBufStream::~TBufStream() = default;

std::int32_t TBufStream::Size() const { return source_->GetSize(); }

// --- Settings and tables ------------------------------------------------------

void TBufStream::ApplySettings(const ConcordConfig& config) {
  // A reader that builds line after line is given the same settings for
  // each: its tables and the classes it already knows stay good then.
  if (hasTags_ && tagStart_ == static_cast<unsigned char>(config.TagStart) &&
      tagStop_ == config.TagStop && wordTag_ == (config.WordTag <= 2 ? config.WordTag : 0) &&
      wTagDelimiter_ == static_cast<unsigned char>(config.wTagDelimiter) && wTagStop_ == config.wTagStop &&
      givenStarts_ == config.wTagStarts) {
    if (state_ == kInStartString) state_ = kInWordTag;
    DropTypeMap();
    return;
  }
  hasTags_ = true;
  tagStop_ = config.TagStop;
  wTagStop_ = config.wTagStop;
  givenStarts_ = config.wTagStarts;
  tagStart_ = static_cast<unsigned char>(config.TagStart);
  tagEndSet_ = EndSet(config.TagStop);
  wordTag_ = config.WordTag <= 2 ? config.WordTag : 0;
  wTagDelimiter_ = static_cast<unsigned char>(config.wTagDelimiter);
  wTagEndSet_ = EndSet(config.wTagStop);
  wTagStarts_.clear();
  startFirstChars_.reset();
  for (const std::string& start : config.wTagStarts) {
    if (start.empty()) continue;  // an empty start would begin a tag everywhere
    wTagStarts_.push_back(start);
    startFirstChars_.set(static_cast<unsigned char>(start[0]));
  }
  if (state_ == kInStartString) state_ = kInWordTag;
  BuildClassTables();
  DropClassCache();
  DropTypeMap();
}

void TBufStream::SetDelimiters(const CharSet& delimiters) {
  if (delimiters == delimiters_) return;
  delimiters_ = delimiters;
  BuildClassTables();
  DropClassCache();
  DropTypeMap();
}

void TBufStream::BuildClassTables() {
  auto entry = [](TCharType type, std::uint8_t next, std::uint8_t special = 0) {
    return static_cast<std::uint8_t>(type | (next << kStateShift) | special);
  };
  // A delimiter's line-break type; a line feed is resolved against the byte
  // before it when read.
  auto lineBreak = [&](int c, std::uint8_t next) {
    if (c == '\n') return entry(ctNewLine, next, kLineFeed);
    if (c == '\r') return entry(ctNewLine, next);
    if (c == ' ') return entry(ctWhiteSpace, next);
    return entry(ctDelimiter, next);
  };

  for (int c = 0; c < 256; ++c) {
    if (c == 0) {
      // A zero byte reads like the end of the text, in every state.
      for (std::uint8_t s = 0; s < kStateCount; ++s) classes_[s][0] = entry(ctDelimiter, s);
      outsideWithoutStarts_[0] = entry(ctDelimiter, kOutside);
      continue;
    }
    std::uint8_t outside;
    if (wordTag_ == 1 && c == wTagDelimiter_) outside = entry(ctWordTag, kInWordTag);
    else if (hasTags_ && c == tagStart_) outside = entry(ctTag, kInTag);
    else if (delimiters_.test(c)) outside = lineBreak(c, kOutside);
    else outside = entry(ctWord, kOutside);
    outsideWithoutStarts_[c] = outside;
    classes_[kOutside][c] =
        wordTag_ == 2 && startFirstChars_.test(c) ? entry(ctWordTag, kOutside, kStartCandidate) : outside;

    classes_[kInTag][c] = entry(ctTag, tagEndSet_.test(c) ? kOutside : kInTag);

    if (wordTag_ == 1)
      classes_[kInWordTag][c] = delimiters_.test(c) ? lineBreak(c, kOutside) : entry(ctWordTag, kInWordTag);
    else
      classes_[kInWordTag][c] = entry(ctWordTag, wTagEndSet_.test(c) ? kOutside : kInWordTag);

    classes_[kInStartString][c] = entry(ctWordTag, kInStartString, kStartRest);
  }
  CharSet stateBytes;
  std::array<std::uint8_t, 256> plainClasses{};
  CharSet lineFeeds;
  for (int c = 0; c < 256; ++c) {
    const std::uint8_t outside = classes_[kOutside][c];
    if (((outside >> kStateShift) & kStateBits) != kOutside || (outside & kSpecialBits) == kStartCandidate)
      stateBytes.set(static_cast<std::size_t>(c));
    plainClasses[static_cast<std::size_t>(c)] = outside & kTypeBits;
    if ((outside & kSpecialBits) == kLineFeed) lineFeeds.set(static_cast<std::size_t>(c));
  }
  stateBytes_ = TByteSetMask(stateBytes);
  // A line feed after a carriage return is white space, one class below a
  // line break.
  static_assert(ctWhiteSpace + 1 == ctNewLine);
  plain_ = TPlainClassifier(plainClasses, lineFeeds, unit_);
}

unsigned char TBufStream::PreviousByte() const {
  // The byte just read is buffer_[pos_ - 1].
  return pos_ >= 2 ? buffer_[pos_ - 2] : prevByte_;
}

void TBufStream::ClassifySpecial(unsigned char c, std::uint8_t entry, TCharType& type) {
  switch (entry & kSpecialBits) {
    case kLineFeed:
      if (PreviousByte() == '\r') type = ctWhiteSpace;
      return;
    case kStartRest:
      if (--startRemaining_ <= 0) state_ = kInWordTag;
      return;
    case kStartCandidate: {
      --pos_;  // MatchWordTagStart looks at the character just read
      const std::int32_t length = MatchWordTagStart();
      ++pos_;
      if (length > 0) {
        type = ctWordTag;
        // The start string belongs to the tag as a whole: an end character
        // inside it does not end the tag.
        startRemaining_ = length - 1;
        state_ = length > 1 ? kInStartString : kInWordTag;
        return;
      }
      const std::uint8_t plain = outsideWithoutStarts_[c];
      type = static_cast<TCharType>(plain & kTypeBits);
      state_ = (plain >> kStateShift) & kStateBits;
      if ((plain & kSpecialBits) == kLineFeed && PreviousByte() == '\r') type = ctWhiteSpace;
      return;
    }
    default:
      return;
  }
}

void TBufStream::ClearTagState() { state_ = kOutside; }

void TBufStream::SetTagState(TCharType type) {
  if (type == ctTag && hasTags_) state_ = kInTag;
  else if (type == ctWordTag && wordTag_ != 0) state_ = kInWordTag;
  else state_ = kOutside;
}

std::int32_t TBufStream::MatchWordTagStart() {
  if (wordTag_ != 2 || wTagStarts_.empty() || none_) return 0;
  if (pos_ >= limit_ && !EnsureAvailable(1)) return 0;
  const unsigned char first = buffer_[pos_];
  if (!startFirstChars_.test(first)) return 0;
  for (const std::string& start : wTagStarts_) {
    if (static_cast<unsigned char>(start[0]) != first) continue;
    const auto length = static_cast<std::int32_t>(start.size());
    if (!EnsureAvailable(length)) continue;
    if (std::memcmp(buffer_.data() + pos_, start.data(), start.size()) == 0) {
      matchedStartLength_ = length;
      return length;
    }
  }
  return 0;
}

// --- The window ---------------------------------------------------------------

void TBufStream::SetRange(std::int32_t start, std::int32_t end) {
  rangeStart_ = std::max<std::int32_t>(start, 0);
  rangeEnd_ = std::max(end, rangeStart_);
  DropTypeMap();
  state_ = kOutside;
  SetPosition(rangeStart_);
}

void TBufStream::SeekElsewhere(std::int32_t offset) {
  if (offset < 0) {
    // The buffer keeps its bytes and offset, so that a later seek into it is
    // still served correctly.
    none_ = true;
    UpdateLimit();
    return;
  }
  none_ = false;
  if (offset > rangeEnd_) {
    bufferOffset_ = offset;
    fill_ = pos_ = 0;
    shortRead_ = false;
    prevByte_ = 0;
    buffer_[0] = 0;
    UpdateLimit();
    return;
  }
  // Not in the buffer (SetPosition serves a seek into it).
  const std::int64_t index = std::int64_t{offset} - bufferOffset_;
  // A seek just past the data is reading on through the text (the words
  // around hit after hit): the whole buffer is filled. A jump further away
  // is scattered reading (hits far apart), which seldom needs more than a
  // few hundred bytes there: a short first fill saves reading, and copying,
  // a full buffer for each jump; reading on fills the rest when needed.
  const bool nearby = index >= 0 && index < std::int64_t{fill_} + kScatteredFill;
  bufferOffset_ = std::max(offset - kLookBehind, 0);
  fill_ = 0;
  prevByte_ = 0;
  pos_ = offset - bufferOffset_;
  FillMore(nearby ? kBufferSize : pos_ + kScatteredFill);
  UpdateLimit();
}

std::int32_t TBufStream::FillMore(std::int32_t upTo) {
  // A fill reads as far as the buffer and the source allow, not only to the
  // range end: the limit keeps reads inside the range, and a reader that
  // moves from one small range to the next (the words around hit after hit)
  // then finds the next range already in the buffer instead of reading a
  // few hundred bytes from the source each time.
  const std::int64_t dataEnd = std::int64_t{bufferOffset_} + fill_;
  const std::int64_t sourceEnd = std::max<std::int64_t>(source_->GetSize(), rangeEnd_);
  const std::int64_t want = std::min<std::int64_t>(std::min(upTo, kBufferSize) - fill_, sourceEnd - dataEnd);
  std::int32_t got = 0;
  if (want > 0) {
    sourcePosition_ = static_cast<std::int32_t>(dataEnd);
    got = std::max<std::int32_t>(
        source_->ReadAt(buffer_.data() + fill_, static_cast<std::int32_t>(want), sourcePosition_), 0);
    shortRead_ = got < want;
    fill_ += got;
  }
  buffer_[fill_] = 0;
  return got;
}

void TBufStream::Shift(std::int32_t n) {
  // Keep up to 256 bytes behind the position, fewer when n bytes would not
  // fit after them.
  const std::int32_t keep = std::min({kLookBehind, pos_, kBufferSize - n});
  const std::int32_t from = pos_ - keep;
  if (from <= 0) return;
  const std::int32_t kept = std::max(fill_ - from, 0);
  prevByte_ = from <= fill_ ? buffer_[from - 1] : 0;
  if (kept > 0) std::memmove(buffer_.data(), buffer_.data() + from, static_cast<std::size_t>(kept));
  bufferOffset_ += from;
  fill_ = kept;
  pos_ -= from;
  buffer_[fill_] = 0;
}

bool TBufStream::EnsureAvailable(std::int32_t n) {
  if (none_) return false;
  if (n <= 0) return true;
  if (std::int64_t{Position()} + n > rangeEnd_) return false;
  if (limit_ - pos_ >= n) return true;
  if (n > kBufferSize) return false;
  if (shortRead_ && std::int64_t{source_->GetSize()} == std::int64_t{bufferOffset_} + fill_) return false;
  // Shift only when n bytes do not fit after the position; otherwise the
  // buffer has room and a fill is enough (a download may bring bytes in
  // small pieces).
  if (pos_ + n > kBufferSize) Shift(n);
  UpdateLimit();
  while (limit_ - pos_ < n && FillMore() > 0) UpdateLimit();
  UpdateLimit();
  return limit_ - pos_ >= n;
}

// --- Reading --------------------------------------------------------------------

std::string_view TBufStream::ReadableBytes() {
  if (pos_ >= limit_ && !EnsureAvailable(1)) return {};
  return {reinterpret_cast<const char*>(buffer_.data() + pos_), static_cast<std::size_t>(limit_ - pos_)};
}

unsigned char TBufStream::ReadCharSlow() {
  if (!EnsureAvailable(1)) return 0;
  return buffer_[pos_++];
}

unsigned char TBufStream::ReadCharTypedSlow(TCharType& type) {
  if (mapped_) {
    const std::int32_t before = Position();
    const unsigned char c = ReadChar();
    type = Position() == before ? ctDelimiter : MapType(before);
    return c;
  }
  if (!EnsureAvailable(1)) {
    type = ctDelimiter;
    return 0;
  }
  return ReadCharTyped(type);
}

unsigned char TBufStream::ReadCharBackSlow() {
  if (none_) return 0;
  const std::int32_t p = Position();
  if (p <= rangeStart_) return 0;
  SetPosition(p - 1);
  const unsigned char c = ReadChar();
  SetPosition(p - 1);
  return c;
}

unsigned char TBufStream::ReadCharBackTyped(TCharType& type) {
  if (!mapped_) {
    type = ctNone;
    return 0;
  }
  const std::int32_t before = Position();
  const unsigned char c = ReadCharBack();
  type = Position() == before ? ctDelimiter : MapType(Position());
  return c;
}

// --- The type map -------------------------------------------------------------

TCharType TBufStream::MapType(std::int32_t offset) const {
  if (offset < rangeStart_ || offset > rangeEnd_) return ctNone;
  if (offset == rangeEnd_) return ctDelimiter;
  const std::int64_t index = std::int64_t{offset} - classStart_;
  if (index < 0 || index >= static_cast<std::int64_t>(classCache_.size())) return ctNone;
  return static_cast<TCharType>(classCache_[static_cast<std::size_t>(index)] & kTypeBits);
}

void TBufStream::DropTypeMap() {
  mapped_ = false;
  UpdateLimit();
}

void TBufStream::DropClassCache() {
  classCache_.clear();
  classStart_ = 0;
  ++classGeneration_;
}

void TBufStream::ClassifyRange(std::int32_t start, std::int32_t end) {
  // A start string is matched only inside the range, so with start strings a
  // classification depends on where the range ends and is never carried on.
  if (!ClassesCarryOnTo(start)) {
    classCache_.clear();
    classStart_ = start;
    ++classGeneration_;
  } else if (start - classStart_ > kCacheKeep) {
    // Keep the cache about the size of the window.
    const std::int32_t drop = start - classStart_;
    classCache_.erase(classCache_.begin(), classCache_.begin() + drop);
    classStart_ = start;
  }
  const std::int32_t from = classStart_ + static_cast<std::int32_t>(classCache_.size());
  if (from >= end) return;
  if (ClassesCarryOn()) end = std::max(end, std::min(from + kClassifyAhead, bufferOffset_ + fill_));
  std::uint8_t state = classCache_.empty()
                           ? std::uint8_t{kOutside}
                           : static_cast<std::uint8_t>((classCache_.back() >> kStateShift) & kStateBits);
  // The same table walk as ReadCharTyped, straight over the buffer; the
  // position is only set for the rare bytes that need a detour (a line feed
  // looks at the byte before it, a start string at the bytes after). Outside
  // any tag, the stretch up to the next byte that may begin one is taken
  // from the table alone.
  const std::size_t kept = classCache_.size();
  classCache_.resize(kept + static_cast<std::size_t>(end - from));
  std::uint8_t* out = classCache_.data() + kept;
  const bool plainStretches = !stateBytes_.Empty();
  std::int32_t i = from - bufferOffset_;
  const std::int32_t stop = end - bufferOffset_;
  while (i < stop) {
    if (state == kOutside) {
      const std::int32_t plainEnd =
          plainStretches ? i + static_cast<std::int32_t>(stateBytes_.FindFirst(buffer_.data() + i,
                                                                                static_cast<std::size_t>(stop - i)))
                         : stop;
      out = ClassifyPlain(i, plainEnd, out);
      i = plainEnd;
      if (i == stop) break;
    }
    const unsigned char c = buffer_[i];
    const std::uint8_t entry = classes_[state][c];
    auto type = static_cast<TCharType>(entry & kTypeBits);
    state = (entry >> kStateShift) & kStateBits;
    if (entry & kSpecialBits) {
      pos_ = i + 1;
      state_ = state;
      ClassifySpecial(c, entry, type);
      state = state_;
    }
    *out++ = static_cast<std::uint8_t>(type | (state << kStateShift));
    ++i;
  }
  state_ = state;
}

std::uint8_t* TBufStream::ClassifyPlain(std::int32_t i, std::int32_t stop, std::uint8_t* out) const {
  // Outside any tag every byte here keeps the state, so each class is a
  // lookup of its own, many at a time.
  return plain_.Classify(buffer_.data() + i, static_cast<std::size_t>(stop - i), i > 0 ? buffer_[i - 1] : prevByte_,
                         out);
}

bool TBufStream::ClassesCarryOnTo(std::int32_t start) const {
  if (!ClassesCarryOn() || start < classStart_ ||
      std::int64_t{start} - classStart_ > static_cast<std::int64_t>(classCache_.size()))
    return false;
  // A fresh classification begins outside any tag, so the kept one goes on
  // only from where it is outside one too.
  return start == classStart_ ||
         ((classCache_[static_cast<std::size_t>(start - classStart_ - 1)] >> kStateShift) & kStateBits) == kOutside;
}

bool TBufStream::MapReady(std::int32_t start, std::int32_t end) const {
  return !none_ && start >= bufferOffset_ && end - bufferOffset_ <= fill_ &&
         std::int64_t{end} - classStart_ <= static_cast<std::int64_t>(classCache_.size()) && ClassesCarryOnTo(start);
}

void TBufStream::ValidateBuffer(std::int32_t start, std::int32_t end) {
  start = std::max<std::int32_t>(start, 0);
  end = static_cast<std::int32_t>(
      std::clamp<std::int64_t>(end, start, std::int64_t{start} + kBufferSize));
  const std::int32_t length = end - start;
  if (MapReady(start, end)) {
    // Readers moving forward from hit to hit mostly ask for a range that the
    // buffer holds and the classes already cover: only the range and the
    // position change.
    rangeStart_ = start;
    rangeEnd_ = end;
    mapped_ = true;
    state_ = kOutside;
    none_ = false;
    pos_ = start - bufferOffset_;
    UpdateLimit();
    return;
  }
  SetRange(start, end);
  if (!EnsureAvailable(length)) {
    DropTypeMap();
    throw Exception(ValidateBufferFailedMessage());
  }
  // The whole range now lies in the buffer, so classifying it never moves
  // the window.
  ClassifyRange(start, end);
  state_ = kOutside;
  mapped_ = true;
  SetPosition(start);
}

TBufStream::TMappedRange TBufStream::MappedRange() const {
  // ValidateBuffer leaves the whole range in the buffer and its classes in
  // the cache; a seek inside the range keeps both.
  if (!mapped_ || none_ || rangeStart_ < bufferOffset_ || rangeEnd_ - bufferOffset_ > fill_ ||
      rangeStart_ < classStart_ || rangeEnd_ - classStart_ > static_cast<std::int64_t>(classCache_.size()))
    return {};
  return {buffer_.data() + (rangeStart_ - bufferOffset_), classCache_.data() + (rangeStart_ - classStart_),
          rangeStart_, rangeEnd_};
}

// --- Words ----------------------------------------------------------------------

bool TBufStream::MapInBuffer() const {
  return mapped_ && !none_ && rangeStart_ >= bufferOffset_ && rangeEnd_ - bufferOffset_ <= fill_ &&
         classStart_ <= rangeStart_ &&
         rangeEnd_ - classStart_ <= static_cast<std::int64_t>(classCache_.size()) &&
         pos_ <= limit_ && bufferOffset_ + pos_ >= rangeStart_;
}

// Eight bytes at a time: bit 7 of each byte of a mask marks the bytes
// looked for; the lowest byte of a load is the one at the lowest index.
namespace {

constexpr bool kByteMasks = std::endian::native == std::endian::little;
constexpr std::uint64_t kLow7 = 0x7f7f7f7f7f7f7f7fULL;
constexpr std::uint64_t kHigh = 0x8080808080808080ULL;
constexpr std::uint64_t kEach(std::uint8_t b) { return 0x0101010101010101ULL * b; }

std::uint64_t Load8(const void* at) {
  std::uint64_t v;
  std::memcpy(&v, at, sizeof v);
  return v;
}

// The bytes of v that are not zero.
std::uint64_t NonZeroBytes(std::uint64_t v) { return (((v & kLow7) + kLow7) | v) & kHigh; }

// The class bytes that are not ctWord.
std::uint64_t NonWordBytes(const std::uint8_t* classes, std::uint8_t typeBits) {
  return NonZeroBytes((Load8(classes) & kEach(typeBits)) ^ kEach(ctWord));
}

int FirstMarked(std::uint64_t mask) { return __builtin_ctzll(mask) >> 3; }
int LastMarked(std::uint64_t mask) { return (63 - __builtin_clzll(mask)) >> 3; }

}  // namespace

std::int32_t TBufStream::TMapView::NextWordOrZero(std::int32_t i, std::int32_t end) const {
  if constexpr (kByteMasks)
    for (; end - i >= 8; i += 8)
      if (const std::uint64_t m = (~NonWordBytes(classes + i + shift, kTypeBits) | ~NonZeroBytes(Load8(bytes + i))) & kHigh)
        return i + FirstMarked(m);
  while (i < end && bytes[i] != 0 && !IsWord(i)) ++i;
  return i;
}

std::int32_t TBufStream::TMapView::NextNonWord(std::int32_t i, std::int32_t end) const {
  if constexpr (kByteMasks)
    for (; end - i >= 8; i += 8)
      if (const std::uint64_t m = NonWordBytes(classes + i + shift, kTypeBits)) return i + FirstMarked(m);
  while (i < end && IsWord(i)) ++i;
  return i;
}

std::int32_t TBufStream::TMapView::PreviousWordOrZero(std::int32_t i, std::int32_t first) const {
  if constexpr (kByteMasks)
    for (; i - first >= 8; i -= 8)
      if (const std::uint64_t m =
              (~NonWordBytes(classes + i - 8 + shift, kTypeBits) | ~NonZeroBytes(Load8(bytes + i - 8))) & kHigh)
        return i - 8 + LastMarked(m) + 1;
  while (i > first && bytes[i - 1] != 0 && !IsWord(i - 1)) --i;
  return i;
}

std::int32_t TBufStream::TMapView::PreviousNonWord(std::int32_t i, std::int32_t first) const {
  if constexpr (kByteMasks)
    for (; i - first >= 8; i -= 8)
      if (const std::uint64_t m = NonWordBytes(classes + i - 8 + shift, kTypeBits)) return i - 8 + LastMarked(m) + 1;
  while (i > first && IsWord(i - 1)) --i;
  return i;
}

TBufStream::TMapView TBufStream::MapView() const {
  return {buffer_.data(), classCache_.data(), std::ptrdiff_t{bufferOffset_} - classStart_};
}

std::string_view TBufStream::ReadWordOnMap() {
  // The whole range and its classes are at hand: the word is found by
  // walking the buffer and the map side by side, and taken in one piece.
  const TMapView map = MapView();
  const std::int32_t limit = limit_;
  std::int32_t i = map.NextWordOrZero(pos_, limit);
  if (i >= limit || map.bytes[i] == 0) {
    SetWordExtent(bufferOffset_ + i, bufferOffset_ + i);
    pos_ = i < limit ? i + 1 : i;  // a zero byte is consumed, the end is not
    return {};
  }
  const std::int32_t start = i;
  i = map.NextNonWord(i, limit);
  SetWordExtent(bufferOffset_ + start, bufferOffset_ + i);
  pos_ = i < limit ? i + 1 : i;  // the character that ends the word is consumed
  return {reinterpret_cast<const char*>(map.bytes + start),
          static_cast<std::size_t>(std::min(i - start, kMaxWordLength))};
}

std::string_view TBufStream::ReadWordBackOnMap() {
  const TMapView map = MapView();
  const std::int32_t first = rangeStart_ - bufferOffset_;
  std::int32_t i = map.PreviousWordOrZero(pos_, first);
  if (i == first || map.bytes[i - 1] == 0) {
    pos_ = i == first ? i : i - 1;  // on the zero byte, or at the range start
    SetWordExtent(bufferOffset_ + pos_, bufferOffset_ + pos_);
    return {};
  }
  const std::int32_t end = i;
  i = map.PreviousNonWord(i, first);
  SetWordExtent(bufferOffset_ + i, bufferOffset_ + end);
  pos_ = i > first ? i - 1 : i;  // on the character before the word
  return {reinterpret_cast<const char*>(map.bytes + i), static_cast<std::size_t>(std::min(end - i, kMaxWordLength))};
}

std::string_view TBufStream::ReadWordView() {
  if (MapInBuffer()) return ReadWordOnMap();
  char* word = word_.data();
  std::int32_t length = 0;
  TCharType type = ctNone;
  std::int32_t offset = Position();
  unsigned char c = ReadCharTyped(type);
  while (c != 0 && type != ctWord) {
    offset = Position();
    c = ReadCharTyped(type);
  }
  wordExtent_.Start = offset;
  while (c != 0 && type == ctWord) {
    if (length < kMaxWordLength) word[length++] = static_cast<char>(c);
    offset = Position();
    c = ReadCharTyped(type);
  }
  wordExtent_.End = offset;
  return {word, static_cast<std::size_t>(length)};
}

std::string_view TBufStream::ReadWordBackView() {
  if (MapInBuffer()) return ReadWordBackOnMap();
  SetWordExtent(Position(), Position());
  if (!mapped_) return {};
  TCharType type = ctNone;
  std::int32_t before = Position();
  unsigned char c = ReadCharBackTyped(type);
  while (c != 0 && type != ctWord) {
    before = Position();
    c = ReadCharBackTyped(type);
  }
  if (c == 0) {
    SetWordExtent(Position(), Position());
    return {};
  }
  wordExtent_.End = before;
  // Read backwards, the word's first characters come last: a ring of 255
  // keeps the last 255 read.
  char ring[kMaxWordLength];
  std::int32_t count = 0;
  while (c != 0 && type == ctWord) {
    ring[count % kMaxWordLength] = static_cast<char>(c);
    ++count;
    before = Position();
    c = ReadCharBackTyped(type);
  }
  wordExtent_.Start = before;
  const std::int32_t length = std::min(count, kMaxWordLength);
  for (std::int32_t j = 0; j < length; ++j) word_[static_cast<std::size_t>(j)] = ring[(count - 1 - j) % kMaxWordLength];
  return {word_.data(), static_cast<std::size_t>(length)};
}

// --- String search --------------------------------------------------------------

std::int32_t TBufStream::FindIn(const unsigned char* window, std::int32_t length, std::string_view s,
                                bool followerNeeded) {
  const std::string_view text(reinterpret_cast<const char*>(window), static_cast<std::size_t>(length));
  const std::size_t need = s.size() + (followerNeeded ? 1 : 0);
  for (std::size_t at = text.find(s); at != std::string_view::npos; at = text.find(s, at + 1)) {
    if (at + need > text.size()) return -1;  // the follower is not in the window yet
    if (!followerNeeded || IsBlank(window[at + s.size()])) return static_cast<std::int32_t>(at);
  }
  return -1;
}

bool TBufStream::Stopped(const TFindCallback& callback, bool noPosition) {
  if (!callback) return false;
  bool stop = false;
  callback(*this, noPosition ? -1 : Position(), stop);
  return stop;
}

std::int32_t TBufStream::FindString(std::string_view s, bool blankAfter, const TFindCallback& callback,
                                    bool noPosition) {
  if (s.empty() || none_) return -1;
  const bool followerNeeded = blankAfter && !IsBlank(static_cast<unsigned char>(s.back()));
  const auto need = static_cast<std::int64_t>(s.size()) + (followerNeeded ? 1 : 0);
  if (need > kBufferSize) return -1;
  const auto n = static_cast<std::int32_t>(need);
  for (;;) {
    if (!EnsureAvailable(n)) return -1;
    if (Stopped(callback, noPosition)) return -1;
    const std::int32_t at = FindIn(buffer_.data() + pos_, limit_ - pos_, s, followerNeeded);
    if (at >= 0) {
      pos_ += at;
      return Position();
    }
    // Carry over the bytes where an occurrence may begin but not yet end.
    pos_ = limit_ - (n - 1);
  }
}

std::int32_t TBufStream::FindFirstOf(const TFindMarker& m1, const TFindMarker& m2, const TFindMarker& m3,
                                     std::int32_t& p1, std::int32_t& p2, std::int32_t& p3,
                                     const TFindCallback& callback, bool noPosition) {
  p1 = p2 = p3 = -1;
  if (none_ || m1.Text.empty() || m2.Text.empty() || m3.Text.empty()) return -1;

  struct Search {
    std::string_view text;
    bool followerNeeded;
    std::int32_t need;
    std::int64_t next;  // the first offset where an occurrence may still begin
    std::int64_t found = -1;
    bool exhausted = false;
  };
  const std::int64_t start = Position();
  Search searches[3];
  const TFindMarker* markers[3] = {&m1, &m2, &m3};
  for (int k = 0; k < 3; ++k) {
    const TFindMarker& m = *markers[k];
    const bool follower = m.BlankAfter && !IsBlank(static_cast<unsigned char>(m.Text.back()));
    const std::int64_t need = static_cast<std::int64_t>(m.Text.size()) + (follower ? 1 : 0);
    if (need > kBufferSize) return -1;
    searches[k] = {m.Text, follower, static_cast<std::int32_t>(need), start};
  }
  Search& d = searches[0];
  Search& e = searches[1];
  Search& r = searches[2];

  // d is looked for until found; e only after d and only where it could
  // still come before r; r until found.
  auto live = [&](int k) {
    const Search& s = searches[k];
    if (s.found >= 0 || s.exhausted) return false;
    if (k == 1 && d.found < 0) return false;
    if (k < 2 && r.found >= 0 && s.next > r.found) return false;
    return true;
  };

  for (;;) {
    std::int64_t cursor = -1;
    std::int32_t maxNeed = 0;
    for (int k = 0; k < 3; ++k) {
      if (!live(k)) continue;
      if (cursor < 0 || searches[k].next < cursor) cursor = searches[k].next;
      maxNeed = std::max(maxNeed, searches[k].need);
    }
    if (cursor < 0) break;

    SetPosition(static_cast<std::int32_t>(cursor));
    const std::int64_t rangeLeft = std::int64_t{rangeEnd_} - cursor;
    const bool more = rangeLeft > maxNeed;
    const bool available = EnsureAvailable(static_cast<std::int32_t>(std::min<std::int64_t>(maxNeed, rangeLeft)));
    // Without room for the longest marker, this window holds all that is left.
    const bool last = !available || !more;
    if (Stopped(callback, noPosition)) return -1;

    const std::int64_t windowStart = Position();
    const std::int64_t windowEnd = windowStart + (limit_ - pos_);
    for (int k = 0; k < 3; ++k) {
      if (!live(k)) continue;
      Search& s = searches[k];
      const std::int64_t from = std::max(s.next, windowStart);
      const std::int32_t at =
          from >= windowEnd
              ? -1
              : FindIn(buffer_.data() + pos_ + (from - windowStart), static_cast<std::int32_t>(windowEnd - from),
                       s.text, s.followerNeeded);
      if (at >= 0) {
        s.found = from + at;
        if (k == 0) e.next = s.found + static_cast<std::int64_t>(s.text.size());
      } else if (last) {
        s.exhausted = true;
      } else {
        s.next = std::max(s.next, windowEnd - (s.need - 1));
      }
    }
  }

  if (d.found >= 0 && e.found >= 0 && (r.found < 0 || r.found >= e.found)) {
    p1 = static_cast<std::int32_t>(d.found);
    p2 = static_cast<std::int32_t>(e.found);
  }
  p3 = static_cast<std::int32_t>(r.found);
  return p3;
}

}  // namespace korvane
