// TBufStream: the buffered reader through which every corpus text is read.
//
// It reads one source stream through a window of 8,192 bytes (plus a zero
// byte after the data) that keeps up to 256 bytes behind the current
// position, so that stepping back a little costs no new read and a text of
// any size is scanned in constant memory. Every byte is classified by table
// lookup: for each of its four tag states the reader holds a 256-entry table
// that gives the byte's TCharType and the next state, so the forward scan
// costs one load per byte; only line feeds (whose type depends on the byte
// before) and part-of-speech tag start strings take a short detour. For
// reading backwards, ValidateBuffer classifies a range of up to 8,192 bytes
// at once into a type map that typed reads then follow.
//
// Reads never fail: at the end of the range or of the data, and at a zero
// byte inside a text, a read returns 0. A reader is used by one thread at a
// time; several readers, on several threads, may share one source.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "corpus/byte_set_mask.h"
#include "corpus/concord_config.h"
#include "corpus/plain_classifier.h"

namespace korvane {

class TSynchroStream;
class TBufStream;

// The class of one character of a text.
enum TCharType : std::uint8_t {
  ctNone,        // no class (no type map, or outside the mapped range)
  ctDelimiter,   // a word delimiter other than a line break or space
  ctWhiteSpace,  // a space, or the line feed of a carriage return + line feed pair
  ctNewLine,     // a carriage return, or a line feed on its own
  ctWord,        // part of a word
  ctTag,         // part of a tag
  ctWordTag,     // part of a part-of-speech tag
};

// Called by FindString and FindFirstOf before each buffer they search, with
// the reader and its current offset (-1 when the caller asked for no
// position). Setting stop ends the search with -1. The callback may let
// pending messages run, but must not move the reader.
using TFindCallback = std::function<void(TBufStream& reader, std::int32_t offset, bool& stop)>;

// One string for FindFirstOf, with its rule that an occurrence counts only
// when a space, carriage return or line feed follows it (or ends it).
struct TFindMarker {
  std::string_view Text;
  bool BlankAfter = false;
};

class TBufStream {
 public:
  static constexpr std::int32_t kBufferSize = 8192;
  static constexpr std::int32_t kLookBehind = 256;
  static constexpr std::int32_t kMaxWordLength = 255;

  // A reader over source (not owned; it must outlive the reader) with the
  // given word delimiters and no tag settings. The range is the whole
  // source, the position 0. unit picks how type maps classify the stretches
  // outside tags (the fastest this processor runs unless a test asks for a
  // slower one).
  TBufStream(TSynchroStream* source, const CharSet& delimiters,
             TPlainClassifier::TUnit unit = TPlainClassifier::BestUnit());
  ~TBufStream();
  TBufStream(const TBufStream&) = delete;
  TBufStream& operator=(const TBufStream&) = delete;

  // Takes the tag characters and the part-of-speech tag settings from the
  // configuration. Without this call the reader knows no tags at all. Drops
  // the type map; the tag state is kept. Settings the reader already has
  // cost nothing: it keeps its tables and the classes it knows.
  void ApplySettings(const ConcordConfig& config);
  // Replaces the word delimiters when they differ (and then drops the type map).
  void SetDelimiters(const CharSet& delimiters);
  const CharSet& Delimiters() const { return delimiters_; }

  // Restricts reading to [start, end): seeks to start, drops the type map and
  // leaves any tag. A negative start counts as 0, an end before start as start.
  void SetRange(std::int32_t start, std::int32_t end);
  std::int32_t RangeStart() const { return rangeStart_; }
  std::int32_t RangeEnd() const { return rangeEnd_; }

  // Offset of the next character; -1 after a seek to a negative offset.
  std::int32_t Position() const { return none_ ? -1 : bufferOffset_ + pos_; }
  // Seeks. A negative offset makes every read return 0 until the next seek;
  // an offset beyond the range end makes them return 0 until a seek back into
  // the range. Seeking inside the buffer costs nothing; elsewhere the buffer
  // is refilled to start 256 bytes before the offset.
  inline void SetPosition(std::int32_t offset);
  // The source's size (it may still grow while a download runs).
  std::int32_t Size() const;

  // Makes n bytes from the position readable and contiguous in the buffer
  // (n at most 8,192). False when the range or the data ends first; the
  // position never moves.
  bool EnsureAvailable(std::int32_t n);

  // The bytes readable from the position on that the buffer holds now,
  // after a fill when none are left; empty at the end of the range or the
  // data. For callers that copy text in bulk: they look at the bytes and
  // then Skip past those they took. Valid until the next call that moves
  // the position.
  std::string_view ReadableBytes();
  // Moves the position n bytes on, 0 <= n <= ReadableBytes().size().
  void Skip(std::int32_t n) { pos_ += n; }

  // The next character, advancing; 0 at the end of the range or the data.
  unsigned char ReadChar();
  // The character before the position, moving back onto it; 0 (without
  // moving) at the range start.
  unsigned char ReadCharBack();
  // ReadChar with the character's class. Without a type map the class comes
  // from the tag state and the tables; with one, from the map. At the end the
  // result is 0 with ctDelimiter, and a zero byte reads the same way.
  unsigned char ReadCharTyped(TCharType& type);
  // ReadCharBack with the class from the type map. Without a map: 0 and
  // ctNone; at the range start: 0 and ctDelimiter.
  unsigned char ReadCharBackTyped(TCharType& type);

  // Leaves any tag or part-of-speech tag.
  void ClearTagState();
  // Enters a tag for ctTag, a part-of-speech tag for ctWordTag (when the
  // settings have such tags), and leaves both for any other class.
  void SetTagState(TCharType type);

  // Sets the range [start, end), with end cut to start + 8,192, makes it
  // readable in the buffer and classifies it into the type map as forward
  // reading from outside any tag would. The position is at start. The
  // classes stay known between calls: where an earlier classification
  // reached start outside any tag, it is reused and carried on, so readers
  // that move forward from hit to hit classify each byte once. Throws
  // Exception "Internal error:\rValidateBuffer failed" (after dropping the map)
  // when the range cannot be read.
  void ValidateBuffer(std::int32_t start, std::int32_t end);
  bool HasTypeMap() const { return mapped_; }
  // The type map's range as two arrays side by side, for callers that look
  // at a whole window at once (the line builder): byte Start + i of the
  // text is Bytes[i], its class TypeAt(i). Empty (Bytes null) without a
  // type map. Valid until the next call that moves the window, classifies
  // or changes the settings; reading and seeking inside the range keep it.
  struct TMappedRange {
    const unsigned char* Bytes = nullptr;
    const std::uint8_t* Classes = nullptr;
    std::int32_t Start = 0;
    std::int32_t End = 0;
    TCharType TypeAt(std::int32_t i) const { return static_cast<TCharType>(Classes[i] & kTypeBits); }
  };
  TMappedRange MappedRange() const;
  // Counts the times the classes were begun afresh (settings changed, or a
  // classification could not carry on the earlier one). While it stays the
  // same, a byte read on one type map has the class it had on the maps
  // before, so words read earlier need not be read again.
  std::uint32_t ClassGeneration() const { return classGeneration_; }
  // False when a classification depends on where its range ends (part-of-
  // speech tags found by start strings): classes then differ between maps.
  bool ClassesCarryOn() const { return wordTag_ != 2; }

  // The next word: skips to the next ctWord character and reads the run of
  // them, consuming the character that ends it. At most 255 characters are
  // returned; WordStart and WordEnd cover the whole run. Empty at the end.
  std::string ReadWord() { return std::string(ReadWordView()); }
  // The word before the position, read backwards on the type map (empty
  // without one). The first 255 characters of a longer word are returned;
  // WordStart and WordEnd cover it all. The position ends on the character
  // before the word, or at the range start.
  std::string ReadWordBack() { return std::string(ReadWordBackView()); }
  // ReadWord and ReadWordBack without a copy, for callers that look at
  // many words: the bytes stay valid until the next call on the reader.
  std::string_view ReadWordView();
  std::string_view ReadWordBackView();
  std::int32_t WordStart() const { return wordExtent_.Start; }
  std::int32_t WordEnd() const { return wordExtent_.End; }

  // Searches forward from the position, within the range, for s (bytes,
  // case-sensitive). With blankAfter an occurrence counts only when s ends
  // with, or is followed by, a space, carriage return or line feed; a failed
  // occurrence does not hide one that begins at its next byte. On success the
  // position moves to the occurrence and its offset is returned; otherwise -1
  // (also for an empty s, and when the callback stops the search).
  std::int32_t FindString(std::string_view s, bool blankAfter, const TFindCallback& callback = {},
                          bool noPosition = false);

  // Looks at once for a start marker m1, an end marker m2 after it and a
  // next marker m3, from the position within the range. d is the first m1,
  // e the first m2 that begins at or after the end of that m1, r the first
  // m3. When d and e exist and r does not come before e, p1 = d, p2 = e,
  // p3 = r; otherwise, when r exists, p3 = r; the others stay -1. The
  // result is r, or -1 when there is no r, when a marker is empty or the
  // callback stops the search (p1 to p3 are then -1). The position is left
  // inside the stretch searched.
  std::int32_t FindFirstOf(const TFindMarker& m1, const TFindMarker& m2, const TFindMarker& m3,
                           std::int32_t& p1, std::int32_t& p2, std::int32_t& p3,
                           const TFindCallback& callback = {}, bool noPosition = false);

  // The length of the first part-of-speech tag start string (in list order)
  // that stands in full at the position, 0 when none does. The position does
  // not move. A match is remembered as MatchedStartLength.
  std::int32_t MatchWordTagStart();
  // The length of the start string of the last match (0 before any).
  std::int32_t MatchedStartLength() const { return matchedStartLength_; }

 private:
  // The tag states of the forward classifier.
  enum : std::uint8_t { kOutside, kInTag, kInWordTag, kInStartString, kStateCount };
  // A table entry: bits 0-2 the class, bits 3-4 the next state, bits 5-6 the
  // detour a byte needs (none, line feed, possible start of a start string,
  // rest of a start string).
  static constexpr std::uint8_t kTypeBits = 0x07;
  static constexpr int kStateShift = 3;
  static constexpr std::uint8_t kStateBits = 0x03;
  static constexpr std::uint8_t kSpecialBits = 0x60;
  static constexpr std::uint8_t kLineFeed = 0x20;
  static constexpr std::uint8_t kStartCandidate = 0x40;
  static constexpr std::uint8_t kStartRest = 0x60;
  // How far behind the start of a classification the class cache reaches
  // before its older part is dropped.
  static constexpr std::int32_t kCacheKeep = 2 * kBufferSize;
  // How far past a range's end a classification that carries on classifies
  // the bytes the buffer already holds: readers moving forward from hit to
  // hit then classify a stretch at a time rather than a few bytes a hit.
  static constexpr std::int32_t kClassifyAhead = 2048;
  // How much a seek far from the data reads after the new position at first.
  static constexpr std::int32_t kScatteredFill = 1024;

  void BuildClassTables();
  void ClassifySpecial(unsigned char c, std::uint8_t entry, TCharType& type);
  unsigned char PreviousByte() const;
  unsigned char ReadCharSlow();
  unsigned char ReadCharTypedSlow(TCharType& type);
  unsigned char ReadCharBackSlow();
  TCharType MapType(std::int32_t offset) const;
  void DropTypeMap();
  // True when the type map's range, its classes and the position all lie in
  // the buffer, so that words can be read off the buffer and the map directly.
  bool MapInBuffer() const;
  // The buffer and the classes of its bytes, by index into the buffer. The
  // scans for the ends of words look at eight bytes at a time where eight
  // are left, so that a word costs a few steps instead of a branch per byte.
  struct TMapView {
    const unsigned char* bytes;
    const std::uint8_t* classes;
    std::ptrdiff_t shift;  // the class of bytes[i] is classes[i + shift]
    bool IsWord(std::int32_t i) const { return (classes[i + shift] & kTypeBits) == ctWord; }
    // The first index in [i, end) that holds a word character or a zero
    // byte, or end.
    std::int32_t NextWordOrZero(std::int32_t i, std::int32_t end) const;
    // The first index in [i, end) that holds no word character, or end.
    std::int32_t NextNonWord(std::int32_t i, std::int32_t end) const;
    // Going back from i: one past the last index in [first, i) that holds a
    // word character or a zero byte, or first.
    std::int32_t PreviousWordOrZero(std::int32_t i, std::int32_t first) const;
    // Going back from i: one past the last index in [first, i) that holds no
    // word character, or first.
    std::int32_t PreviousNonWord(std::int32_t i, std::int32_t first) const;
  };
  TMapView MapView() const;
  std::string_view ReadWordOnMap();
  std::string_view ReadWordBackOnMap();
  void DropClassCache();
  // Makes the class cache cover [start, end) as classification from outside
  // any tag at start gives it (the bytes must lie in the buffer).
  void ClassifyRange(std::int32_t start, std::int32_t end);
  // True when the class cache reaches start and a classification from start
  // may carry it on: it then gives what a fresh one from start would.
  bool ClassesCarryOnTo(std::int32_t start) const;
  // True when [start, end) lies in the buffer and the class cache covers it
  // and carries on to start, so that a type map of it needs no reading and
  // no classifying.
  bool MapReady(std::int32_t start, std::int32_t end) const;
  // Classifies the buffer's bytes [i, stop), none of which is in stateBytes_,
  // from outside any tag into out; returns the end of what it wrote.
  std::uint8_t* ClassifyPlain(std::int32_t i, std::int32_t stop, std::uint8_t* out) const;
  inline void UpdateLimit();
  // A seek that leaves the buffer, the range or the readable state.
  void SeekElsewhere(std::int32_t offset);
  void Shift(std::int32_t n);
  // Reads after the data until the buffer holds upTo bytes (at most a full
  // buffer); returns the number read.
  std::int32_t FillMore(std::int32_t upTo = kBufferSize);
  // Index in [0, window) of the first acceptable occurrence of s whose bytes
  // (and follower, when needed) lie inside the window, or -1.
  static std::int32_t FindIn(const unsigned char* window, std::int32_t length, std::string_view s,
                             bool followerNeeded);
  bool Stopped(const TFindCallback& callback, bool noPosition);

  TSynchroStream* source_;
  std::int32_t sourcePosition_ = 0;
  std::int32_t rangeStart_ = 0;
  std::int32_t rangeEnd_ = 0;

  // The window: fill_ bytes from bufferOffset_, a zero byte after them.
  std::array<unsigned char, kBufferSize + 1> buffer_{};
  std::int32_t bufferOffset_ = 0;
  std::int32_t fill_ = 0;
  std::int32_t pos_ = 0;         // index of the next character
  std::int32_t limit_ = 0;       // end of the readable bytes (data or range end)
  std::int32_t typedLimit_ = 0;  // limit_ for the table-driven path, 0 while a map is in use
  bool none_ = false;            // set by a seek to a negative offset
  bool shortRead_ = false;       // the last fill brought fewer bytes than asked
  unsigned char prevByte_ = 0;   // the byte before buffer_[0] when known, else 0

  // Tag settings.
  bool hasTags_ = false;
  unsigned char tagStart_ = 0;
  CharSet tagEndSet_;
  std::uint8_t wordTag_ = 0;  // 0 none, 1 after a delimiter character, 2 start strings
  unsigned char wTagDelimiter_ = 0;
  std::vector<std::string> wTagStarts_;
  // The settings as last given, to tell a repeated ApplySettings.
  char tagStop_ = 0;
  char wTagStop_ = 0;
  std::vector<std::string> givenStarts_;
  CharSet startFirstChars_;
  CharSet wTagEndSet_;
  CharSet delimiters_;

  // Classification.
  std::array<std::array<std::uint8_t, 256>, kStateCount> classes_{};
  std::array<std::uint8_t, 256> outsideWithoutStarts_{};
  // The bytes that, outside any tag, begin one or may begin a start string:
  // a stretch without them keeps the state "outside" and needs nothing but
  // the table, which ClassifyRange uses to classify it without the walk.
  TByteSetMask stateBytes_{CharSet{}};
  // The classes of the bytes outside stateBytes_, outside any tag.
  TPlainClassifier::TUnit unit_;
  TPlainClassifier plain_;
  std::uint8_t state_ = kOutside;
  std::int32_t startRemaining_ = 0;
  std::int32_t matchedStartLength_ = 0;

  // The class cache: for each byte from classStart_ on, its class (bits
  // 0-2) and the tag state after it (bits 3-4), from one forward
  // classification that began outside any tag at classStart_. The type map
  // of ValidateBuffer is the part of it inside the range.
  std::vector<std::uint8_t> classCache_;
  std::int32_t classStart_ = 0;
  std::uint32_t classGeneration_ = 0;
  bool mapped_ = false;

  // Where the last word read starts and ends. Both are written in one
  // store: callers read them together, and a read that spans two separate
  // stores waits for them to reach the cache.
  struct TExtent {
    std::int32_t Start;
    std::int32_t End;
  };
  TExtent wordExtent_{};
  void SetWordExtent(std::int32_t start, std::int32_t end) {
    static_assert(sizeof(TExtent) == sizeof(std::uint64_t));
    const auto first = static_cast<std::uint32_t>(std::endian::native == std::endian::little ? start : end);
    const auto second = static_cast<std::uint32_t>(std::endian::native == std::endian::little ? end : start);
    const std::uint64_t both = first | std::uint64_t{second} << 32;
    std::memcpy(&wordExtent_, &both, sizeof both);
  }
  // The word last read off the map's fast path, when it is not in the buffer.
  std::array<char, kMaxWordLength> word_{};
};

// --- The hot path ------------------------------------------------------------

inline void TBufStream::UpdateLimit() {
  if (none_) {
    pos_ = limit_ = typedLimit_ = 0;
    return;
  }
  const std::int64_t rangeLeft = std::int64_t{rangeEnd_} - bufferOffset_;
  limit_ = static_cast<std::int32_t>(std::clamp<std::int64_t>(rangeLeft, 0, fill_));
  typedLimit_ = mapped_ ? 0 : limit_;
}

inline void TBufStream::SetPosition(std::int32_t offset) {
  // Moving between the words around a hit stays inside the buffer and the
  // range: no reading, only the position and the limits change.
  const std::int64_t index = std::int64_t{offset} - bufferOffset_;
  if (offset >= 0 && offset <= rangeEnd_ && index >= 0 && index < fill_) [[likely]] {
    none_ = false;
    pos_ = static_cast<std::int32_t>(index);
    UpdateLimit();
    return;
  }
  SeekElsewhere(offset);
}

inline unsigned char TBufStream::ReadChar() {
  if (pos_ < limit_) [[likely]]
    return buffer_[pos_++];
  return ReadCharSlow();
}

inline unsigned char TBufStream::ReadCharTyped(TCharType& type) {
  if (pos_ < typedLimit_) [[likely]] {
    const unsigned char c = buffer_[pos_++];
    // Branching on the state (almost always "outside") keeps the table
    // lookup of one byte independent of the lookup of the byte before.
    std::uint8_t entry;
    if (state_ == kOutside) [[likely]]
      entry = classes_[kOutside][c];
    else
      entry = classes_[state_][c];
    type = static_cast<TCharType>(entry & kTypeBits);
    state_ = (entry >> kStateShift) & kStateBits;
    if (entry & kSpecialBits) [[unlikely]]
      ClassifySpecial(c, entry, type);
    return c;
  }
  return ReadCharTypedSlow(type);
}

inline unsigned char TBufStream::ReadCharBack() {
  if (pos_ > 0 && pos_ <= limit_ && bufferOffset_ + pos_ > rangeStart_) [[likely]]
    return buffer_[--pos_];
  return ReadCharBackSlow();
}

}  // namespace korvane
