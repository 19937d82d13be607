// Corpus comparison: the current word list set against a reference list
// read from a saved word-list or batch frequency file. Every word of either
// list gets both counts, both percentages, their difference and the
// log-likelihood LL; the rows sort on three levels and are saved as a
// tab-separated table of the chosen columns.
#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "base/errors.h"
#include "language/hash_strings.h"
#include "frequency/word_list.h"

namespace korvane {

class LanguageState;
class TProgressForm;
struct FrequencyState;

struct TComparisonRow {
  std::int32_t CurrentCount = 0;
  float CurrentPct = 0;
  std::string Word;
  std::int32_t ReferenceCount = 0;
  float ReferencePct = 0;
  long double LL = 0;

  // "Pct Change": the difference of the percentages, in percentage points.
  long double PctChange() const {
    return static_cast<long double>(CurrentPct) - static_cast<long double>(ReferencePct);
  }
};

// A comparison that cannot be computed (a list without running words): the
// desktop program opens no window, the command line shows the message.
class EComparisonFailed : public Exception {
 public:
  using Exception::Exception;
};

// The reference list: its table (case-folded) and its running-word total.
struct TReferenceList {
  std::unique_ptr<THashStrings> Table;
  std::int32_t Total = 0;
};

struct TCorpusComparison {
  std::unique_ptr<THashStrings> Reference;  // the union of both word sets
  std::vector<TComparisonRow> Rows;
  // The running words of the current corpus and of the reference list.
  std::int32_t CurrentTotal = 0;
  std::int32_t ReferenceTotal = 0;
};

// The current list of a word-list window: rows added in row order to a
// case-folding table of half as many buckets as rows.
std::unique_ptr<THashStrings> CurrentListFromRows(const std::vector<TWordListRow>& rows,
                                                  const LanguageState& language);

// Reads a reference file into a case-folding table of bucketCount buckets,
// with the progress dialog "Corpus Frequency File". Throws Exception
// "Invalid frequency file!" when the first line has none of the four titles
// (or its total is not a number), Exception naming the line when a data line
// does not start with a count, the file layer's Exception when it cannot be
// read, and EAbort when the user declines to compute a missing total or
// cancels. User-interface thread; lets pending messages run.
TReferenceList ReadReferenceFile(FrequencyState& state, const std::string& path, int bucketCount);

// The rows of current (totalWords running words) against reference, in the
// reference table's order after the current words were added to it. Throws
// EComparisonFailed when either total is not positive.
std::vector<TComparisonRow> ComparisonRows(const THashStrings& current, std::int32_t totalWords,
                                           THashStrings& reference, std::int32_t referenceTotal,
                                           const LanguageState& language);

// The whole command: the current list from rows, the reference file, the rows.
TCorpusComparison CompareWithReference(FrequencyState& state, const std::vector<TWordListRow>& rows,
                                       std::int32_t totalWords, const std::string& referencePath);

// Sort keys: 0 "Unsorted", 1 "Current Count", 2 "Current Percent",
// 3 "Current Word", 4 "Reference Count", 5 "Reference Percent",
// 6 "Percent change", 7 "LL".
enum TComparisonKey : int {
  ckUnsorted, ckCurrentCount, ckCurrentPercent, ckCurrentWord, ckReferenceCount,
  ckReferencePercent, ckPercentChange, ckLL
};
struct TComparisonSort {
  TComparisonKey Key[3] = {ckUnsorted, ckUnsorted, ckUnsorted};
  bool Descending[3] = {false, false, false};
};
// "LL desc,Current Word": up to three levels by key caption or column
// heading (case ignored), each with an optional " desc" or " asc". False for
// an unknown name or more than three levels.
bool ParseComparisonSort(const std::string& text, TComparisonSort& sort);
// Compares two rows by one key (0 for ckUnsorted and for equal values);
// words compare in the language's collation with case.
int CompareComparisonRows(TComparisonKey key, const TComparisonRow& a, const TComparisonRow& b,
                          const LanguageState& language);
// Sorts rows level by level; words compare in the language's collation with
// case. Not stable.
void SortComparisonRows(std::vector<TComparisonRow>& rows, const TComparisonSort& sort,
                        const LanguageState& language);

// The grid's columns, in the order of the sort keys after ckUnsorted.
inline constexpr int kComparisonColumns = 7;
// The grid's column headings ("Current Count" ... "LL"), column 0..6.
const char* ComparisonHeading(int column);
// The sort keys' captions ("Unsorted" ... "LL"), key 0..7.
const char* ComparisonSortCaption(int key);
// The text of a cell, column 0..6: counts "%d", percentages and the change
// "%.4f%%", the word, LL "%.4f".
std::string ComparisonCell(const TComparisonRow& row, int column);
// The clipboard text of the block of rows top..bottom and columns
// left..right (inclusive); a single cell stands for the whole table. Each
// cell is followed by a tab and each row ends with CR LF.
std::string ComparisonClipboardText(const std::vector<TComparisonRow>& rows, int top, int left, int bottom,
                                    int right);

// The columns chosen for saving, in grid order.
struct TComparisonColumns {
  bool Show[7] = {true, true, true, true, true, true, true};
};
// The saved table: the chosen columns' headings joined by tabs, then one line
// per row; lines end with CR LF. With a progress object, a cancel stops after
// the current row.
void WriteComparisonFile(std::ostream& out, const std::vector<TComparisonRow>& rows,
                         const TComparisonColumns& columns, TProgressForm* progress = nullptr,
                         std::size_t maxRows = SIZE_MAX);
// Saves the table to path (through a temporary file) with the progress
// dialog "Corpus Comparision File" / "Saving...". Throws Exception "Unable to
// save to file \r\n" + path when it cannot be written.
void SaveComparisonFile(FrequencyState& state, const std::string& path, const std::vector<TComparisonRow>& rows,
                        const TComparisonColumns& columns);
// The printed table as text: the saved table's lines, at most maxLines rows
// (0: all), with the progress dialog "Corpus Comparision File" /
// "Printing...".
std::string ComparisonPrintText(FrequencyState& state, const std::vector<TComparisonRow>& rows,
                                const TComparisonColumns& columns, std::int32_t maxLines);

}  // namespace korvane
