// Word counting and line breaks of the collection, 64 bytes at a time.
#include "tags/collect_scanner.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "language/hash_strings.h"
#include "tags/tags_state.h"

namespace korvane {

namespace {

constexpr std::size_t kMaxKeptWordLength = 255;
constexpr std::size_t kWidth = TByteSetMask::kWidth;

bool IsWhiteStop(unsigned char c) { return c == ' ' || c == '\r' || c == '\n'; }

}  // namespace

TWordCounter::TWordCounter(const TagsState& state, THashStrings* table, bool vector)
    : table_(table),
      wordChars_(CharSet{}, vector),
      tagStarts_(CharSet{}, vector),
      tagStops_(CharSet{}, vector),
      posStops_(CharSet{}, vector) {
  const ConcordConfig& config = state.ConcordConfig;
  CharSet separators = config.DelimiterSet();
  if (config.WordTag != 2) separators.reset(static_cast<unsigned char>(config.wTagDelimiter));
  const bool skipTags = state.FreqSettings.SkipTags;
  const bool posTags = skipTags && config.WordTag == 2;
  if (posTags)
    for (const std::string& start : config.wTagStarts)
      if (!start.empty()) posStarts_.push_back(start);
  const auto stops = [](char stop, unsigned char c) {
    return stop == '#' ? IsWhiteStop(c) : c == static_cast<unsigned char>(stop);
  };
  CharSet wordChars, tagStarts, tagStops, posStops;
  for (int i = 0; i < 256; ++i) {
    const auto c = static_cast<unsigned char>(i);
    std::uint8_t kind = 0;
    for (const std::string& start : posStarts_)
      if (static_cast<unsigned char>(start[0]) == c) kind |= kPosStart;
    if (skipTags && c == static_cast<unsigned char>(config.TagStart)) kind |= kTagStart;
    if (separators.test(c)) kind |= kSeparator;
    kinds_[c] = kind;
    tagStops.set(c, stops(config.TagStop, c));
    posStops.set(c, stops(config.wTagStop, c));
    wordChars.set(c, kind == 0);
    tagStarts.set(c, (kind & (kTagStart | kPosStart)) != 0);
  }
  // The tally takes words without zero bytes; with zero a word character
  // (an odd part-of-speech delimiter) the words go to the table one by one.
  if (table_ != nullptr && kinds_[0] != 0) tally_ = std::make_unique<TWordTally>();
  wordChars_ = TByteSetMask(wordChars, vector);
  tagStarts_ = TByteSetMask(tagStarts, vector);
  tagStops_ = TByteSetMask(tagStops, vector);
  posStops_ = TByteSetMask(posStops, vector);
}

void TWordCounter::Classify(std::string_view buffer, std::size_t from) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(buffer.data());
  const std::size_t end = buffer.size();
  std::size_t i = from;
  while (i < end) {
    if (state_ == State::Tag || state_ == State::PosTag) {
      const TByteSetMask& stops = state_ == State::Tag ? tagStops_ : posStops_;
      i += stops.FindFirst(bytes + i, end - i);
      if (i == end) return;
      state_ = State::Separator;
      ++i;
      continue;
    }
    // Up to the next byte that may start a tag, a word start is a word
    // character after a non-word one.
    const std::size_t stretch = tagStarts_.Empty() ? end - i : tagStarts_.FindFirst(bytes + i, end - i);
    bool inWord = state_ == State::Word;
    if (table_ == nullptr) {
      Words += static_cast<std::int32_t>(wordChars_.CountRunStarts(bytes + i, stretch, inWord));
    } else {
      for (std::size_t chunk = 0; chunk < stretch; chunk += kWidth) {
        const std::size_t count = std::min(kWidth, stretch - chunk);
        const std::uint64_t word = wordChars_.OfFirst(bytes + i + chunk, count);
        Words += std::popcount(word & ~((word << 1) | (inWord ? 1 : 0)));
        KeepWords(bytes + i + chunk, word, count, inWord);
        inWord = ((word >> (count - 1)) & 1) != 0;
      }
    }
    if (stretch > 0) state_ = inWord ? State::Word : State::Separator;
    i += stretch;
    if (i < end) ClassifyOne(buffer, i++);
  }
}

void TWordCounter::ClassifyOne(std::string_view buffer, std::size_t at) {
  const auto c = static_cast<unsigned char>(buffer[at]);
  const std::uint8_t kind = kinds_[c];
  if ((kind & kPosStart) != 0 && StartsPosTag(buffer.substr(at))) {
    EndWord(State::PosTag);
  } else if ((kind & kTagStart) != 0) {
    EndWord(State::Tag);
  } else if ((kind & kSeparator) != 0) {
    EndWord(State::Separator);
  } else {
    if (state_ != State::Word) ++Words;
    state_ = State::Word;
    if (table_ != nullptr && word_.size() < kMaxKeptWordLength) word_.push_back(static_cast<char>(c));
  }
}

void TWordCounter::KeepWords(const unsigned char* bytes, std::uint64_t word, std::size_t limit, bool inWord) {
  std::size_t j = 0;
  while (j < limit) {
    if (!inWord) {
      const std::uint64_t rest = word >> j;
      if (rest == 0) return;
      j += static_cast<std::size_t>(std::countr_zero(rest));
      inWord = true;
    }
    // The bits past limit are 0 in word, so the run ends at limit at the latest.
    const std::uint64_t after = ~word >> j;
    const std::size_t runEnd = after == 0 ? limit : std::min(limit, j + static_cast<std::size_t>(std::countr_zero(after)));
    const auto* run = reinterpret_cast<const char*>(bytes + j);
    if (runEnd < limit && word_.empty() && tally_) {
      // A whole word inside these bytes is tallied where it stands.
      tally_->Add(std::string_view(run, std::min(runEnd - j, kMaxKeptWordLength)));
    } else {
      word_.append(run, std::min(runEnd - j, kMaxKeptWordLength - std::min(kMaxKeptWordLength, word_.size())));
      if (runEnd == limit) return;  // the word goes on past these bytes
      EndWord(State::Separator);
    }
    inWord = false;
    j = runEnd + 1;
  }
}

bool TWordCounter::StartsPosTag(std::string_view rest) const {
  for (const std::string& start : posStarts_)
    if (rest.starts_with(start)) return true;
  return false;
}

void TWordCounter::EndWord(State next) {
  if (!word_.empty()) {
    if (tally_) tally_->Add(word_);
    else table_->AddWord(word_, true);
  }
  word_.clear();
  state_ = next;
}

void TWordCounter::Finish() {
  EndWord(State::Separator);
  if (!tally_) return;
  tally_->ForEachForm([this](std::string_view form, std::uint64_t count) {
    table_->AddCount(form, static_cast<std::int32_t>(std::min<std::uint64_t>(count, INT32_MAX)));
  });
  tally_.reset();
}

std::size_t FindLineBreaks(std::string_view buffer, std::size_t fresh, std::int32_t bufferStart,
                           std::span<std::int32_t> breaks) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(buffer.data());
  const std::size_t end = buffer.size();
  if (fresh >= end) return 0;
  // A block without carriage returns breaks at its line feeds; only its first
  // new byte can be a line feed after a carriage return (ending the previous
  // block), which is no break.
  const std::size_t from = fresh > 0 && bytes[fresh - 1] == '\r' && bytes[fresh] == '\n' ? fresh + 1 : fresh;
  if (const auto lineFeeds = PositionsOfUnless('\n', '\r', bytes + from, end - from,
                                               bufferStart + static_cast<std::int32_t>(from), breaks))
    return *lineFeeds;
  return PositionsOf('\r', bytes + fresh, end - fresh, bufferStart + static_cast<std::int32_t>(fresh), breaks);
}

}  // namespace korvane
