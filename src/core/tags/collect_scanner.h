// The byte scanning of the tag-information collection: counting a text's
// words (and, while words are counted on load, collecting them) and finding
// its line breaks. Both read every byte of every text as it loads, so both
// work 64 bytes at a time on bit masks (corpus/byte_set_mask.h) and drop to
// one byte at a time only where a tag or part-of-speech tag may start.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "corpus/byte_set_mask.h"
#include "frequency/word_tally.h"

namespace korvane {

class THashStrings;
struct TagsState;

// The word state machine of the collection. Every character is classified
// once, in order, in the states separator, word, tag and part-of-speech tag:
// inside a tag only its stop matters; with SkipTags a tag start (or, with
// outside part-of-speech tags, one of their starts) opens one; a separator
// ends a word; any other character is a word character, and the first after
// a non-word state starts a new word.
class TWordCounter {
 public:
  // table: where the words go (their first 255 characters), or nullptr to
  // count only. The words of the text are tallied by their bytes and go into
  // the table when the text is finished, each distinct form once in the
  // order of its first occurrence, which gives the table of adding them one
  // by one; a text given up before its end adds none.
  TWordCounter(const TagsState& state, THashStrings* table, bool vector = TByteSetMask::VectorUnitPresent());

  // Classifies buffer[from, buffer's end), continuing the state of the
  // previous call; the bytes before from are not looked at again, a
  // part-of-speech tag start is looked for up to the buffer's end.
  void Classify(std::string_view buffer, std::size_t from);
  // Ends the text: a word running to its end is counted, and the text's
  // words go into the table.
  void Finish();

  std::int32_t Words = 0;

 private:
  enum class State { Separator, Word, Tag, PosTag };
  // Kinds of a character; 0 is a word character.
  static constexpr std::uint8_t kSeparator = 1;
  static constexpr std::uint8_t kTagStart = 2;  // starts a tag that is skipped
  static constexpr std::uint8_t kPosStart = 4;  // may start a part-of-speech tag

  // A character that may start a tag.
  void ClassifyOne(std::string_view buffer, std::size_t at);
  // Adds the words among the first limit bytes at bytes (word: their word
  // characters, inWord: a word runs on from before them) to the table.
  void KeepWords(const unsigned char* bytes, std::uint64_t word, std::size_t limit, bool inWord);
  bool StartsPosTag(std::string_view rest) const;
  void EndWord(State next);

  THashStrings* table_;
  std::unique_ptr<TWordTally> tally_;  // with a table, unless a word may hold a zero byte
  std::vector<std::string> posStarts_;
  std::array<std::uint8_t, 256> kinds_{};
  TByteSetMask wordChars_;
  TByteSetMask tagStarts_;  // characters that may open a tag or part-of-speech tag
  TByteSetMask tagStops_;   // characters that end a tag
  TByteSetMask posStops_;   // characters that end a part-of-speech tag
  State state_ = State::Separator;
  std::string word_;
};

// Writes to the front of breaks the positions (bufferStart + offset) of the
// line breaks among buffer's bytes from fresh on, and returns how many: every
// carriage return; in a block without one, every line feed, less one that
// directly follows a carriage return (which may end the previous block).
// breaks must hold buffer.size() - fresh + kPositionSlack values.
std::size_t FindLineBreaks(std::string_view buffer, std::size_t fresh, std::int32_t bufferStart,
                           std::span<std::int32_t> breaks);

}  // namespace korvane
