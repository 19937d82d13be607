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
#include "collect_reference.h"
#include "base/scripted_host.h"
#include "frequency/word_count.h"
#include "language/hash_strings.h"

namespace korvane {
namespace {

using test::Block;
using test::Blocks;
using test::ReadLineBreaks;
using test::ReadWords;
using test::ReferenceWords;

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
    for (const Block& block : blocks) {
      std::vector<std::int32_t> found(block.Buffer.size() - block.Fresh + kPositionSlack);
      found.resize(FindLineBreaks(block.Buffer, block.Fresh, block.Start, found));
      breaks.insert(breaks.end(), found.begin(), found.end());
    }
    EXPECT_EQ(breaks, ReadLineBreaks(blocks)) << what;
  }
};

struct Setting {
  bool SkipTags;
  std::uint8_t WordTag;
  char TagStop;
  char wTagStop;
  char wTagDelimiter = '_';  // a word character unless part-of-speech tags stand outside words
};
// The last makes the zero byte a word character, which the words' tally
// cannot hold.
constexpr Setting kSettings[] = {{true, 0, '>', '>'}, {false, 0, '>', '>'}, {true, 2, '>', ']'},
                                 {true, 2, '#', '#'}, {true, 1, '#', ' '},  {false, 2, '>', '#'},
                                 {true, 1, '>', '>', '\0'}};

// Block sizes and overlaps: the collection's own, and odd ones that put block
// ends at every offset of a 64-byte chunk.
constexpr std::pair<std::size_t, std::size_t> kGeometries[] = {
    {65536, 512}, {1000, 512}, {97, 13}, {64, 0}, {65, 1}, {130, 63}, {7, 3}};

void Apply(ProgramState& state, const Setting& setting) {
  state.FreqSettings.SkipTags = setting.SkipTags;
  state.ConcordConfig.WordTag = setting.WordTag;
  state.ConcordConfig.TagStop = setting.TagStop;
  state.ConcordConfig.wTagStop = setting.wTagStop;
  state.ConcordConfig.wTagDelimiter = setting.wTagDelimiter;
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
      std::string("a\x01" "b\x1F" "c d\te.f,g*h?i\x80j\xFFk\xA0l"),  // separator kinds, high bytes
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
                                ".", "<", "> ", "<w ", "[", "]", "\x7F", "\xFF\xFE", "*", "?", longWord,
                                std::string("a\0b", 3), std::string(1, '\0')};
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
