// The corpus word count: every word of every text counted into one frequency
// table, with progress and cancel, and the plain-text frequency lines that
// batch frequency files are made of.
#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "language/hash_strings.h"

namespace korvane {

struct FrequencyState;
class TPartCounts;

// Longest word kept by the count; longer runs are counted under their start.
inline constexpr int kMaxCountedWordLength = 64;
// The count touches the user interface after a block of a text (at most
// 8,192 bytes) once 200 ms have passed.
inline constexpr std::uint32_t kCountCheckMillis = 200;

// An empty corpus word table: 4096 buckets, the current language, case
// folded when the frequency option IgnoreCase is on.
std::unique_ptr<THashStrings> NewCorpusWordTable(const FrequencyState& state);

// Counts every text into a new table (4096 buckets, CaseFolding = IgnoreCase;
// tags left out when SkipTags) with the progress dialog "Counting words in
// corpus". Returns the table sorted by frequency and sets TotalWords, or
// none when the user cancelled (TotalWords unchanged). User-interface thread;
// lets pending messages run.
//
// With parts, the count also cuts the corpus into parts and hands parts the
// tally at the end of each: every text is a part, or, with wordsPerPart
// above 0, every wordsPerPart running words are (the last part takes the
// rest); the parts' words are folded as the table's at the end.
std::unique_ptr<THashStrings> CountCorpusWords(FrequencyState& state, TPartCounts* parts = nullptr,
                                               std::uint64_t wordsPerPart = 0);
// Counts the corpus with its parts (see CountCorpusWords): the texts, or
// kSingleTextParts parts of equal word counts for a corpus of one text
// (counting it first when its word count is not known). The table counted
// becomes CorpusWordTable. Returns none when the count was cancelled. Lets
// pending messages run.
std::unique_ptr<TPartCounts> CountCorpusParts(FrequencyState& state);
// Counts the corpus when CorpusWordTable is absent and stores the result,
// telling the frame that the corpus information changed. Returns whether a
// table exists afterwards. Lets pending messages run.
bool EnsureCorpusWordTable(FrequencyState& state);

// A count as a percentage of total (0 when total is not positive).
long double Percentage(std::int32_t count, std::int32_t total);

// One line of a batch frequency file.
struct TFrequencyLine {
  std::int32_t Count = 0;
  long double Percentage = 0;  // of TotalWords
  const std::string* Word = nullptr;  // in the table
};
// Sorts table (alphabetically or by frequency) and gives the line of every
// entry that passes the list filter (frequency limits, stop list), in order.
std::vector<TFrequencyLine> FrequencyLines(THashStrings& table, bool alphabetical, const FrequencyState& state);
// Sorts table (alphabetically or by frequency) and writes one line
// "%10.d: %1.4f%% %s" (count, percentage of TotalWords, word) with CR LF for
// every entry that passes the list filter. Stream errors are the caller's.
void WriteFrequencyLines(std::ostream& out, THashStrings& table, bool alphabetical,
                         const FrequencyState& state);
// The batch frequency file: its title, a line of 38 hyphens, then the
// frequency lines of CorpusWordTable. With no table (a cancelled count)
// nothing is written. Runs EnsureCorpusWordTable first.
void WriteBatchFrequencyFile(std::ostream& out, FrequencyState& state, bool alphabetical);
// The batch frequency file at path: created (empty) at once, then written as
// above. Throws Exception "Unable to save to file \r\n" + path when it cannot
// be created or written. Lets pending messages run.
void SaveBatchFrequencyFile(const std::string& path, FrequencyState& state, bool alphabetical);

}  // namespace korvane
