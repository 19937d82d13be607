// The collection's word counting and line breaks, 64 bytes at a time,
// against a plain model that reads one byte at a time: the same word count,
// the same words in the corpus word table and the same line breaks, for tag
// and part-of-speech settings, every kind of separator, CR, LF and CR LF
// texts, and blocks of odd sizes so that words, tags and line breaks cross
// block ends and 64-byte chunk ends everywhere.
#include "tags/collect_scanner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/program_state.h"
#include "base/scripted_host.h"
#include "frequency/word_count.h"
#include "search/hash_strings.h"

namespace korvane {
namespace {

// One block as the collection reads it: the buffer, with the bytes kept from
// the previous block in front of the new ones (new from Fresh on).
struct Block {
  std::string_view Buffer;
  std::size_t Fresh;
  std::int32_t Start;  // offset of Buffer in the text
};

// The blocks of text for a block size and an overlap, as the collection cuts them.
std::vector<Block> Blocks(const std::string& text, std::size_t size, std::size_t overlap) {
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

ReferenceWords ReadWords(const std::vector<Block>& blocks, const ProgramState& state) {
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
std::vector<std::int32_t> ReadLineBreaks(const std::vector<Block>& blocks) {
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

class CollectScannerTest : public ::testing::Test {
 protected:
  ScriptedHost host;
  ProgramState state{host};

  // The words a counter puts into a table, in the order they first came.
  std::vector<std::pair<std::string, std::int32_t>> Entries(const THashStrings& table) {
    std::vector<std::pair<std::string, std::int32_t>> entries;
    for (int i = 0; i < table.EntryCount(); ++i) entries.emplace_back(table.WordAt(i), table.CountAt(i));
    return entries;
  }

  void ExpectSameAsReference(const std::string& text, std::size_t blockSize, std::size_t overlap,
                             const std::string& what) {
    const std::vector<Block> blocks = Blocks(text, blockSize, overlap);
    const ReferenceWords expected = ReadWords(blocks, state);
    const auto expectedTable = NewCorpusWordTable(state);
    for (const std::string& word : expected.List) expectedTable->AddWord(word, true);
    for (const bool vector : {true, false}) {
      const auto table = NewCorpusWordTable(state);
      TWordCounter counting(state, nullptr, vector), collecting(state, table.get(), vector);
      for (const Block& block : blocks) {
        counting.Classify(block.Buffer, block.Fresh);
        collecting.Classify(block.Buffer, block.Fresh);
      }
      counting.Finish();
      collecting.Finish();
      EXPECT_EQ(counting.Words, expected.Count) << what << " vector " << vector;
      EXPECT_EQ(collecting.Words, expected.Count) << what << " vector " << vector;
      EXPECT_EQ(Entries(*table), Entries(*expectedTable)) << what << " vector " << vector;
    }
    std::vector<std::int32_t> breaks;
    for (const Block& block : blocks) FindLineBreaks(block.Buffer, block.Fresh, block.Start, breaks);
    EXPECT_EQ(breaks, ReadLineBreaks(blocks)) << what;
  }
};

struct Setting {
  bool SkipTags;
  std::uint8_t WordTag;
  char TagStop;
  char wTagStop;
};
constexpr Setting kSettings[] = {{true, 0, '>', '>'}, {false, 0, '>', '>'}, {true, 2, '>', ']'},
                                 {true, 2, '#', '#'}, {true, 1, '#', ' '},  {false, 2, '>', '#'}};

// Block sizes and overlaps: the collection's own, and odd ones that put block
// ends at every offset of a 64-byte chunk.
constexpr std::pair<std::size_t, std::size_t> kGeometries[] = {
    {65536, 512}, {1000, 512}, {97, 13}, {64, 0}, {65, 1}, {130, 63}, {7, 3}};

void Apply(ProgramState& state, const Setting& setting) {
  state.FreqSettings.SkipTags = setting.SkipTags;
  state.ConcordConfig.WordTag = setting.WordTag;
  state.ConcordConfig.TagStop = setting.TagStop;
  state.ConcordConfig.wTagStop = setting.wTagStop;
  state.ConcordConfig.wTagStarts = {"<w ", "["};
}

TEST_F(CollectScannerTest, SmallTextsAtEveryBlockSize) {
  const std::string longWord(300, 'q');
  const std::string texts[] = {
      "",
      "word",
      "ab\r\ncd\r\nef",                // CR LF: only the carriage returns
      "ab\ncd\n\nef\n",               // LF only
      "ab\rcd\ref\n\rgh",             // CR, and LF CR
      "one\r\n\n two\n",              // CR LF followed by a lone LF in the same block
      "x<tag y>z <w NN1>dog [NN1]cat_NN1 a<b",  // tags, a tag running to the end
      longWord + " " + longWord + "<b>" + longWord,  // words over 255 characters, across chunks
      std::string("a\x01" "b\x1F" "c d\te.f,g*h?i\x80j\xFFk\xA0l", 26),  // separator kinds, high bytes
  };
  for (const Setting& setting : kSettings) {
    Apply(state, setting);
    for (const std::string& text : texts)
      for (const auto& [size, overlap] : kGeometries)
        ExpectSameAsReference(text, size, overlap, "\"" + text.substr(0, 40) + "\" block " + std::to_string(size));
  }
}

TEST_F(CollectScannerTest, RandomTextsAtEveryBlockSize) {
  const std::string longWord(70, 'w');
  const std::string pieces[] = {"the", "dog", "\xC4rger", "cat's", "x", "<b>", "</b>", "<w NN1>", "dog_NN1",
                                "[NN1]", "<pb n=2>", "a<b>c", "#", "_", " ", "  ", "\r\n", "\n", "\r", "\t",
                                ".", "<", "> ", "<w ", "[", "]", "\x7F", "\xFF\xFE", "*", "?", longWord};
  std::uint32_t seed = 4242;
  const auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
  for (const Setting& setting : kSettings) {
    Apply(state, setting);
    std::string text;
    while (text.size() < 140000) text += pieces[next() % std::size(pieces)];
    for (const auto& [size, overlap] : kGeometries) {
      // The small blocks on a part of the text, to keep the model quick.
      const std::string& sample = size < 1000 ? text.substr(0, 20000) : text;
      ExpectSameAsReference(sample, size, overlap,
                            "skip " + std::to_string(setting.SkipTags) + " word tags " +
                                std::to_string(setting.WordTag) + " block " + std::to_string(size));
    }
  }
}

}  // namespace
}  // namespace korvane
