// The regular-expression side of the scan: the compilation of a term, and
// the windowed scan that feeds the corpus text to the engine.
//
// The engine matches over a contiguous byte string, the corpus is read
// through a buffered reader, so the scan copies the text into a window of
// kChunkSize characters. While copying it makes the text look as a reader of
// running text sees it: every run of carriage returns and line feeds becomes
// one space, and the skipping characters of the search are left out. For
// every window character it records how many text characters were dropped
// before it (its shift), so that a match found in the window maps back to
// real text positions. When the window holds no match and the text goes on,
// it slides by half a window and the search continues.
#include "search/regex_scan.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/errors.h"
#include "corpus/block_reader.h"
#include "corpus/buf_stream.h"
#include "search/regex/reg_exp.h"
#include "search/regex_prefilter.h"
#include "search/scan_control.h"
#include "search/pattern_rules.h"
#include "search/scan_cursor.h"

namespace korvane {

namespace {

constexpr std::int32_t kChunkSize = 8192;
constexpr std::int32_t kSlide = kChunkSize / 2;
// The window holds this many characters, so that one filling serves the
// searches of many hits; a search sees kChunkSize characters of it at a time.
constexpr std::int32_t kCapacity = 8 * kChunkSize;

// Needles guide the search inside a view when they are at least this many
// times rarer than the bytes a match can begin with.
constexpr double kGuideRatio = 4;

// The leap reads text in runs of about this many bytes (more only for a
// needle that long), so that finding the text position of a window offset
// after a leap (Locate) walks no further.
constexpr std::size_t kLocateRun = 8192;

// Reading text (to fill the window or to leap over it) makes one cancel
// check for this many bytes.
constexpr std::int32_t kBytesPerCancelCheck = 128;

// Kinds of window characters.
constexpr std::uint8_t kSingle = 0;
constexpr std::uint8_t kLead = 1;
constexpr std::uint8_t kTrail = 2;

inline bool IsLineBreak(unsigned char c) { return c == '\r' || c == '\n'; }

#if defined(__SSE2__)
inline __m128i Load16(const unsigned char* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); }
// All ones in each lane of v that holds a line break.
inline __m128i LineBreakLanes(__m128i v) {
  return _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\r')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\n')));
}
#endif

// How many window characters bytes[0, n) of plain text become: every byte
// but a line break right after another. afterBreak says whether the byte
// before bytes[0] was a line break, and is left saying it of bytes[n - 1].
std::int32_t KeptCount(const unsigned char* bytes, std::int32_t n, bool& afterBreak) {
  if (n <= 0) return 0;
  std::int32_t dropped = afterBreak && IsLineBreak(bytes[0]) ? 1 : 0;
  std::int32_t i = 1;
#if defined(__SSE2__)
  // Sixteen bytes at a time, each against the byte before it, counted a
  // byte wide in each lane over at most 255 blocks (which cannot overflow)
  // and summed at the end: the leaps count every byte they pass.
  while (i + 16 <= n) {
    __m128i counts = _mm_setzero_si128();
    for (int block = 0; block < 255 && i + 16 <= n; ++block, i += 16)
      counts = _mm_sub_epi8(
          counts, _mm_and_si128(LineBreakLanes(Load16(bytes + i)), LineBreakLanes(Load16(bytes + i - 1))));
    const __m128i sums = _mm_sad_epu8(counts, _mm_setzero_si128());
    dropped += _mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4);
  }
#endif
  for (; i < n; ++i) dropped += IsLineBreak(bytes[i]) & IsLineBreak(bytes[i - 1]);
  afterBreak = IsLineBreak(bytes[n - 1]);
  return n - dropped;
}

// Copies bytes[from, n) of plain text to out as window characters, a line
// break as a space, up to and including the first line break that another
// follows (which is dropped); returns where it stopped (n when no such pair
// came). A lone line break thus costs no more than any other byte: the text is
// copied in whole stretches between the breaks of blank lines, sixteen bytes
// at a time. Bytes of the last block past the stop may be written too (out
// has room for n - from characters).
std::int32_t CopyUpToBreakPair(const unsigned char* bytes, std::int32_t from, std::int32_t n, char* out) {
  std::int32_t i = from;
#if defined(__SSE2__)
  // A byte's partner is the byte after it, so a block needs one byte beyond
  // it.
  const __m128i space = _mm_set1_epi8(' ');
  for (; i + 16 < n; i += 16) {
    const __m128i v = Load16(bytes + i);
    const __m128i breaks = LineBreakLanes(v);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + (i - from)),
                     _mm_or_si128(_mm_andnot_si128(breaks, v), _mm_and_si128(breaks, space)));
    const __m128i pairs = _mm_and_si128(breaks, LineBreakLanes(Load16(bytes + i + 1)));
    if (const int mask = _mm_movemask_epi8(pairs)) return i + __builtin_ctz(static_cast<unsigned>(mask)) + 1;
  }
#endif
  for (; i < n; ++i) {
    const unsigned char c = bytes[i];
    const bool lineBreak = IsLineBreak(c);
    out[i - from] = lineBreak ? ' ' : static_cast<char>(c);
    if (lineBreak && i + 1 < n && IsLineBreak(bytes[i + 1])) return i + 1;
  }
  return n;
}

// What the filling of the window does with a byte, beyond storing it.
constexpr std::uint8_t kIsLineBreak = 2;  // part of a line-break run
constexpr std::uint8_t kIsSkipped = 4;    // a skipping character, dropped
constexpr std::uint8_t kIsLead = 8;       // leads a double-byte character

// The part of the window one search runs over: Length characters from
// window offset From, as a window filled anew at From would hold them.
struct TView {
  std::int32_t From = 0;
  std::int32_t Length = 0;
  bool Full = false;  // holds kChunkSize characters (less a lead byte given back)
};

}  // namespace

// The scan's window on the text: chunk_ holds Filled characters; offset i
// stands for text position Start + i + its shift, the number of text
// characters dropped before it. Shifts change only where characters were
// dropped (line-break runs, skipped characters), so they are kept as steps,
// one where the shift changes, instead of one number per character: filling
// the window then costs little more than copying the text. The kinds of the
// characters (single, lead or trail byte) are kept only where double-byte
// pairs can occur; elsewhere every character is single. The window is filled once from the text and
// searched in views of kChunkSize characters; since a view starting at any
// character holds what a window filled anew there would hold, consecutive
// searches share one filling. It remembers the reader, range and position of
// the last hit, so the next search can tell whether it still applies.
class TRegexWindow {
 public:
  TRegexWindow(const TPatternRules& rules, const TRegExp& regExp)
      : chunk_(new char[kCapacity + 1]),
        chunkKind_(new std::uint8_t[kCapacity]),
        prefilter_(rules.RegexPrefilter ? regExp.Needles() : std::vector<TRegexLiteral>{}) {
    const LowerCaseTable& fold = rules.FoldTable();
    for (int c = 1; c < 256; ++c) {
      const auto b = static_cast<unsigned char>(c);
      std::uint8_t kind = 0;
      if (IsLineBreak(b)) kind |= kIsLineBreak;
      else if (InSet(rules.SkipSet, fold[b])) kind |= kIsSkipped;
      if (rules.DoubleByte && rules.LeadByte[b]) kind |= kIsLead;
      class_[c] = kind;
    }
    // The leaps count window characters straight from the text, which only
    // plain text allows: no skipping characters, no double-byte pairs.
    bool plain = true;
    for (std::uint8_t kind : class_)
      if (kind & (kIsSkipped | kIsLead)) plain = false;
    plain_ = plain;
    for (std::uint8_t kind : class_)
      if (kind & kIsLead) pairs_ = true;
    leaps_ = plain && prefilter_.Active();
    // Inside a view the engine skips to the bytes a match can begin with by
    // itself; the needles guide it only where they are much rarer.
    const double firstShare = UsualShare({TRegexLiteral{regExp.Fastmap()}});
    guides_ = leaps_ && UsualShare(regExp.Needles()) * kGuideRatio < firstShare;
    const TByteSet& inMatch = regExp.MatchBytes();
    for (int c = 0; c < 256; ++c) matchBytes_[c] = inMatch[c];
  }

  // Whether searches leap over text that holds no needle of the expression.
  bool Leaps() const { return leaps_; }
  // The expression's needles when they guide the search inside a view (see
  // SearchView), else null.
  const TRegexPrefilter* Needles() const { return guides_ ? &prefilter_ : nullptr; }
  // Every byte a match can consume, as a table (see TRegExp::MatchBytes).
  const std::array<bool, 256>& MatchBytes() const { return matchBytes_; }
  // The bound NextCandidateView found: a window offset that no needle
  // starting at or after the offset it searched from ends before, or -1.
  // The search of the view it returned starts from there instead of looking
  // for the same needle again.
  std::int32_t NeedleEnd() const { return needleEnd_; }

  // The window offset of the first view, from from on in steps of a slide,
  // that can hold a match: one that holds a needle of the expression. The
  // views before it hold none, so a search of them would find nothing. When
  // that view lies beyond what the window holds, the window is emptied and
  // refilled from there and the result is 0. Returns -1 when no needle
  // follows before the range ends, or when the search was cancelled. Polls
  // control for cancel every run of text it reads (so lets pending messages
  // run). Only while Leaps().
  std::int32_t NextCandidateView(TScanControl& control, std::int32_t from);

  // Takes the text's bytes from source in blocks of blockSize (see
  // TBlockReader), or through reader where that cannot be.
  void ReadFrom(TBufStream& reader, TSynchroStream* source, std::int32_t blockSize) {
    text_.Attach(reader, source, blockSize);
  }

  // Empties the window for a filling from text position start of the
  // reader's range.
  void Reset(TBufStream& reader, std::int32_t start) {
    reader_ = &reader;
    rangeStart_ = reader.RangeStart();
    rangeEnd_ = reader.RangeEnd();
    Start = start;
    Filled = 0;
    fillAt_ = start;
    ended_ = false;
    dropped_ = 0;
    steps_.clear();
    inLineBreak_ = false;
    needleEnd_ = -1;
  }

  // The window offset at which a search from text position from goes on,
  // or -1 when the window does not apply: another reader or range, a
  // reader moved since the last hit, or a start whose context character a
  // new window would read differently.
  std::int32_t ResumeOffset(const TBufStream& reader, std::int32_t from) const {
    if (!resumable_ || &reader != reader_ || reader.RangeStart() != rangeStart_ ||
        reader.RangeEnd() != rangeEnd_ || from != resumeAt_ || from <= rangeStart_)
      return -1;
    // The character that stands for from - 1, the new window's context
    // character.
    const std::int32_t lo = OffsetFrom(from - 1);
    if (lo == Filled || PositionOf(lo) != from - 1) return -1;  // dropped: read anew
    // A trail byte that could lead would pair with the next byte when read
    // first.
    if ((class_[static_cast<unsigned char>(chunk_[lo])] & kIsLead) && IsTrail(lo)) return -1;
    return lo;
  }

  void Remember(std::int32_t hitEnd) {
    resumable_ = true;
    resumeAt_ = hitEnd;
  }
  void Forget() { resumable_ = false; }

  // Makes sure the view from offset from is filled (moving the window's
  // front when room runs out; from becomes the view's new offset). A new
  // window is filled just far enough for its first view, since its search
  // may be the only one; later views fill the window to the brim, so that
  // many searches share one filling. Returns false when the search was
  // cancelled.
  bool EnsureView(TScanControl& control, std::int32_t& from, bool firstView) {
    if (!ended_ && Filled - from < kChunkSize) {
      if (from + 2 * kChunkSize > kCapacity) {
        Drop(from);
        from = 0;
      }
      if (!Fill(control, firstView ? from + kChunkSize : kCapacity)) return false;
    }
    return !control.Cancelled();
  }

  // The view from offset from, as a window filled anew there would end: at
  // kChunkSize characters, or one less when its last would be a lead byte,
  // which a new window gives back to keep the pair together.
  TView ViewAt(std::int32_t from) const {
    TView view{from, std::min(kChunkSize, Filled - from), false};
    if (view.Length == kChunkSize) {
      view.Full = true;
      const std::int32_t last = from + kChunkSize - 1;
      const std::uint8_t kind = class_[static_cast<unsigned char>(chunk_[last])];
      if ((kind & (kIsLead | kIsLineBreak | kIsSkipped)) == kIsLead && !IsTrail(last))
        --view.Length;
    }
    return view;
  }

  // The first window offset whose text position is position or later;
  // Filled when there is none.
  std::int32_t OffsetFrom(std::int32_t position) const {
    // Within a step positions grow by one with the offset: find the last
    // step that starts at or before position.
    const std::size_t after = StepsUpTo(
        [this, position](const TShiftStep& step) { return Start + step.Offset + step.Dropped <= position; });
    if (after == 0) return 0;
    const TShiftStep& step = steps_[after - 1];
    const std::int32_t stepEnd = after == steps_.size() ? Filled : steps_[after].Offset;
    // Beyond the step's characters, position was dropped: the next step's
    // first character comes after it.
    return std::min(position - Start - step.Dropped, stepEnd);
  }

  // The text position of window offset i (i < Filled).
  std::int32_t PositionOf(std::int32_t i) const {
    // The last step at or before i.
    const std::size_t after = StepsUpTo([i](const TShiftStep& step) { return step.Offset <= i; });
    return Start + i + (after == 0 ? 0 : steps_[after - 1].Dropped);
  }
  std::string_view Text(const TView& view) const {
    return {chunk_.get() + view.From, static_cast<std::size_t>(view.Length)};
  }
  bool IsTrail(std::int32_t i) const { return pairs_ && chunkKind_[i] == kTrail; }

  std::int32_t Start = 0;  // text position of window offset 0, shifts aside
  std::int32_t Filled = 0;

 private:
  // A place in the text: a position that stands for window offset Offset
  // (a character of the window, or the filling's position when AfterBreak
  // says whether a line break came just before it).
  struct TCursor {
    std::int32_t Position = 0;
    std::int32_t Offset = 0;
    bool AfterBreak = false;
  };
  // The window offset that no needle at or after cursor ends before (see
  // TRegexPrefilter::FindEnd), or -1 when none follows or cancelled.
  // Remembers where its runs of text began, for Locate.
  std::int32_t FindNeedleEnd(TScanControl& control, const TCursor& cursor);
  // The text position of window offset offset, at or after cursor.
  std::int32_t Locate(const TCursor& cursor, std::int32_t offset);

  // Appends characters from the text until the window holds target
  // characters (a pair may go one over) or the range ends. Returns false
  // when cancelled.
  bool Fill(TScanControl& control, std::int32_t target);
  // Drops the first n characters.
  void Drop(std::int32_t n);

  std::unique_ptr<char[]> chunk_;
  std::unique_ptr<std::uint8_t[]> chunkKind_;  // only while pairs_
  // From window offset Offset on, Dropped text characters lie before each
  // character (up to the next step).
  struct TShiftStep {
    std::int32_t Offset;
    std::int32_t Dropped;
  };
  std::vector<TShiftStep> steps_;
  // Where the last look-up in steps_ ended: the scan asks about offsets
  // close after the last ones, so a look-up walks on from there first.
  mutable std::size_t stepHint_ = 0;

  // How many steps from the first accepts takes (it takes the steps up to
  // some point and none after).
  template <typename Accepts>
  std::size_t StepsUpTo(const Accepts& accepts) const {
    // The first step of steps_[lo, hi) that accepts does not take, by
    // halving.
    const auto split = [&](std::size_t lo, std::size_t hi) {
      const auto first = steps_.begin();
      const auto at = std::partition_point(first + static_cast<std::ptrdiff_t>(lo),
                                           first + static_cast<std::ptrdiff_t>(hi), accepts);
      return static_cast<std::size_t>(at - first);
    };
    constexpr std::size_t kWalk = 4;
    const std::size_t size = steps_.size();
    std::size_t k = std::min(stepHint_, size);
    if (k > 0 && !accepts(steps_[k - 1])) {
      k = split(0, k - 1);
    } else {
      std::size_t walked = 0;
      for (; k < size && walked < kWalk && accepts(steps_[k]); ++walked) ++k;
      if (walked == kWalk && k < size) k = split(k, size);
    }
    stepHint_ = k;
    return k;
  }
  std::array<std::uint8_t, 256> class_{};  // kIs... bits per byte
  TBufStream* reader_ = nullptr;
  TBlockReader text_;  // the bytes of the reader's text
  std::int32_t rangeStart_ = 0;
  std::int32_t rangeEnd_ = 0;
  std::int32_t fillAt_ = 0;      // text position the filling goes on from
  bool ended_ = false;           // the filling met the end of the range or the data
  std::int32_t dropped_ = 0;     // characters dropped since the filling began
  bool inLineBreak_ = false;     // the last character kept was a line-break run
  bool resumable_ = false;       // the last search found a hit ending at resumeAt_
  std::int32_t resumeAt_ = 0;
  TRegexPrefilter prefilter_;
  bool plain_ = false;  // only line breaks need care when filling
  bool pairs_ = false;  // the language has lead bytes: kinds are kept
  bool leaps_ = false;
  bool guides_ = false;
  std::array<bool, 256> matchBytes_{};
  std::int32_t needleEnd_ = -1;
  std::array<TCursor, 4> runStarts_{};  // the latest runs FindNeedleEnd read, in a ring
  std::size_t runCount_ = 0;
};

bool TRegexWindow::Fill(TScanControl& control, std::int32_t target) {
  const std::uint8_t* classOf = class_.data();
  char* chunk = chunk_.get();
  std::uint8_t* kinds = chunkKind_.get();
  const bool pairs = pairs_;
  std::int32_t filled = Filled;
  std::int32_t dropped = dropped_;
  bool inLineBreak = inLineBreak_;
  std::int32_t at = fillAt_;
  const std::int32_t rangeEnd = rangeEnd_;
  bool cancelled = false;
  bool ended = true;
  // The next character stored has dropped characters before it.
  const auto noteShift = [&] {
    if (!steps_.empty() && steps_.back().Dropped == dropped) return;
    if (!steps_.empty() && steps_.back().Offset == filled) steps_.back().Dropped = dropped;
    else steps_.push_back({filled, dropped});
  };
  const auto store = [&](unsigned char c, std::uint8_t kind) {
    noteShift();
    chunk[filled] = static_cast<char>(c);
    if (pairs) kinds[filled] = kind;
    ++filled;
  };
  // The bytes come in runs of a block, so that the loop over them keeps its
  // state in registers; a lead byte, which may need the first byte of the
  // next run, is finished with the pair's two bytes in one run.
  while (at < rangeEnd) {
    if (filled >= target) {
      ended = false;
      break;
    }
    const std::string_view run = text_.BytesAt(at, rangeEnd);
    if (run.empty()) break;  // the data ended before the range
    const auto* bytes = reinterpret_cast<const unsigned char*>(run.data());
    // Each byte stores at most one character (a pair two for two bytes).
    const auto n = std::min<std::int32_t>(static_cast<std::int32_t>(run.size()), target - filled);
    std::int32_t i = 0;
    bool lead = false;
    while (i < n) {
      if (plain_) {
        // Plain text drops only the line breaks after another one.
        if (inLineBreak && IsLineBreak(bytes[i])) {
          ++dropped;
          ++i;
          continue;
        }
        noteShift();
        const std::int32_t j = CopyUpToBreakPair(bytes, i, n, chunk + filled);
        filled += j - i;
        inLineBreak = IsLineBreak(bytes[j - 1]);
        i = j;
        continue;
      }
      // A stretch of plain characters is copied as it stands.
      std::int32_t j = i;
      while (j < n && classOf[bytes[j]] == 0) ++j;
      if (j > i) {
        const std::int32_t count = j - i;
        noteShift();
        std::memcpy(chunk + filled, bytes + i, static_cast<std::size_t>(count));
        if (pairs) std::memset(kinds + filled, kSingle, static_cast<std::size_t>(count));
        filled += count;
        inLineBreak = false;
        i = j;
        if (i == n) break;
      }
      const unsigned char c = bytes[i];
      const std::uint8_t kind = classOf[c];
      if (kind & kIsLineBreak) {
        if (inLineBreak) {
          ++dropped;
        } else {
          store(' ', kSingle);
          inLineBreak = true;
        }
        ++i;
        continue;
      }
      if (kind & kIsSkipped) {
        ++dropped;
        ++i;
        continue;
      }
      inLineBreak = false;
      if (kind & kIsLead) {
        lead = true;
        break;
      }
      store(c, kSingle);
      ++i;
    }
    at += i;
    // Cancel checks in proportion to the text read, about as often as one
    // at every word end would give.
    for (std::int32_t k = 0; k < i && !cancelled; k += kBytesPerCancelCheck) cancelled = control.PollCancel();
    if (cancelled) break;
    if (!lead) continue;
    if (filled + 1 == kCapacity) {
      ended = false;  // keep the pair together in the next filling
      break;
    }
    const std::string_view pair = text_.BytesAt(at, rangeEnd, 2);
    if (pair.empty()) break;  // the data ended under the filling
    const auto c = static_cast<unsigned char>(pair[0]);
    const unsigned char trail = pair.size() > 1 ? static_cast<unsigned char>(pair[1]) : 0;
    if (trail != 0) {
      at += 2;
      store(c, kLead);
      store(trail, kTrail);
      continue;
    }
    // A lead byte without a trail byte stands alone (a zero byte after it is
    // read again as a character of its own).
    ++at;
    store(c, kSingle);
  }
  Filled = filled;
  dropped_ = dropped;
  inLineBreak_ = inLineBreak;
  fillAt_ = at;
  ended_ = ended && !cancelled;
  chunk_[Filled] = '\0';
  return !cancelled && !control.Cancelled();
}

std::int32_t TRegexWindow::NextCandidateView(TScanControl& control, std::int32_t from) {
  const std::int32_t longest = prefilter_.MaxLength();
  std::int32_t end = -1;
  needleEnd_ = -1;
  if (from < Filled) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(chunk_.get()) + from;
    const auto n = static_cast<std::size_t>(Filled - from);
    const std::ptrdiff_t found = prefilter_.FindEnd(bytes, n, n);
    if (found >= 0) needleEnd_ = end = from + static_cast<std::int32_t>(found);
  }
  TCursor cursor;
  if (end < 0) {
    if (ended_) return -1;  // the window holds the rest of the range
    // Needles that begin in the window but run past what it holds are looked
    // for again in the text.
    const std::int32_t i = std::max(from, Filled - (longest - 1));
    cursor = i < Filled ? TCursor{PositionOf(i), i, false} : TCursor{fillAt_, Filled, inLineBreak_};
    end = FindNeedleEnd(control, cursor);
    if (end < 0) return -1;
  }
  // The first view whose end reaches the needle's end.
  std::int32_t view = from;
  if (end > from + kChunkSize) view += (end - from - kChunkSize + kSlide - 2) / (kSlide - 1) * (kSlide - 1);
  if (view < Filled) return view;
  const std::int32_t position = Locate(cursor, view);
  Reset(*reader_, position);
  return 0;
}

std::int32_t TRegexWindow::FindNeedleEnd(TScanControl& control, const TCursor& cursor) {
  const auto longest = static_cast<std::size_t>(prefilter_.MaxLength());
  TCursor at = cursor;
  runCount_ = 0;
  for (;;) {
    // Runs of about kLocateRun bytes: Locate walks from the start of a run.
    const std::string_view run = text_.BytesAt(at.Position, rangeEnd_, static_cast<std::int32_t>(longest))
                                     .substr(0, std::max(kLocateRun, 2 * longest));
    const bool last = run.size() < longest;
    if (run.empty()) return -1;
    runStarts_[runCount_++ % runStarts_.size()] = at;
    const auto* bytes = reinterpret_cast<const unsigned char*>(run.data());
    const std::size_t startsEnd = last ? run.size() : run.size() - longest + 1;
    const std::ptrdiff_t found = prefilter_.FindEnd(bytes, startsEnd, run.size());
    if (found >= 0) return at.Offset + KeptCount(bytes, static_cast<std::int32_t>(found), at.AfterBreak);
    const auto n = static_cast<std::int32_t>(startsEnd);
    at.Offset += KeptCount(bytes, n, at.AfterBreak);
    at.Position += n;
    // As many cancel checks as filling the window with this text would make.
    for (std::int32_t k = 0; k < n; k += kBytesPerCancelCheck)
      if (control.PollCancel()) return -1;
    control.ReportProgress(at.Position, false);
    if (last) return -1;
  }
}

std::int32_t TRegexWindow::Locate(const TCursor& cursor, std::int32_t offset) {
  TCursor at = cursor;
  for (std::size_t k = runCount_ > runStarts_.size() ? runCount_ - runStarts_.size() : 0; k < runCount_; ++k) {
    const TCursor& start = runStarts_[k % runStarts_.size()];
    if (start.Offset <= offset && start.Offset >= at.Offset) at = start;
  }
  for (;;) {
    const std::string_view run = text_.BytesAt(at.Position, rangeEnd_);
    const auto* bytes = reinterpret_cast<const unsigned char*>(run.data());
    const auto n = static_cast<std::int32_t>(run.size());
    bool afterBreak = at.AfterBreak;
    const std::int32_t kept = KeptCount(bytes, n, afterBreak);
    if (n == 0) return at.Position;  // cannot happen: the offset lies before a needle's end
    if (at.Offset + kept <= offset) {
      at.Offset += kept;
      at.Position += n;
      at.AfterBreak = afterBreak;
      continue;
    }
    for (std::int32_t i = 0;; ++i) {
      const bool lineBreak = IsLineBreak(bytes[i]);
      if (!(at.AfterBreak && lineBreak)) {
        if (at.Offset == offset) return at.Position + i;
        ++at.Offset;
      }
      at.AfterBreak = lineBreak;
    }
  }
}

void TRegexWindow::Drop(std::int32_t n) {
  const std::int32_t count = Filled - n;
  std::memmove(chunk_.get(), chunk_.get() + n, static_cast<std::size_t>(count));
  if (pairs_) std::memmove(chunkKind_.get(), chunkKind_.get() + n, static_cast<std::size_t>(count));
  // The step in force at offset n starts the window now; later ones move down.
  std::size_t first = 0;
  while (first + 1 < steps_.size() && steps_[first + 1].Offset <= n) ++first;
  steps_.erase(steps_.begin(), steps_.begin() + static_cast<std::ptrdiff_t>(first));
  for (TShiftStep& step : steps_) step.Offset = std::max(step.Offset - n, 0);
  Filled = count;
  Start += n;
  needleEnd_ = needleEnd_ >= n ? needleEnd_ - n : -1;
}

namespace {

// Searches the view from offset; a match that begins on a trail byte is
// not a match there and the search goes on from the byte after it.
//
// Where the window leaps, the needles guide the search inside the view too:
// a match consumes only the expression's match bytes, so it lies within a run
// of them, and it holds a needle. So the leftmost match lies in the run of
// the first needle or later, and the engine runs over the runs that hold
// needles only, instead of over every byte of the view.
TRegExpMatch SearchView(TRegExp& regExp, const TRegexWindow& window, const TView& view, std::int32_t offset) {
  const std::string_view text = window.Text(view);
  if (const TRegexPrefilter* needles = window.Needles()) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const auto size = static_cast<std::int32_t>(text.size());
    const std::array<bool, 256>& inMatch = window.MatchBytes();
    // The needle that chose this view bounds the first one looked for here
    // (it was looked for from this start or earlier) when it lies past the
    // start and inside the view.
    const std::int32_t known = window.NeedleEnd() - view.From;
    for (std::int32_t from = offset; from < size;) {
      const auto rest = static_cast<std::size_t>(size - from);
      const std::ptrdiff_t end = from == offset && known > offset && known <= size
                                     ? known - from
                                     : needles->FindEnd(bytes + from, rest, rest);
      if (end < 0) return {};
      // A byte of the first needle, and the run of match bytes around it.
      std::int32_t runStart = from + static_cast<std::int32_t>(end) - 1;
      std::int32_t runEnd = runStart;
      while (runStart > from && inMatch[bytes[runStart - 1]]) --runStart;
      while (runEnd < size && inMatch[bytes[runEnd]]) ++runEnd;
      // The engine reads the byte after the run (for $ or \b), then gives up.
      const TRegExpMatch m = regExp.Search(text, runStart, runEnd + 1);
      if (m.Found) return m;
      from = runEnd + 1;
    }
    return {};
  }
  for (;;) {
    TRegExpMatch m = regExp.Search(text, offset);
    if (!m.Found || !window.IsTrail(view.From + m.Start)) return m;
    offset = m.Start + 1;
  }
}

// A hit never ends with line breaks: where the match took a line-break run
// (seen as one space) as its last character, or ends inside such a run, the
// end moves back before the run.
std::int32_t EndBeforeLineBreak(TBufStream& reader, std::int32_t start, std::int32_t end) {
  while (end - 1 > start) {
    reader.SetPosition(end - 1);
    if (!IsLineBreak(reader.ReadChar())) break;
    --end;
  }
  return end;
}

bool ScanWindows(TScanCursor& cursor, const TPatternRules& rules, TScanControl& control, TRegExp& regExp,
                 TRegexWindow& window) {
  TBufStream& reader = *cursor.Reader;
  const std::int32_t rangeStart = reader.RangeStart();
  const std::int32_t rangeEnd = reader.RangeEnd();
  const std::int32_t position = reader.Position();
  std::int32_t hitFrom = position;
  if (hitFrom < rangeStart) hitFrom = rangeStart;
  if (hitFrom >= rangeEnd) return false;
  cursor.HitStart = hitFrom;

  // The search runs over views of kChunkSize characters; each is what a
  // window filled anew at its first character would hold, so where the
  // window of the last hit still applies it is searched on, and the hits are
  // the same. One character before the start, when there is one, is read as
  // context for anchors and word boundaries; it is not searched as a match
  // start.
  window.ReadFrom(reader, cursor.Source, rules.SkipChunkSize);
  std::int32_t from = rules.KeepRegexWindow ? window.ResumeOffset(reader, position) : -1;
  std::int32_t offset = 1;
  std::int32_t viewStart = hitFrom - 1;  // the text position a new window would start at (progress)
  window.Forget();
  const bool fresh = from < 0;
  if (fresh) {
    viewStart = hitFrom > rangeStart ? hitFrom - 1 : hitFrom;
    window.Reset(reader, viewStart);
    from = 0;
  }
  // Views that hold no needle of the expression are leapt over; a view
  // reached by a leap is searched as a slid view.
  bool leapt = false;
  if (window.Leaps()) {
    const std::int32_t to = window.NextCandidateView(control, from);
    if (to < 0) return false;
    leapt = fresh ? window.Start != viewStart || to != 0 : to != from;
    from = to;
  }
  if (!window.EnsureView(control, from, window.Filled == 0)) return false;
  if (fresh && !leapt) {
    if (window.Filled == 0) return false;
    // The context character may have been dropped or folded into a line
    // break run together with the first character; only a character of its
    // own is skipped.
    offset = window.PositionOf(0) < hitFrom ? 1 : 0;
  }
  if (leapt && from < window.Filled) viewStart = window.PositionOf(from);
  for (;;) {
    control.ReportProgress(viewStart, true);
    const TView view = window.ViewAt(from);
    const TRegExpMatch m = SearchView(regExp, window, view, offset);
    // A match that reaches the end of a full view may change once the text
    // after it is seen ($, \b, a longer repeat); when it starts in the half
    // that the slide keeps, it is looked for again in the next view.
    const bool deferred = m.Found && view.Full && m.End == view.Length && m.Start >= kSlide;
    if (m.Found && !deferred) {
      std::int32_t start = window.PositionOf(from + m.Start);
      std::int32_t end = m.End < view.Length ? window.PositionOf(from + m.End)
                                             : window.PositionOf(from + view.Length - 1) + 1;
      if (start > rangeEnd - 1) start = rangeEnd - 1;
      if (end > rangeEnd) end = rangeEnd;
      if (end <= start) return false;
      end = EndBeforeLineBreak(reader, start, end);
      cursor.HitStart = start;
      cursor.HitEnd = end;
      cursor.LastDelimiterConsumed = false;
      reader.SetPosition(end);
      control.ReportProgress(end, false);
      window.Remember(end);
      return true;
    }
    if (!view.Full) return false;
    // Slide: the next view begins half a window on, keeping one character
    // as context.
    from += kSlide - 1;
    viewStart += kSlide - 1;
    offset = 1;
    if (window.Leaps()) {
      const std::int32_t to = window.NextCandidateView(control, from);
      if (to < 0) return false;
      from = to;
    }
    if (!window.EnsureView(control, from, window.Filled == 0)) return false;
    if (window.Leaps() && from < window.Filled) viewStart = window.PositionOf(from);
  }
}

}  // namespace

TRegexScan::TRegexScan(const std::string& text, const TPatternRules& rules)
    : rules_(rules),
      regExp_(std::make_unique<TRegExp>(text, rules.RegExpTables ? *rules.RegExpTables : AsciiRegExpTables())) {}

TRegexScan::~TRegexScan() = default;

void TRegexScan::ReleaseWindow() { window_.reset(); }

bool TRegexScan::FindNext(TScanCursor& cursor, TScanControl& control) {
  control.SetSpeedDisplay(false);
  try {
    if (!window_) window_ = std::make_unique<TRegexWindow>(rules_, *regExp_);
    return ScanWindows(cursor, rules_, control, *regExp_, *window_);
  } catch (const ERegExp& e) {
    // The engine gave up (a pattern too costly to match): the search ends
    // with the engine's message like any other error.
    throw Exception(e.what());
  }
}

}  // namespace korvane
