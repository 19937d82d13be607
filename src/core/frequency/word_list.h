// Word lists: the rows a word-list window shows (filtered by the frequency
// limits and the stop list, at most MaximumLines of them), the status text
// "N words, M types", and the saved word-list file. The same rows serve the
// results of advanced collocation, whose percentages are of the hits.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "frequency/dispersion.h"
#include "frequency/stat_table.h"
#include "language/hash_strings.h"

namespace korvane {

struct FrequencyState;

struct TWordListRow {
  std::int32_t Count = 0;
  float Percentage = 0;  // of the window's base
  std::string Word;
};

// A row of a word list with its dispersion over the corpus's parts.
struct TDispersionRow {
  TWordListRow Row;
  TDispersion Dispersion;
};

// Captions of the two corpus word lists.
inline constexpr const char* kFrequencyListCaption = "Corpus Frequency List";
inline constexpr const char* kAlphabeticalListCaption = "Alphabetical Word List";

// A word-list window's contents: a caption and rows in display order.
struct TWordList {
  std::string Caption;
  std::vector<TWordListRow> Rows;
  std::string StatusText;
};

// The rows of table: sorted alphabetically for order foAlphabetical, by
// frequency for foFrequency, kept as they are for foUnsorted; every entry
// that passes the list filter, with count / base * 100, until MaximumLines
// rows are made (at least one row is made when any entry passes).
std::vector<TWordListRow> WordListRows(THashStrings& table, TFreqOrder order, std::int32_t base,
                                       const FrequencyState& state);

// "N words, M types" over every entry of table that is not a stop word
// (frequency limits do not apply), numbers with thousands separators.
std::string WordListStatusText(const THashStrings& table, const FrequencyState& state);

// Builds a corpus word list (frequency order, or alphabetical) from
// CorpusWordTable, counting the corpus first when needed. Returns false when
// the count was cancelled. When URLs are still loading asks first and returns
// false on No. Lets pending messages run.
bool BuildCorpusWordList(FrequencyState& state, bool alphabetical, TWordList& list);

// The saved word list: caption + " (" + totalWords + " words)", an empty
// line, then up to maxLines rows (0: all) as count, tab, percentage, tab,
// word, or the word alone. Lines end with CR LF.
void WriteWordListFile(std::ostream& out, const TWordList& list, std::int32_t totalWords,
                       std::int32_t maxLines, bool withFrequencies);

// Writes the saved word list to path through a temporary file. Throws
// Exception "Unable to save to file \r\n" + path; the old file is then kept.
void SaveWordListFile(const std::string& path, const TWordList& list, std::int32_t totalWords,
                      std::int32_t maxLines, bool withFrequencies);

// The clipboard text of the rows at the given indexes (in that order): the
// cells of a row joined by a tab, rows joined by CR LF, none after the last.
std::string WordListClipboardText(const std::vector<TWordListRow>& rows, const std::vector<int>& indexes);

// The rows with their dispersion from the corpus's part counts.
std::vector<TDispersionRow> WithDispersion(const std::vector<TWordListRow>& rows, const TPartCounts& parts);
// The columns of a word list with dispersion: "Count", "Pct", "Word",
// "Range", "Range %", "Juilland's D", "DP", "DPnorm".
std::vector<TStatColumn<TDispersionRow>> DispersionColumns();

// "%d", "%1.4f%%": the count and percentage cells of a row.
std::string CountCell(const TWordListRow& row);
std::string PercentageCell(const TWordListRow& row);


}  // namespace korvane
