// The concordance line as the builder cut it before it read the window as
// arrays: character by character through the reader's typed reads. Tests
// compare the builder with it, hit by hit.
#include "line_model.h"

#include <algorithm>

#include "base/font.h"
#include "corpus/concord_config.h"
#include "language/language.h"
#include "search/sentence_settings.h"

namespace korvane::test {
namespace {

// Collocate ranks from this value up get no segment of their own: OpenSegment leaves their
// characters in the plain font.
constexpr std::uint8_t kFirstUnshownRank = 128;
// When the window does not start at the text's beginning, the backward scans for words, lines and
// sentences stop this many bytes inside it; with lo = 1000 the limit is min(1064, start_).
constexpr std::int32_t kLeftMargin = 64;

// Delimiters read inside a tag never end a sentence.
bool IsTagType(TCharType type) { return type == ctTag || type == ctWordTag; }

// Builds one concordance line: Build finds the left and right edges, Emit passes the visible bytes
// to Append, Append opens and closes format segments as the slot under each byte changes, and
// Finish adds the ellipses, shortens a long hit and fixes the segment starts.
class CharacterLineBuilder {
 public:
  CharacterLineBuilder(TBufStream& reader, const TConcordItem& hit, const TLineSettings& settings,
              const TLineFonts& fonts, const SentenceSettings& sentences,
              const LanguageState& language)
      : reader_(reader),
        hit_(hit),
        settings_(settings),
        fonts_(fonts),
        sentences_(sentences),
        language_(language) {}

  TConcordLine Build();

 private:
  std::int32_t LeftStart(std::int32_t windowStart) const;
  std::int32_t RightEnd(std::int32_t rightLimit) const;
  std::int32_t SentenceStart(std::int32_t limit) const;
  std::int32_t SentenceEnd(std::int32_t rightLimit) const;
  // True when the word before the delimiter c at position, with c appended,
  // is an abbreviation or exception that does not end the sentence.
  bool PassesAbbreviation(std::int32_t position, unsigned char c) const;

  void Emit(std::int32_t from, std::int32_t to);
  void Append(unsigned char c, std::int32_t position);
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

  // Both bounds are clamped to the text, so 0 <= start_ <= end_ <= size holds for every later
  // step.
  std::int32_t start_ = 0;  // S
  std::int32_t end_ = 0;    // E
  // True when the context is counted in characters, words or lines and its size is not positive:
  // the line is then the hit alone.
  bool noContext_ = false;
  bool collocates_ = false;

  // Output bytes without prefix or suffix; every line break is one '\r' here until Finish turns it
  // into a space.
  std::string out_;
  TSVFormatArray format_;  // 0-based starts until Finish
  // Index in format_ of the segment whose Length is not yet set, or -1 when none is open.
  int openSegment_ = -1;
  std::uint8_t lastSlot_ = kNoCollocates;
  // Set only when a search-term segment opens; hitOutStart_ and hitOutEnd_ are then the hit's
  // offsets in out_.
  bool hitShown_ = false;
  std::int32_t hitOutStart_ = 0;
  std::int32_t hitOutEnd_ = 0;
};

TConcordLine CharacterLineBuilder::Build() {
  const std::int32_t size = reader_.Size();
  start_ = std::clamp(hit_.HitStart, 0, size);
  end_ = std::clamp(hit_.HitEnd, start_, size);
  const std::int32_t length = end_ - start_;
  // Sentence and wider context types ignore ContextSize.
  noContext_ = settings_.ContextType < ctxSentence && settings_.ContextSize <= 0;
  collocates_ = settings_.CollocFirst != kNoCollocates && settings_.CollocLast != kNoCollocates;

  // The window reaches kLineWindow bytes on each side of the hit, cut at the text's ends.
  const std::int32_t lo = std::max(start_ - kLineWindow, 0);
  const std::int32_t hi = std::min(end_ + kLineWindow, size);
  const bool fits = hi - lo <= TBufStream::kBufferSize;
  std::int32_t firstHalfEnd;
  if (fits) {
    reader_.ValidateBuffer(lo, hi);
    // A hit no longer than the window is split at its middle, so both halves together emit all of
    // it: with start_ 100 and end_ 110 the left half runs to 105 and the right from 105. A longer
    // hit keeps only kLineWindow / 2 bytes at each end.
    firstHalfEnd = length <= kLineWindow ? start_ + length / 2 : start_ + kLineWindow / 2;
  } else {
    // The window is too big for the reader's buffer, so it is read in two parts, one around each
    // end of the hit.
    reader_.ValidateBuffer(lo, start_ + kLineWindow / 2);
    firstHalfEnd = start_ + kLineWindow / 2;
  }
  Emit(noContext_ ? start_ : LeftStart(lo), firstHalfEnd);

  std::int32_t secondHalfStart;
  if (fits) {
    secondHalfStart = length <= kLineWindow ? start_ + length / 2 : end_ - kLineWindow / 2;
  } else {
    reader_.ValidateBuffer(end_ - kLineWindow / 2, hi);
    secondHalfStart = end_ - kLineWindow / 2;
  }
  Emit(secondHalfStart, noContext_ ? end_ : RightEnd(hi));
  return Finish();
}

std::int32_t CharacterLineBuilder::LeftStart(std::int32_t windowStart) const {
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
  reader_.SetPosition(start_);
  std::int32_t p = start_;
  std::int32_t passed = 0;
  TCharType previous = ctNone;
  // Each backward read moves p back by one; previous is the byte after the one just read, so a
  // word end is a word byte followed by a non-word byte.
  while (p > limit) {
    TCharType type;
    reader_.ReadCharBackTyped(type);
    --p;
    const bool counts = words ? previous == ctWord && type != ctWord : type == ctNewLine;
    if (counts && ++passed >= size) break;
    previous = type;
  }
  // The byte at p completed the count and is left out. For one word in "x ab cd" with the hit at
  // 5, the scan stops at the space at 1 and the context starts at 2, on "ab".
  return p != 0 ? p + 1 : 0;
}

std::int32_t CharacterLineBuilder::SentenceStart(std::int32_t limit) const {
  std::int32_t p = start_;
  reader_.SetPosition(p);
  while (p > limit) {
    TCharType type;
    const unsigned char c = reader_.ReadCharBackTyped(type);
    --p;
    if (!sentences_.IsSentenceDelimiter(c) || IsTagType(type)) continue;
    if (PassesAbbreviation(p, c)) {
      // PassesAbbreviation moved the reader, so it is put back for the next backward read to give
      // the byte before the delimiter.
      reader_.SetPosition(p);
      continue;
    }
    // The sentence begins at the first visible character after the delimiter.
    std::int32_t first = p + 1;
    reader_.SetPosition(first);
    while (first < start_ && reader_.ReadChar() <= ' ') ++first;
    return first;
  }
  // With no delimiter in reach, the sentence starts at the scan limit.
  return limit;
}

std::int32_t CharacterLineBuilder::RightEnd(std::int32_t rightLimit) const {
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
  reader_.SetPosition(end_);
  std::int32_t p = end_;
  std::int32_t passed = 0;
  TCharType previous = ctNone;
  while (p < rightLimit) {
    TCharType type;
    reader_.ReadCharTyped(type);
    ++p;
    // Counted as in LeftStart, but here the byte that completes the count stays in the context.
    const bool counts = words ? previous == ctWord && type != ctWord : type == ctNewLine;
    if (counts && ++passed >= size) break;
    previous = type;
  }
  return p;
}

std::int32_t CharacterLineBuilder::SentenceEnd(std::int32_t rightLimit) const {
  std::int32_t p = end_;
  std::int32_t lastDelimiterEnd = -1;
  reader_.SetPosition(p);
  while (p < rightLimit) {
    TCharType type;
    const unsigned char c = reader_.ReadCharTyped(type);
    ++p;
    if (!sentences_.IsSentenceDelimiter(c) || IsTagType(type)) continue;
    lastDelimiterEnd = p;
    // The delimiter sits at p - 1, since p has already moved past it.
    if (!PassesAbbreviation(p - 1, c)) break;
    // Not the end of the sentence: step over the character after it.
    reader_.SetPosition(p);
    if (p < rightLimit) {
      reader_.ReadCharTyped(type);
      ++p;
    }
  }
  // If only abbreviation delimiters were met, the line ends just after the last of them; with no
  // delimiter at all it ends at the limit.
  return lastDelimiterEnd >= 0 ? lastDelimiterEnd : p;
}

bool CharacterLineBuilder::PassesAbbreviation(std::int32_t position, unsigned char c) const {
  reader_.SetPosition(position);
  // For "etc" before a '.' the word checked is "etc.". The read leaves the reader moved, so the
  // callers reposition it afterwards.
  std::string word = reader_.ReadWordBack();
  word.push_back(static_cast<char>(c));
  return sentences_.IsAbbreviation(word, language_);
}

void CharacterLineBuilder::Emit(std::int32_t from, std::int32_t to) {
  if (to <= from) return;
  reader_.SetPosition(from);
  for (std::int32_t p = from; p < to; ++p) {
    TCharType type;
    const unsigned char c = reader_.ReadCharTyped(type);
    // A zero byte would end the line for every consumer of it; leave it out.
    if (c == 0 || !MaskShows(settings_.Mask, type)) continue;
    Append(c, p);
  }
}

void CharacterLineBuilder::Append(unsigned char c, std::int32_t position) {
  const std::uint8_t slot = SlotOf(position);
  // A segment change happens before the byte is added, so a new segment starts at the byte's own
  // offset in out_.
  if (slot != lastSlot_) {
    CloseSegment();
    OpenSegment(slot);
    lastSlot_ = slot;
  }
  // Every line break becomes one carriage return: a line feed at the start
  // or after a carriage return goes, and so does a second carriage return.
  if (c == '\n') {
    // A run such as "\r\n\n" collapses to one '\r', since each later break follows a '\r'.
    if (out_.empty() || out_.back() == '\r') return;
    c = '\r';
  } else if (c == '\r' && !out_.empty() && out_.back() == '\r') {
    return;
  }
  out_.push_back(static_cast<char>(c));
}

std::uint8_t CharacterLineBuilder::SlotOf(std::int32_t position) const {
  if (position >= start_ && position < end_) return pcSearchTerm;
  if (!collocates_) return kNoCollocates;
  // Only the slots from pc4L to pc4R are searched. The first slot with a word whose span covers
  // the position wins.
  const int first = std::max<int>(settings_.CollocFirst, pc4L);
  const int last = std::min<int>(settings_.CollocLast, pc4R);
  for (int slot = first; slot <= last; ++slot)
    if (hit_.Words[slot] != kNoWord && position >= hit_.WordStart[slot] && position < hit_.WordEnd[slot])
      return static_cast<std::uint8_t>(slot);
  return kNoCollocates;
}

void CharacterLineBuilder::OpenSegment(std::uint8_t slot) {
  TSVFormatInfo segment;
  segment.Start = static_cast<std::int32_t>(out_.size());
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
    // Other slots, and ranks from kFirstUnshownRank up, open nothing; openSegment_ stays -1 from
    // CloseSegment.
    return;
  }
  format_.push_back(segment);
  openSegment_ = static_cast<int>(format_.size()) - 1;
}

void CharacterLineBuilder::CloseSegment() {
  if (openSegment_ < 0) return;
  TSVFormatInfo& segment = format_[static_cast<std::size_t>(openSegment_)];
  segment.Length = static_cast<std::int32_t>(out_.size()) - segment.Start;
  // The hit's end in out_ is known only when its segment closes.
  if (segment.Hit) hitOutEnd_ = static_cast<std::int32_t>(out_.size());
  openSegment_ = -1;
}

TConcordLine CharacterLineBuilder::Finish() {
  CloseSegment();
  // A hit whose bytes are all masked stands for the whole output.
  if (!hitShown_) {
    hitOutStart_ = 0;
    hitOutEnd_ = static_cast<std::int32_t>(out_.size());
  }
  const bool ellipses = !noContext_ && settings_.ContextType <= ctxWords;
  const std::string_view prefix = ellipses ? "... " : "";
  const std::string_view suffix = ellipses ? " ..." : "";
  // The starts become 1-based and move past the prefix: with "... " an out_ offset 0 becomes 5.
  const auto shift = static_cast<std::int32_t>(1 + prefix.size());

  TConcordLine line;
  const std::int32_t hitLength = hitOutEnd_ - hitOutStart_;
  // A hit that does not show (all its characters are masked) counts as the
  // whole output, but there is no hit to shorten.
  if (!hitShown_ || hitLength <= kMaxShownHit) {
    line.Text.reserve(prefix.size() + out_.size() + suffix.size());
    line.Text.append(prefix).append(out_).append(suffix);
    for (TSVFormatInfo& segment : format_) segment.Start += shift;
  } else {
    const std::string_view out(out_);
    line.Text.append(prefix)
        .append(out.substr(0, static_cast<std::size_t>(hitOutStart_ + kHitHeadKept)))
        .append(kHitCut)
        .append(out.substr(static_cast<std::size_t>(hitOutEnd_ - kHitTailKept)))
        .append(suffix);
    // The hit segment keeps kMaxShownHit bytes. Segments after the hit move back by the bytes cut,
    // and segments before it only shift.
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
  // This is one byte for one, so the segment offsets stay valid.
  std::replace(line.Text.begin(), line.Text.end(), '\r', ' ');
  line.Format = std::move(format_);
  return line;
}

}  // namespace

TConcordLine BuildLineByCharacters(TBufStream& reader, const TConcordItem& hit, const TLineSettings& settings,
                                   const TLineFonts& fonts, const SentenceSettings& sentences,
                                   const LanguageState& language) {
  return CharacterLineBuilder(reader, hit, settings, fonts, sentences, language).Build();
}

}  // namespace korvane::test
