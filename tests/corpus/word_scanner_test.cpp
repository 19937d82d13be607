// The block word scanner against the reader read character by character:
// the same words, cut the same way, with and without tags, across buffer
// ends and up to a zero byte.
#include "corpus/word_scanner.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "corpus/synchro_stream.h"
#include "temp_dir.h"

namespace korvane {
namespace {

constexpr std::size_t kMaxLength = 64;

struct Words {
  std::vector<std::string> List;
  std::int64_t Characters = 0;
};

// The words of a text as reading it with ReadCharTyped gives them: a run of
// word characters is one word, kept with its first kMaxLength characters.
Words ReadByCharacter(TBufStream& reader) {
  Words out;
  std::string word;
  bool inWord = false;
  for (;;) {
    TCharType type;
    const unsigned char c = reader.ReadCharTyped(type);
    if (c != 0 && type == ctWord) {
      if (word.size() < kMaxLength) word += static_cast<char>(c);
      inWord = true;
    } else if (inWord) {
      out.List.push_back(word);
      word.clear();
      inWord = false;
    }
    if (c == 0) return out;
    ++out.Characters;
  }
}

Words ReadByBlock(TBufStream& reader, const ConcordConfig& config, bool withTags) {
  TWordScanner scanner(reader, config, withTags, kMaxLength);
  Words out;
  // The first eight bytes of every word can be read (which the sanitizer
  // build checks); what follows the word itself is not part of it.
  volatile std::uint64_t loaded = 0;
  while (scanner.ScanBlock([&](std::string_view w) {
    std::uint64_t first8;
    std::memcpy(&first8, w.data(), 8);
    loaded = first8;
    out.List.emplace_back(w);
  })) {
  }
  out.Characters = scanner.BytesRead();
  return out;
}

// A stretch of text that has every kind of word edge the scanner meets:
// tags, part-of-speech tags of both kinds, start strings that do and do not
// match, a word of 100 letters, accented letters and a tag that runs on.
std::string Mixture() {
  return "The cat_NN sat<b>on</b>the mat. Caf\xE9 <NN>dog [[VB]]runs <Nx "
         "<p id=1> a[b\r\n" + std::string(100, 'a') + "<i>x</i>y  z_VB_ <<>>q <x" + "\n";
}

// Words of every length from 1 to 70 after runs of one to three
// delimiters, so that word edges fall on every offset of the scanner's
// 64-byte chunks and words touch, span and fill whole chunks.
std::string EveryLengthAndOffset() {
  std::string text;
  for (std::size_t gap = 1; gap <= 3; ++gap)
    for (std::size_t length = 1; length <= 70; ++length)
      text += std::string(gap, ' ') + std::string(length, static_cast<char>('a' + length % 26));
  return text;
}

std::string Repeated(const std::string& piece, std::size_t size) {
  std::string text;
  while (text.size() < size) text += piece;
  return text;
}

TEST(WordScanner, GivesTheWordsOfReadingByCharacter) {
  const std::string mixture = Mixture();
  const struct {
    const char* name;
    std::string text;
  } texts[] = {
      {"empty", ""},
      {"one word at the end", "word"},
      {"delimiters only", " .,\r\n"},
      {"mixture", mixture},
      {"mixture across many blocks", Repeated(mixture, 5 * TBufStream::kBufferSize + 77)},
      {"every word length at every chunk offset", Repeated(EveryLengthAndOffset(), 3 * TBufStream::kBufferSize)},
      {"one long run across a block end", std::string(TBufStream::kBufferSize + 10, 'w') + " v"},
      {"a word and a tag astride a block end",
       std::string(TBufStream::kBufferSize - 3, ' ') + "word<tag> more"},
      {"a zero byte ends the text", std::string("before zero\0after", 17)},
  };
  const struct {
    const char* name;
    bool withTags;
    std::uint8_t wordTag;
  } settings[] = {
      {"no tags", false, 0},
      {"tags", true, 0},
      {"part-of-speech tags after a delimiter", true, 1},
      {"part-of-speech tags with start strings", true, 2},
  };
  test::TempDir dir;
  for (const auto& s : settings) {
    ConcordConfig config;
    config.WordTag = s.wordTag;
    config.wTagStarts = {"<N", "[[", ""};
    for (const auto& t : texts) {
      SCOPED_TRACE(std::string(s.name) + ", " + t.name);
      TFileSynchroStream source(dir.WriteFile("t.txt", t.text), TFileOpenMode::ReadShareWrite);
      TBufStream byCharacter(&source, config.DelimiterSet());
      TBufStream byBlock(&source, config.DelimiterSet());
      if (s.withTags) {
        byCharacter.ApplySettings(config);
        byBlock.ApplySettings(config);
      }
      const Words expected = ReadByCharacter(byCharacter);
      const Words got = ReadByBlock(byBlock, config, s.withTags);
      EXPECT_EQ(got.List, expected.List);
      EXPECT_EQ(got.Characters, expected.Characters);
    }
  }
}

}  // namespace
}  // namespace korvane
