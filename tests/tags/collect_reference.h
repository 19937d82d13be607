// Plain models of the collection's byte scanning, for the tests that hold
// the fast scanning to them: the blocks a text is read in, the word state
// machine and the line breaks, each one byte at a time.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tags/tags_state.h"

namespace korvane::test {

// One block as the collection reads it: the buffer, with the bytes kept from
// the previous block in front of the new ones (new from Fresh on).
struct Block {
  std::string_view Buffer;
  std::size_t Fresh;
  std::int32_t Start;  // offset of Buffer in the text
};

// The blocks of text for a block size and an overlap, as the collection cuts them.
inline std::vector<Block> Blocks(const std::string& text, std::size_t size, std::size_t overlap) {
  std::vector<Block> blocks;
  std::size_t start = 0, kept = 0;
  while (start + kept < text.size()) {
    const std::size_t length = std::min(size, text.size() - start);
    blocks.push_back({std::string_view(text).substr(start, length), kept, static_cast<std::int32_t>(start)});
    const std::size_t keep = std::min(overlap, length);
    start += length - keep;
    kept = keep;
  }
  return blocks;
}

// The word state machine one byte at a time, with a part-of-speech tag start
// looked for up to the end of its block. Words are kept with their first 255
// characters.
struct ReferenceWords {
  std::int32_t Count = 0;
  std::vector<std::string> List;
};

inline ReferenceWords ReadWords(const std::vector<Block>& blocks, const TagsState& state) {
  const ConcordConfig& config = state.ConcordConfig;
  CharSet separators = config.DelimiterSet();
  if (config.WordTag != 2) separators.reset(static_cast<unsigned char>(config.wTagDelimiter));
  const bool skipTags = state.FreqSettings.SkipTags;
  const bool posTags = skipTags && config.WordTag == 2;
  const auto stops = [](char stop, char c) { return stop == '#' ? c == ' ' || c == '\r' || c == '\n' : c == stop; };
  enum { Separator, Word, Tag, PosTag } mode = Separator;
  ReferenceWords out;
  std::string word;
  const auto end = [&](auto next) {
    if (!word.empty()) out.List.push_back(word);
    word.clear();
    mode = next;
  };
  for (const Block& block : blocks) {
    for (std::size_t i = block.Fresh; i < block.Buffer.size(); ++i) {
      const char c = block.Buffer[i];
      if (mode == Tag || mode == PosTag) {
        if (stops(mode == Tag ? config.TagStop : config.wTagStop, c)) mode = Separator;
        continue;
      }
      bool posStart = false;
      for (const std::string& start : config.wTagStarts)
        posStart = posStart || (posTags && !start.empty() && block.Buffer.substr(i).starts_with(start));
      if (posStart) end(PosTag);
      else if (skipTags && c == config.TagStart) end(Tag);
      else if (separators.test(static_cast<unsigned char>(c))) end(Separator);
      else {
        if (mode != Word) ++out.Count;
        mode = Word;
        if (word.size() < 255) word += c;
      }
    }
  }
  end(Separator);
  return out;
}

// Line breaks one byte at a time: in a block with a carriage return among
// its new bytes every carriage return, otherwise every line feed that does
// not directly follow a carriage return.
inline std::vector<std::int32_t> ReadLineBreaks(const std::vector<Block>& blocks) {
  std::vector<std::int32_t> breaks;
  for (const Block& block : blocks) {
    const std::string_view fresh = block.Buffer.substr(block.Fresh);
    const bool carriageReturns = fresh.find('\r') != std::string_view::npos;
    for (std::size_t i = block.Fresh; i < block.Buffer.size(); ++i) {
      const char c = block.Buffer[i];
      const bool afterReturn = i > 0 && block.Buffer[i - 1] == '\r';
      if (carriageReturns ? c == '\r' : c == '\n' && !afterReturn)
        breaks.push_back(block.Start + static_cast<std::int32_t>(i));
    }
  }
  return breaks;
}

}  // namespace korvane::test
