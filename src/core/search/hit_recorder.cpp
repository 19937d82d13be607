// The sentence check and the recording of a hit, on the second reader.
#include "search/hit_recorder.h"

#include <algorithm>

#include "corpus/buf_stream.h"
#include "language/language.h"
#include "search/search_context.h"
#include "search/sentence_settings.h"

namespace korvane {
namespace {

// How far the reader looks back from a hit for the words before it, and on
// from it for the words after it; how much it classifies before the hit's
// end so that tags open there are known.
constexpr std::int32_t kWordsBefore = 255;
constexpr std::int32_t kWordsAfter = 255;
constexpr std::int32_t kTagLookBehind = 64;
constexpr int kSideWords = 4;
// How far before a hit the words already read may end for the words between
// to be read on rather than the words before the hit read back: about as
// many bytes as four words take.
constexpr std::int32_t kReadOnLimit = 32;
// A shortened regular-expression hit: its first and last characters.
constexpr std::int32_t kRegexHead = 27;
constexpr std::int32_t kRegexTail = 28;
constexpr std::size_t kLastWordLimit = 54;
constexpr const char* kEllipsis = " ... ";

bool IsLineBreak(char c) { return c == '\r' || c == '\n'; }

void AppendCollapsed(std::string_view text, bool atStart, std::string& out) {
  for (std::size_t i = 0; i < text.size();) {
    if (!IsLineBreak(text[i])) {
      out.push_back(text[i++]);
      continue;
    }
    while (i < text.size() && IsLineBreak(text[i])) ++i;
    if (!(atStart && out.empty())) out.push_back(' ');
  }
}

std::string ReadBytes(TBufStream& reader, std::int32_t from, std::int32_t count) {
  std::string bytes;
  reader.SetPosition(from);
  for (std::int32_t i = 0; i < count; ++i) bytes.push_back(static_cast<char>(reader.ReadChar()));
  return bytes;
}

// Moves back onto the character that ended the word just read, so that the
// next word is looked for from there and a zero byte there stops it.
void StepBackOntoWordEnd(TBufStream& reader) {
  if (reader.Position() > reader.WordEnd()) reader.ReadCharBack();
}

// Reads the words from the end of the trail on to offset at into the trail,
// on the reader's type map (which covers them); only the words a hit takes
// are looked up in the pool, later. False when a zero byte comes first or a
// word runs across at.
bool ReadTrailTo(TBufStream& reader, TWordTrail& trail, std::int32_t at) {
  if (trail.To() >= at) return true;
  reader.SetPosition(trail.To());
  for (;;) {
    const std::string_view word = reader.ReadWordView();
    const std::int32_t start = reader.WordStart();
    if (word.empty() || start >= at) {
      // Nothing but delimiters up to a zero byte, the range end or the next word.
      trail.ExtendTo(std::min(start, at));
      return start >= at;
    }
    const std::int32_t end = reader.WordEnd();
    if (end > at) return false;
    trail.Add({start, end, kNoWord});
    StepBackOntoWordEnd(reader);
  }
}

// The id of a word of the trail that lies on the reader's type map.
TWordId TrailWordId(TBufStream& reader, TWordTrail::TWord& word, TRecentWords& words) {
  if (word.Id == kNoWord) {
    reader.SetPosition(word.Start);
    const auto length = static_cast<std::size_t>(std::min(word.End - word.Start, TBufStream::kMaxWordLength));
    word.Id = words.Intern(word.Start, word.End, reader.ReadableBytes().substr(0, length));
  }
  return word.Id;
}

// Reads the trail on, on the reader's type map, over the hit from hitStart
// until it holds kSideWords words from offset at on, and gives those words
// (at most kSideWords) in after, with their ids. Returns how many: the words
// that reading on from at finds. -1 when the trail cannot give them (it does not reach the map
// or at, at lies inside a word, a word is cut by the map's end, or a zero
// byte comes first), so that the caller reads them itself.
int ReadTrailAfter(TBufStream& reader, TWordTrail& trail, TRecentWords& words, std::int32_t hitStart,
                   std::int32_t at, std::int32_t textSize, TWordTrail::TWord** after) {
  if (!reader.ClassesCarryOn() || !trail.Holds(reader) || at < trail.From() || trail.To() < reader.RangeStart())
    return -1;
  const std::int32_t rangeEnd = reader.RangeEnd();
  int count = 0;
  if (trail.To() >= at) {
    count = trail.WordsAfter(at, kSideWords, after);
    if (count < 0) return -1;
    // The trail may have been read further on than this map reaches.
    for (int k = 0; k < count; ++k) {
      if (after[k]->Start >= rangeEnd) return k;
      if (after[k]->End > rangeEnd) return -1;
      TrailWordId(reader, *after[k], words);
    }
    if (count == kSideWords || trail.To() >= rangeEnd) return count;
  }
  reader.SetPosition(trail.To());
  for (;;) {
    const std::string_view word = reader.ReadWordView();
    const std::int32_t start = reader.WordStart();
    if (word.empty()) {
      if (start < rangeEnd) return -1;  // a zero byte
      trail.ExtendTo(start);
      return count;
    }
    const std::int32_t end = reader.WordEnd();
    if (start < at && end > at) return -1;
    if (end == rangeEnd && end < textSize) return -1;
    const bool wanted = start >= at;
    // A word of the hit is looked up as the search-term text it may be.
    const TWordId id = wanted ? words.Intern(start, end, word) : start >= hitStart ? words.InternTerm(word) : kNoWord;
    TWordTrail::TWord& added = trail.Add({start, end, id});
    if (wanted) {
      after[count++] = &added;
      if (count == kSideWords) return count;
    }
    StepBackOntoWordEnd(reader);
  }
}

// The trail's word that makes up the whole hit [start, end) but for
// delimiters, or nullptr.
TWordTrail::TWord* OneWordHit(const TBufStream& reader, TWordTrail& trail, std::int32_t start, std::int32_t end) {
  if (!trail.Holds(reader) || trail.To() < end) return nullptr;
  TWordTrail::TWord* words[2];
  const int count = trail.WordsAfter(start, 2, words);
  if (count < 1 || words[0]->Start != start || words[0]->End > end) return nullptr;
  if (count == 2 && words[1]->Start < end) return nullptr;
  return words[0];
}

// Begins the trail afresh with the words read back from a hit at offset at,
// nearest first (count of them); reading back stopped at first when
// stoppedAtFirst. The stretch runs from the oldest word whose start is
// certain to at; it is not begun when at lies inside a word or a zero byte
// lies in it, which reading back and reading on treat differently.
void BeginTrail(TBufStream& reader, TWordTrail& trail, const TWordTrail::TWord* read, int count,
                std::int32_t at, std::int32_t first, bool stoppedAtFirst, bool atInsideWord) {
  trail.Clear();
  if (!reader.ClassesCarryOn() || atInsideWord) return;
  std::int32_t from = count > 0 ? read[count - 1].Start : at;
  if (stoppedAtFirst) from = first;
  // A word that reaches back to where reading stopped may be longer.
  if (count > 0 && read[count - 1].Start == first && first > 0) from = read[--count].End;
  if (from < at) {
    reader.SetPosition(from);
    const std::string_view bytes = reader.ReadableBytes();
    if (bytes.substr(0, static_cast<std::size_t>(at - from)).find('\0') != std::string_view::npos) return;
  }
  trail.Begin(from, reader);
  for (int k = count - 1; k >= 0; --k) trail.Add(read[k]);
  trail.ExtendTo(at);
}

}  // namespace

std::int32_t HitWordsEnd(const TSearchContext& context) {
  if (context.Mode == smText && context.LastDelimiterConsumed) return context.HitEnd - 1;
  return context.HitEnd;
}

bool RunsAcrossSentenceEnd(TBufStream& reader, std::int32_t hitStart, std::int32_t hitEnd,
                           const SentenceSettings& sentences, const LanguageState& language) {
  const std::int32_t from = std::max(0, hitStart - kTagLookBehind);
  if (hitEnd - from >= kSentenceCheckLimit) return true;
  reader.ValidateBuffer(from, hitEnd);
  reader.SetPosition(hitStart);
  TCharType type = ctNone;
  unsigned char c = 0;
  do {
    if (reader.Position() >= hitEnd) return false;
    c = reader.ReadCharTyped(type);
  } while (type != ctWord);
  for (;;) {
    if (type != ctTag && type != ctWordTag && sentences.IsSentenceDelimiter(c)) {
      const std::int32_t at = reader.Position() - 1;
      // The word before the delimiter; the delimiter may be its last character.
      reader.SetPosition(type == ctWord ? at + 1 : at);
      std::string word = reader.ReadWordBack();
      if (word.empty() || static_cast<unsigned char>(word.back()) != c) word.push_back(static_cast<char>(c));
      if (!sentences.IsAbbreviation(word, language)) return true;
      reader.SetPosition(at + 1);
    }
    if (reader.Position() >= hitEnd) return false;
    c = reader.ReadCharTyped(type);
  }
}

void MakeConcordItem(TBufStream& reader, const TSearchContext& context, std::int32_t textIndex,
                     std::int32_t textSize, TRecentWords& words, TConcordItem& hit) {
  words.UseText(textIndex);
  // The true start: the first character of the hit's first word (or tag).
  reader.SetRange(context.HitStart, textSize);
  std::int32_t start = context.HitStart;
  if (context.Mode == smText) {
    unsigned char c;
    do {
      c = reader.ReadChar();
    } while (c != 0 && context.DelimiterSet.test(c));
    if (c != 0) start = reader.Position() - 1;
  } else if (context.Mode == smTag) {
    reader.ClearTagState();
    TCharType type;
    unsigned char c;
    do {
      c = reader.ReadCharTyped(type);
    } while (c != 0 && type != ctWord && type != ctWordTag);
    if (c != 0) start = reader.Position() - 1;
  }
  const std::int32_t end = std::max(start, HitWordsEnd(context));

  // The caller's item, reused from hit to hit: nothing of the hit before
  // may stay in it.
  hit = TConcordItem();
  TConcordItem* const item = &hit;
  item->TextIndex = textIndex;
  item->HitStart = start;
  item->HitEnd = end;

  // The words before the hit, nearest first (1L is slot pc1L, 4L slot pc4L).
  const std::int32_t first = std::max(0, start - kWordsBefore);
  reader.ValidateBuffer(first, std::min(start + 1, textSize));
  reader.SetPosition(start);
  TCharType startType = ctNone;
  reader.ReadCharTyped(startType);
  TWordTrail& trail = words.Trail();
  TWordTrail::TWord* before[kSideWords];
  int count = -1;
  if (reader.ClassesCarryOn() && trail.Holds(reader) && trail.To() >= first && start - trail.To() <= kReadOnLimit &&
      ReadTrailTo(reader, trail, start))
    count = trail.WordsBefore(start, first, kSideWords, before);
  if (count >= 0) {
    for (int k = 0; k < count; ++k) {
      const int slot = pc1L - k;
      item->WordStart[slot] = before[k]->Start;
      item->WordEnd[slot] = before[k]->End;
      item->Words[slot] = TrailWordId(reader, *before[k], words);
    }
  } else {
    reader.SetPosition(start);
    TWordTrail::TWord read[kSideWords];
    int k = 0;
    for (; k < kSideWords; ++k) {
      const std::string_view word = reader.ReadWordBackView();
      if (word.empty()) break;
      const int slot = pc1L - k;
      item->WordStart[slot] = reader.WordStart();
      item->WordEnd[slot] = reader.WordEnd();
      item->Words[slot] = words.Intern(item->WordStart[slot], item->WordEnd[slot], word);
      read[k] = {item->WordStart[slot], item->WordEnd[slot], item->Words[slot]};
    }
    const bool stoppedAtFirst = k < kSideWords && reader.WordStart() == first;
    BeginTrail(reader, trail, read, k, start, first, stoppedAtFirst,
               startType == ctWord && k > 0 && read[0].End == start);
  }

  // The hit's words and the words after it: taken from the trail, which is
  // read on as far as the fourth word after the hit, else read from the
  // hit's end.
  const std::int32_t rightEnd = std::min(end + kWordsAfter, textSize);
  reader.ValidateBuffer(std::max(0, end - kTagLookBehind), rightEnd);
  TWordTrail::TWord* after[kSideWords];
  const int afterCount = ReadTrailAfter(reader, trail, words, start, end, textSize, after);
  if (afterCount >= 0) {
    for (int k = 0; k < afterCount; ++k) {
      const int slot = pc1R + k;
      item->WordStart[slot] = after[k]->Start;
      item->WordEnd[slot] = after[k]->End;
      item->Words[slot] = after[k]->Id;
    }
  } else {
    reader.SetPosition(end);
    for (int k = 0; k < kSideWords; ++k) {
      const std::string_view word = reader.ReadWordView();
      if (word.empty()) break;
      const int slot = pc1R + k;
      item->WordStart[slot] = reader.WordStart();
      item->WordEnd[slot] = reader.WordEnd();
      item->Words[slot] = words.Intern(item->WordStart[slot], item->WordEnd[slot], word);
    }
  }

  // The hit's own text.
  if (context.Mode == smRegex) {
    const std::int32_t span = end - start;
    reader.SetRange(start, end);
    if (span > static_cast<std::int32_t>(kHitTextLimit))
      item->Words[pcSearchTerm] = words.InternTerm(RegexHitText(
          ReadBytes(reader, start, kRegexHead), ReadBytes(reader, end - kRegexTail, kRegexTail), true));
    else
      item->Words[pcSearchTerm] = words.InternTerm(RegexHitText(ReadBytes(reader, start, span), {}, false));
  } else if (TWordTrail::TWord* word = startType == ctWord ? OneWordHit(reader, trail, start, end) : nullptr;
             word && word->End - word->Start <= static_cast<std::int32_t>(kHitTextLimit) &&
             word->Start >= reader.RangeStart()) {
    // The hit is one word, read on the same classes as the reading below
    // would find it: the text is the word.
    if (word->Id == kNoWord) {
      reader.SetPosition(word->Start);
      word->Id = words.InternTerm(reader.ReadableBytes().substr(0, static_cast<std::size_t>(word->End - word->Start)));
    }
    item->Words[pcSearchTerm] = word->Id;
  } else {
    reader.SetRange(start, end);
    reader.SetTagState(startType);
    THitTextBuilder text;
    for (std::string_view w = reader.ReadWordView(); !w.empty(); w = reader.ReadWordView()) text.Add(w);
    item->Words[pcSearchTerm] = words.InternTerm(text.Text());
  }
}

void THitTextBuilder::Add(std::string_view word) {
  if (total_ > 0) {
    ++total_;
    if (head_.size() < kHitTextLimit) head_.push_back(' ');
  }
  total_ += word.size();
  const std::size_t room = kHitTextLimit - std::min(head_.size(), kHitTextLimit);
  head_.append(word.substr(0, room));
  last_.assign(word);
}

std::string THitTextBuilder::Text() const {
  if (total_ <= kHitTextLimit) return head_;
  if (last_.size() < kLastWordLimit) return head_.substr(0, kLastWordLimit - last_.size()) + kEllipsis + last_;
  return head_;
}

std::string RegexHitText(std::string_view head, std::string_view tail, bool shortened) {
  std::string text;
  AppendCollapsed(head, true, text);
  if (shortened) {
    text += kEllipsis;
    AppendCollapsed(tail, false, text);
  }
  return text;
}

}  // namespace korvane
