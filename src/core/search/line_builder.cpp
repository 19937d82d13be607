// The line builder: the window around the hit, the left and right context of
// each context type, the copying of shown characters with their segments,
// and the finishing touches (ellipses, the shortened long hit, spaces for
// line breaks).
#include "search/line_builder.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/font.h"
#include "corpus/concord_config.h"
#include "language/language.h"
#include "search/sentence_settings.h"

namespace korvane {

namespace {

constexpr TCharTypeMask Bit(TCharType type) { return static_cast<TCharTypeMask>(1u << type); }

// Ranks from this value on are not highlighted (255 is "no rank").
constexpr std::uint8_t kFirstUnshownRank = 128;
// The left context does not reach into the first 64 characters of a window
// that does not begin at the start of the text.
constexpr std::int32_t kLeftMargin = 64;

bool IsTagType(TCharType type) { return type == ctTag || type == ctWordTag; }

// The mask that shows every class a type map holds.
constexpr TCharTypeMask kEveryClass = Bit(ctDelimiter) | Bit(ctWhiteSpace) | Bit(ctNewLine) | Bit(ctWord) |
                                      Bit(ctTag) | Bit(ctWordTag);
// The bytes a line does not take over as they are: the zero byte and the
// line breaks.
constexpr std::array<bool, 256> kNeedsALook = [] {
  std::array<bool, 256> look{};
  look[0] = look['\r'] = look['\n'] = true;
  return look;
}();

// The first index in [i, stop) whose byte needs a look, or stop; sixteen
// bytes at a time where the processor can.
std::int32_t NextToLookAt(const unsigned char* bytes, std::int32_t i, std::int32_t stop) {
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  for (; stop - i >= 16; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
    const __m128i look = _mm_or_si128(_mm_cmpeq_epi8(v, zero), _mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)));
    if (const int mask = _mm_movemask_epi8(look)) return i + __builtin_ctz(static_cast<unsigned>(mask));
  }
#endif
  while (i < stop && !kNeedsALook[bytes[i]]) ++i;
  return i;
}

// Leaves the reader without its type map, however the build ends. The range
// stays around the hit: the next user sets its own, and a reader that builds
// line after line keeps the bytes it holds instead of reading the start of
// the text again each time.
class MapDrop {
 public:
  explicit MapDrop(TBufStream& reader) : reader_(reader) {}
  ~MapDrop() {
    try {
      reader_.SetRange(reader_.RangeStart(), reader_.RangeEnd());
    } catch (...) {
      // The next user of the reader sets its own range.
    }
  }
  MapDrop(const MapDrop&) = delete;
  MapDrop& operator=(const MapDrop&) = delete;

 private:
  TBufStream& reader_;
};

class LineBuilder {
 public:
  LineBuilder(TBufStream& reader, const TConcordItem& hit, const TLineSettings& settings,
              const TLineFonts& fonts, const SentenceSettings& sentences,
              const LanguageState& language)
      : reader_(reader),
        hit_(hit),
        settings_(settings),
        fonts_(fonts),
        sentences_(sentences),
        language_(language) {}

  TConcordLine Build();
  // The start (1-based) the hit segment of the built line would have, 0
  // when the line would have none: Build up to the hit's end.
  std::int32_t HitColumn();

 private:
  // Lays out what Build and HitColumn share: S and E, the window and the
  // two halves. Returns whether the whole window fits one type map.
  bool Prepare();
  std::int32_t Shift() const { return 1 + (Ellipses() ? 4 : 0); }
  bool Ellipses() const { return !noContext_ && settings_.ContextType <= ctxWords; }
  // Classifies [from, to) on the reader and takes its bytes and classes as
  // the window the next steps read.
  void Map(std::int32_t from, std::int32_t to);
  unsigned char Byte(std::int32_t position) const { return window_.Bytes[position - window_.Start]; }
  TCharType Type(std::int32_t position) const { return window_.TypeAt(position - window_.Start); }

  std::int32_t LeftStart(std::int32_t windowStart) const;
  std::int32_t RightEnd(std::int32_t rightLimit) const;
  std::int32_t SentenceStart(std::int32_t limit) const;
  std::int32_t SentenceEnd(std::int32_t rightLimit) const;
  // True when the word before the delimiter c at position, with c appended,
  // is an abbreviation or exception that does not end the sentence.
  bool PassesAbbreviation(std::int32_t position, unsigned char c) const;

  // The places where the slot of a character may change: the hit's ends and
  // the ends of the words that may be highlighted, in ascending order.
  void FindSlotChanges();
  void Emit(std::int32_t from, std::int32_t to);
  void EmitRun(std::int32_t from, std::int32_t to, std::uint8_t slot);
  std::uint8_t SlotOf(std::int32_t position) const;
  void OpenSegment(std::uint8_t slot);
  void CloseSegment();
  TConcordLine Finish();

  TBufStream& reader_;
  const TConcordItem& hit_;
  const TLineSettings& settings_;
  const TLineFonts& fonts_;
  const SentenceSettings& sentences_;
  const LanguageState& language_;
  TBufStream::TMappedRange window_;

  std::int32_t start_ = 0;  // S
  std::int32_t end_ = 0;    // E
  std::int32_t lo_ = 0;     // the window read around the hit
  std::int32_t hi_ = 0;
  std::int32_t firstHalfEnd_ = 0;
  std::int32_t secondHalfStart_ = 0;
  bool noContext_ = false;
  bool collocates_ = false;
  std::array<std::int32_t, 2 + 2 * 8> slotChanges_{};
  int slotChangeCount_ = 0;

  // The characters shown so far: out_[0, outLength_). The output never holds
  // more characters than the window read, which fits the reader's buffer.
  std::array<char, TBufStream::kBufferSize> out_;
  std::int32_t outLength_ = 0;
  TSVFormatArray format_;  // 0-based starts until Finish
  int openSegment_ = -1;
  std::uint8_t lastSlot_ = kNoCollocates;
  // The last character put out was a line break (written as the space it
  // becomes in the finished line).
  bool afterBreak_ = false;
  bool hitShown_ = false;
  std::int32_t hitOutStart_ = 0;
  std::int32_t hitOutEnd_ = 0;
};

bool LineBuilder::Prepare() {
  const std::int32_t size = reader_.Size();
  start_ = std::clamp(hit_.HitStart, 0, size);
  end_ = std::clamp(hit_.HitEnd, start_, size);
  const std::int32_t length = end_ - start_;
  noContext_ = settings_.ContextType < ctxSentence && settings_.ContextSize <= 0;
  collocates_ = settings_.CollocFirst != kNoCollocates && settings_.CollocLast != kNoCollocates;
  FindSlotChanges();
  lo_ = std::max(start_ - kLineWindow, 0);
  hi_ = std::min(end_ + kLineWindow, size);
  const bool fits = hi_ - lo_ <= TBufStream::kBufferSize;
  if (fits) {
    firstHalfEnd_ = length <= kLineWindow ? start_ + length / 2 : start_ + kLineWindow / 2;
    secondHalfStart_ = length <= kLineWindow ? start_ + length / 2 : end_ - kLineWindow / 2;
  } else {
    firstHalfEnd_ = start_ + kLineWindow / 2;
    secondHalfStart_ = end_ - kLineWindow / 2;
  }
  Map(lo_, fits ? hi_ : firstHalfEnd_);
  return fits;
}

TConcordLine LineBuilder::Build() {
  MapDrop drop(reader_);
  const bool fits = Prepare();
  Emit(noContext_ ? start_ : LeftStart(lo_), firstHalfEnd_);
  if (!fits) Map(secondHalfStart_, hi_);
  Emit(secondHalfStart_, noContext_ ? end_ : RightEnd(hi_));
  return Finish();
}

std::int32_t LineBuilder::HitColumn() {
  MapDrop drop(reader_);
  const bool fits = Prepare();
  Emit(noContext_ ? start_ : LeftStart(lo_), firstHalfEnd_);
  if (!hitShown_) {
    // The hit may show only in its second half.
    if (!fits) Map(secondHalfStart_, hi_);
    Emit(secondHalfStart_, end_);
  }
  return hitShown_ ? hitOutStart_ + Shift() : 0;
}

void LineBuilder::Map(std::int32_t from, std::int32_t to) {
  reader_.ValidateBuffer(from, to);
  window_ = reader_.MappedRange();
}

std::int32_t LineBuilder::LeftStart(std::int32_t windowStart) const {
  const std::int32_t limit =
      std::min(windowStart + (windowStart != 0 ? kLeftMargin : 0), start_);
  const std::int32_t size = settings_.ContextSize;
  switch (settings_.ContextType) {
    case ctxCharacters:
      // Context beyond the window is not read.
      return static_cast<std::int32_t>(std::max<std::int64_t>(std::int64_t{start_} - size, windowStart));
    case ctxSentence:
      return SentenceStart(limit);
    default:
      break;
  }
  // Words count the ends of words passed, lines the line breaks passed.
  const bool words = settings_.ContextType == ctxWords;
  std::int32_t p = start_;
  std::int32_t passed = 0;
  TCharType previous = ctNone;
  while (p > limit) {
    --p;
    const TCharType type = Type(p);
    const bool counts = words ? previous == ctWord && type != ctWord : type == ctNewLine;
    if (counts && ++passed >= size) break;
    previous = type;
  }
  return p != 0 ? p + 1 : 0;
}

std::int32_t LineBuilder::SentenceStart(std::int32_t limit) const {
  std::int32_t p = start_;
  while (p > limit) {
    --p;
    const unsigned char c = Byte(p);
    if (!sentences_.IsSentenceDelimiter(c) || IsTagType(Type(p))) continue;
    if (PassesAbbreviation(p, c)) continue;
    // The sentence begins at the first visible character after the delimiter.
    std::int32_t first = p + 1;
    while (first < start_ && Byte(first) <= ' ') ++first;
    return first;
  }
  return limit;
}

std::int32_t LineBuilder::RightEnd(std::int32_t rightLimit) const {
  const std::int32_t size = settings_.ContextSize;
  switch (settings_.ContextType) {
    case ctxCharacters:
      // In 64 bits: a size near the 32-bit limit must not wrap.
      return static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{end_} + size, rightLimit));
    case ctxSentence:
      return SentenceEnd(rightLimit);
    default:
      break;
  }
  const bool words = settings_.ContextType == ctxWords;
  std::int32_t p = end_;
  std::int32_t passed = 0;
  TCharType previous = ctNone;
  while (p < rightLimit) {
    const TCharType type = Type(p);
    ++p;
    const bool counts = words ? previous == ctWord && type != ctWord : type == ctNewLine;
    if (counts && ++passed >= size) break;
    previous = type;
  }
  return p;
}

std::int32_t LineBuilder::SentenceEnd(std::int32_t rightLimit) const {
  std::int32_t p = end_;
  std::int32_t lastDelimiterEnd = -1;
  while (p < rightLimit) {
    const unsigned char c = Byte(p);
    const TCharType type = Type(p);
    ++p;
    if (!sentences_.IsSentenceDelimiter(c) || IsTagType(type)) continue;
    lastDelimiterEnd = p;
    if (!PassesAbbreviation(p - 1, c)) break;
    // Not the end of the sentence: step over the character after it.
    if (p < rightLimit) ++p;
  }
  return lastDelimiterEnd >= 0 ? lastDelimiterEnd : p;
}

bool LineBuilder::PassesAbbreviation(std::int32_t position, unsigned char c) const {
  // Reading the word back stays on the type map: the window stays as it is.
  reader_.SetPosition(position);
  std::string word = reader_.ReadWordBack();
  word.push_back(static_cast<char>(c));
  return sentences_.IsAbbreviation(word, language_);
}

void LineBuilder::FindSlotChanges() {
  slotChangeCount_ = 0;
  slotChanges_[slotChangeCount_++] = start_;
  slotChanges_[slotChangeCount_++] = end_;
  if (collocates_) {
    const int first = std::max<int>(settings_.CollocFirst, pc4L);
    const int last = std::min<int>(settings_.CollocLast, pc4R);
    for (int slot = first; slot <= last; ++slot) {
      if (hit_.Words[slot] == kNoWord) continue;
      slotChanges_[slotChangeCount_++] = hit_.WordStart[slot];
      slotChanges_[slotChangeCount_++] = hit_.WordEnd[slot];
    }
  }
  std::sort(slotChanges_.begin(), slotChanges_.begin() + slotChangeCount_);
}

void LineBuilder::Emit(std::int32_t from, std::int32_t to) {
  // Between two places where the slot may change, every character has the
  // slot of the first.
  int next = 0;
  for (std::int32_t p = from; p < to;) {
    while (next < slotChangeCount_ && slotChanges_[next] <= p) ++next;
    const std::int32_t runEnd = next < slotChangeCount_ ? std::min(slotChanges_[next], to) : to;
    EmitRun(p, runEnd, SlotOf(p));
    p = runEnd;
  }
}

void LineBuilder::EmitRun(std::int32_t from, std::int32_t to, std::uint8_t slot) {
  const TCharTypeMask mask = settings_.Mask;
  // With every class shown only a few bytes need a look of their own; the
  // bytes between them go over in one copy.
  const bool everyClass = mask == kEveryClass;
  const unsigned char* bytes = window_.Bytes;
  char* out = out_.data();
  std::int32_t n = outLength_;
  bool opened = slot == lastSlot_;
  const auto open = [&] {
    outLength_ = n;
    CloseSegment();
    OpenSegment(slot);
    lastSlot_ = slot;
    opened = true;
  };
  const std::int32_t stop = to - window_.Start;
  for (std::int32_t i = from - window_.Start; i < stop; ++i) {
    if (everyClass) {
      const std::int32_t plain = NextToLookAt(bytes, i, stop);
      if (plain > i) {
        if (!opened) open();
        std::memcpy(out + n, bytes + i, static_cast<std::size_t>(plain - i));
        n += plain - i;
        afterBreak_ = false;
        i = plain;
        if (i == stop) break;
      }
    }
    const unsigned char c = bytes[i];
    // A zero byte would end the line for every consumer of it; leave it out.
    if (c == 0 || !MaskShows(mask, window_.TypeAt(i))) continue;
    if (!opened) open();
    // Every line break becomes one carriage return, shown as a space: a line
    // feed at the start or after a carriage return goes, and so does a
    // second carriage return.
    if (c == '\n' || c == '\r') {
      if (c == '\n' ? n == 0 || afterBreak_ : n > 0 && afterBreak_) continue;
      out[n++] = ' ';
      afterBreak_ = true;
      continue;
    }
    out[n++] = static_cast<char>(c);
    afterBreak_ = false;
  }
  outLength_ = n;
}

std::uint8_t LineBuilder::SlotOf(std::int32_t position) const {
  if (position >= start_ && position < end_) return pcSearchTerm;
  if (!collocates_) return kNoCollocates;
  const int first = std::max<int>(settings_.CollocFirst, pc4L);
  const int last = std::min<int>(settings_.CollocLast, pc4R);
  for (int slot = first; slot <= last; ++slot)
    if (hit_.Words[slot] != kNoWord && position >= hit_.WordStart[slot] && position < hit_.WordEnd[slot])
      return static_cast<std::uint8_t>(slot);
  return kNoCollocates;
}

void LineBuilder::OpenSegment(std::uint8_t slot) {
  TSVFormatInfo segment;
  segment.Start = outLength_;
  if (slot == pcSearchTerm) {
    segment.Centring = settings_.ContextType <= ctxWords ? 1 : 0;
    segment.Hit = 1;
    segment.Font = fonts_.Hilite;
    hitShown_ = true;
    hitOutStart_ = segment.Start;
  } else if (slot <= pc4R && hit_.CollocateRanks[slot] < kFirstUnshownRank) {
    segment.Font = fonts_.Collocate;
    segment.Font.Color =
        CollocateRankColor(settings_.CollocColor, hit_.CollocateRanks[slot], settings_.RankCount);
  } else {
    return;
  }
  format_.push_back(segment);
  openSegment_ = static_cast<int>(format_.size()) - 1;
}

void LineBuilder::CloseSegment() {
  if (openSegment_ < 0) return;
  TSVFormatInfo& segment = format_[static_cast<std::size_t>(openSegment_)];
  segment.Length = outLength_ - segment.Start;
  if (segment.Hit) hitOutEnd_ = outLength_;
  openSegment_ = -1;
}

TConcordLine LineBuilder::Finish() {
  CloseSegment();
  if (!hitShown_) {
    hitOutStart_ = 0;
    hitOutEnd_ = outLength_;
  }
  const std::string_view prefix = Ellipses() ? "... " : "";
  const std::string_view suffix = Ellipses() ? " ..." : "";
  const std::int32_t shift = Shift();
  const std::string_view out(out_.data(), static_cast<std::size_t>(outLength_));

  TConcordLine line;
  const std::int32_t hitLength = hitOutEnd_ - hitOutStart_;
  // A hit that does not show (all its characters are masked) counts as the
  // whole output, but there is no hit to shorten.
  if (!hitShown_ || hitLength <= kMaxShownHit) {
    line.Text.reserve(prefix.size() + out.size() + suffix.size());
    line.Text.append(prefix).append(out).append(suffix);
    for (TSVFormatInfo& segment : format_) segment.Start += shift;
  } else {
    line.Text.append(prefix)
        .append(out.substr(0, static_cast<std::size_t>(hitOutStart_ + kHitHeadKept)))
        .append(kHitCut)
        .append(out.substr(static_cast<std::size_t>(hitOutEnd_ - kHitTailKept)))
        .append(suffix);
    const std::int32_t removed = hitLength - kMaxShownHit;
    for (TSVFormatInfo& segment : format_) {
      if (segment.Hit) {
        segment.Length = kMaxShownHit;
        segment.Start += shift;
      } else {
        segment.Start += segment.Start >= hitOutEnd_ ? shift - removed : shift;
      }
    }
  }
  line.Format = std::move(format_);
  return line;
}

// r × x ÷ n rounded to the nearest integer, halves to the even neighbour.
std::int64_t RoundedShare(std::int64_t r, std::int64_t x, std::int64_t n) {
  const std::int64_t product = r * x;
  std::int64_t quotient = product / n;
  const std::int64_t twice = 2 * (product % n);
  if (twice > n || (twice == n && quotient % 2 != 0)) ++quotient;
  return quotient;
}

}  // namespace

TCharTypeMask DisplayMask(bool suppressTags, bool suppressPartOfSpeech, bool suppressWords) {
  TCharTypeMask mask = kEveryClass;
  if (suppressTags) mask &= static_cast<TCharTypeMask>(~Bit(ctTag));
  if (suppressPartOfSpeech) mask &= static_cast<TCharTypeMask>(~Bit(ctWordTag));
  if (suppressWords) mask &= static_cast<TCharTypeMask>(~(Bit(ctWord) | Bit(ctDelimiter)));
  return mask;
}

TLineFonts LineFontsOf(const ConcordConfig& config) {
  const auto segmentFont = [](const TFont& font) {
    return TSVFontInfo{font.Name, font.Style, font.Color, font.Size};
  };
  return TLineFonts{segmentFont(config.HiliteFont), segmentFont(config.CollocateFont)};
}

std::int32_t CollocateRankColor(std::int32_t baseColor, int rank, int rankCount) {
  if (rankCount <= 0) return baseColor;
  std::int32_t color = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const std::int64_t channel = (baseColor >> shift) & 0xFF;
    const std::int64_t shown = channel - RoundedShare(rank, channel - channel / 10, rankCount);
    color |= static_cast<std::int32_t>(std::clamp<std::int64_t>(shown, 0, 255)) << shift;
  }
  return color;
}

TConcordLine BuildConcordLine(TBufStream& reader, const TConcordItem& hit,
                              const TLineSettings& settings, const TLineFonts& fonts,
                              const SentenceSettings& sentences, const LanguageState& language) {
  return LineBuilder(reader, hit, settings, fonts, sentences, language).Build();
}

std::int32_t ConcordLineHitColumn(TBufStream& reader, const TConcordItem& hit, const TLineSettings& settings,
                                  const SentenceSettings& sentences, const LanguageState& language) {
  const TLineFonts fonts;
  return LineBuilder(reader, hit, settings, fonts, sentences, language).HitColumn();
}

}  // namespace korvane
