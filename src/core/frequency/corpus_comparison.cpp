// Corpus comparison: reading the reference file, computing the rows with
// their log-likelihood, sorting them and writing the saved table.
#include "frequency/corpus_comparison.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "base/host.h"
#include "frequency/frequency_state.h"
#include "base/text_lines.h"
#include "base/ini_file.h"
#include "frequency/word_count.h"
#include "language/language.h"

namespace korvane {
namespace {

// The first line of a reference file must contain one of these titles somewhere in it; a file
// whose first line contains none of them is rejected as invalid.
constexpr const char* kReferenceTitles[] = {
    "Corpus Frequency List", "Alphabetical Word List", "Batch Frequency Data - Frequency Order",
    "Batch Frequency Data - Alphabetical Order"};

// Indexed by column number, in the same order that Cell uses. ParseComparisonSort also accepts
// these as sort names, mapping column c to key c + 1.
constexpr const char* kColumnHeadings[7] = {"Current Count", "Current Pct",   "Current Word", "Reference Count",
                                            "Reference Pct", "Pct Change",    "LL"};
// Indexed by sort key. Key 0 means unsorted, so each column's key is its column index plus one.
constexpr const char* kSortCaptions[8] = {"Unsorted",        "Current Count",     "Current Percent",
                                          "Current Word",    "Reference Count",   "Reference Percent",
                                          "Percent change",  "LL"};

// Every byte at or below the space character counts as blank, so tab, CR, LF and NUL are trimmed.
// The unsigned cast keeps bytes above 127 from reading as negative and being trimmed too.
bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= ' '; }

// Strips blanks from both ends; a line made only of blanks gives an empty string.
std::string Trimmed(const std::string& line) {
  std::size_t b = 0, e = line.size();
  while (b < e && IsBlankOrControl(line[b])) ++b;
  while (e > b && IsBlankOrControl(line[e - 1])) --e;
  return line.substr(b, e - b);
}

// A whole decimal number of at most 31 bits, or false.
bool ParseCount(const std::string& digits, std::int32_t& n) {
  // More than ten characters are refused before any arithmetic, so the 64-bit accumulator cannot
  // overflow. This also refuses a small number with leading zeros, such as eleven digits for 1. An
  // empty string fails, and n is left untouched on every failure.
  if (digits.empty() || digits.size() > 10) return false;
  std::int64_t v = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  // Ten digits can still exceed 31 bits: "2147483648" fails here.
  if (v > INT32_MAX) return false;
  n = static_cast<std::int32_t>(v);
  return true;
}

// Folds ASCII letters only; every other byte is kept as it is.
std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// The value is already a percentage: 1.5 becomes "1.5000%".
std::string Percent(long double v) {
  char text[64];
  std::snprintf(text, sizeof text, "%.4Lf%%", v);
  return text;
}

// Columns 0 to 6 follow kColumnHeadings; any other number falls through to the LL cell.
std::string Cell(const TComparisonRow& row, int column) {
  char text[64];
  switch (column) {
    case 0: return std::to_string(row.CurrentCount);
    case 1: return Percent(row.CurrentPct);
    case 2: return row.Word;
    case 3: return std::to_string(row.ReferenceCount);
    case 4: return Percent(row.ReferencePct);
    case 5: return Percent(row.PctChange());
    default:
      std::snprintf(text, sizeof text, "%.4Lf", row.LL);
      return text;
  }
}

// A three-way comparison that uses only operator<, so a NaN compares equal to anything.
template <typename T>
int Order(T a, T b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

}  // namespace

// Negative, zero or positive, as for a sort level. ckUnsorted and any unlisted key give 0, so that
// level never decides an order.
int CompareComparisonRows(TComparisonKey key, const TComparisonRow& a, const TComparisonRow& b,
                          const LanguageState& language) {
  switch (key) {
    case ckCurrentCount: return Order(a.CurrentCount, b.CurrentCount);
    case ckCurrentPercent: return Order(a.CurrentPct, b.CurrentPct);
    case ckCurrentWord: return language.CompareStr(a.Word, b.Word, false);
    case ckReferenceCount: return Order(a.ReferenceCount, b.ReferenceCount);
    case ckReferencePercent: return Order(a.ReferencePct, b.ReferencePct);
    case ckPercentChange: return Order(a.PctChange(), b.PctChange());
    case ckLL: return Order(a.LL, b.LL);
    default: return 0;
  }
}

// The bucket count passed is half the number of rows.
std::unique_ptr<THashStrings> CurrentListFromRows(const std::vector<TWordListRow>& rows,
                                                  const LanguageState& language) {
  auto table = std::make_unique<THashStrings>(static_cast<int>(rows.size() / 2), language);
  for (const TWordListRow& row : rows) table->AddCount(row.Word, row.Count);
  return table;
}

// The title must name a known list type. The total comes from "(N " in the title, or else, if the
// user agrees, from the sum of the counts. Data starts on the third line. Each data line is a
// leading count followed by a word, which is taken after the last blank. Cancelling the progress
// dialog throws EAbort.
TReferenceList ReadReferenceFile(FrequencyState& state, const std::string& path, int bucketCount) {
  const std::vector<std::string> lines = ReadTextLines(path);

  // The dialog is shown before the title is checked; the unique_ptr closes it on every throw
  // below.
  const std::unique_ptr<TProgressForm> progress = state.host.CreateProgress(false);
  progress->Caption = "Corpus Frequency File";
  progress->ProgressLabel = "Reading...";
  progress->Show();

  // An empty file has an empty title, which matches no known title and so is rejected.
  const std::string title = lines.empty() ? std::string() : lines.front();
  if (std::none_of(std::begin(kReferenceTitles), std::end(kReferenceTitles),
                   [&](const char* t) { return title.find(t) != std::string::npos; }))
    throw Exception("Invalid frequency file!");

  TReferenceList list;
  list.Table = std::make_unique<THashStrings>(bucketCount, state.Language);
  // The total is read from just after '(' up to the next space: "Corpus Frequency List (12345
  // words)" gives 12345.
  const std::size_t open = title.find('(');
  const bool computeTotal = open == std::string::npos;
  if (!computeTotal) {
    const std::size_t space = title.find(' ', open + 1);
    if (!ParseCount(title.substr(open + 1, space == std::string::npos ? std::string::npos : space - open - 1),
                    list.Total))
      throw Exception("Invalid frequency file!");
  } else if (!state.host.AskYesNo("Missing word count.\r\nDo you want to calculata it?", true)) {
    // Declining to compute the total cancels the whole comparison.
    throw EAbort();
  }

  std::int64_t sum = 0;
  // Index 0 is the title, and index 1 is skipped as well.
  for (std::size_t i = 2; i < lines.size(); ++i) {
    const std::string line = Trimmed(lines[i]);
    if (line.empty()) continue;
    std::size_t digits = 0;
    while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9') ++digits;
    std::int32_t count = 0;
    if (!ParseCount(line.substr(0, digits), count))
      throw Exception("Line " + std::to_string(i + 1) + " of " + path + " does not start with a count.");
    // A line with no inner blank, such as "123", uses the whole line as the word.
    const std::size_t last = line.find_last_of(" \t");
    list.Table->AddCount(last == std::string::npos ? line : line.substr(last + 1), count);
    sum += count;
    progress->ProgressBar = static_cast<int>(100 * (i + 1) / lines.size());
    progress->Update();
    state.host.ProcessMessages();
    // A nonzero Tag is how the dialog reports a cancel.
    if (progress->Tag != 0) throw EAbort();
  }
  // The computed sum is clamped to INT32_MAX so it fits Total.
  if (computeTotal) list.Total = static_cast<std::int32_t>(std::min<std::int64_t>(sum, INT32_MAX));
  return list;
}

// Throws when either total is zero or negative, since every percentage and expected count below
// divides by it. The reference table is modified: each word of the current list is added to it, so
// the rows cover words of both lists.
std::vector<TComparisonRow> ComparisonRows(const THashStrings& current, std::int32_t totalWords,
                                           THashStrings& reference, std::int32_t referenceTotal,
                                           const LanguageState& language) {
  if (totalWords <= 0) throw EComparisonFailed("The current corpus has no counted words to compare.");
  if (referenceTotal <= 0) throw EComparisonFailed("The reference list has no words to compare.");
  const THashStrings* folded = &current;
  std::unique_ptr<THashStrings> copy;
  // A table built here from language replaces one without case folding, and all current counts are
  // then looked up in that copy.
  if (!current.CaseFolding) {
    copy = std::make_unique<THashStrings>(current.EntryCount(), language);
    for (int i = 0; i < current.EntryCount(); ++i) copy->AddCount(current.WordAt(i), current.CountAt(i));
    folded = copy.get();
  }
  for (int i = 0; i < folded->EntryCount(); ++i) reference.AddWord(folded->WordAt(i), false);

  // Worked example: n1 = 1000, n2 = 9000, c1 = 10, c2 = 10 gives n = 10000, e1 = 2 and e2 = 18.
  // Then 2 × (10 ln 5 + 10 ln(10/18)) = 2 × (16.094 − 5.878) = 20.433.
  const long double n1 = totalWords;
  const long double n2 = referenceTotal;
  // The totals are summed in 64 bits because two large 32-bit totals can overflow int.
  const long double n = static_cast<long double>(static_cast<std::int64_t>(totalWords) + referenceTotal);
  std::vector<TComparisonRow> rows;
  rows.reserve(reference.EntryCount());
  for (int i = 0; i < reference.EntryCount(); ++i) {
    TComparisonRow row;
    row.Word = reference.WordAt(i);
    row.ReferenceCount = reference.CountAt(i);
    row.CurrentCount = folded->CountOf(row.Word);
    const long double c1 = row.CurrentCount;
    const long double c2 = row.ReferenceCount;
    row.CurrentPct = static_cast<float>(c1 / n1 * 100);
    row.ReferencePct = static_cast<float>(c2 / n2 * 100);
    // Widened for the same reason as n.
    const long double both = static_cast<long double>(static_cast<std::int64_t>(row.CurrentCount) + row.ReferenceCount);
    const long double e1 = n1 / n * both;
    const long double e2 = n2 / n * both;
    // A zero count adds nothing (0 ln 0 = 0) instead of taking the log of zero.
    const long double term1 = row.CurrentCount != 0 ? c1 * std::log(c1 / e1) : 0;
    const long double term2 = row.ReferenceCount != 0 ? c2 * std::log(c2 / e2) : 0;
    row.LL = (term1 + term2) * 2;
    if (!std::isfinite(row.LL)) row.LL = 0;  // never shown as NaN
    rows.push_back(std::move(row));
  }
  return rows;
}

// The reference table is sized by the current list's entry count. It is moved into the result only
// after the rows are computed from it; Total is a separate field, so it is still valid after the
// move.
TCorpusComparison CompareWithReference(FrequencyState& state, const std::vector<TWordListRow>& rows,
                                       std::int32_t totalWords, const std::string& referencePath) {
  const std::unique_ptr<THashStrings> current = CurrentListFromRows(rows, state.Language);
  TReferenceList reference = ReadReferenceFile(state, referencePath, current->EntryCount());
  TCorpusComparison comparison;
  comparison.Rows = ComparisonRows(*current, totalWords, *reference.Table, reference.Total, state.Language);
  comparison.Reference = std::move(reference.Table);
  comparison.CurrentTotal = totalWords;
  comparison.ReferenceTotal = reference.Total;
  return comparison;
}

// No bounds check: column must be 0 to 6 and key 0 to 7.
const char* ComparisonHeading(int column) { return kColumnHeadings[column]; }

const char* ComparisonSortCaption(int key) { return kSortCaptions[key]; }

std::string ComparisonCell(const TComparisonRow& row, int column) { return Cell(row, column); }

// A single-cell selection copies the whole table. Rows end in CRLF, and every cell, including the
// last in a row, is followed by a tab. The bounds are clamped to the rows and the seven columns.
std::string ComparisonClipboardText(const std::vector<TComparisonRow>& rows, int top, int left, int bottom,
                                    int right) {
  if (top == bottom && left == right) {
    top = 0;
    left = 0;
    bottom = static_cast<int>(rows.size()) - 1;
    right = 6;
  }
  std::string text;
  for (int r = std::max(top, 0); r <= bottom && r < static_cast<int>(rows.size()); ++r) {
    for (int c = std::max(left, 0); c <= right && c < 7; ++c) text += Cell(rows[static_cast<std::size_t>(r)], c) + '\t';
    text += "\r\n";
  }
  return text;
}

// Reads up to three comma-separated levels, each a sort caption or a column heading with an
// optional " asc" or " desc". For example, "LL desc, current word" gives key 7 descending, then
// key 3. On an unknown name or a fourth level it returns false and leaves sort unchanged.
bool ParseComparisonSort(const std::string& text, TComparisonSort& sort) {
  TComparisonSort result;
  int level = 0;
  std::size_t start = 0;
  // Using <= lets the item after the last comma be read; start then passes the end.
  while (start <= text.size()) {
    std::size_t comma = text.find(',', start);
    if (comma == std::string::npos) comma = text.size();
    std::string item = Lower(Trimmed(text.substr(start, comma - start)));
    start = comma + 1;
    if (item.empty()) continue;
    bool descending = false;
    // The name must be longer than the suffix, so a bare "desc" is taken as a name and fails.
    for (const char* suffix : {" desc", " asc"}) {
      const std::string s = suffix;
      if (item.size() > s.size() && item.compare(item.size() - s.size(), s.size(), s) == 0) {
        descending = s == " desc";
        item = Trimmed(item.substr(0, item.size() - s.size()));
      }
    }
    int key = -1;
    for (int k = 0; k < 8; ++k)
      if (item == Lower(kSortCaptions[k])) key = k;
    // Headings are tried only when no caption matched: "pct change" becomes key 6.
    for (int c = 0; c < 7 && key < 0; ++c)
      if (item == Lower(kColumnHeadings[c])) key = c + 1;
    if (key < 0 || level == 3) return false;
    result.Key[level] = static_cast<TComparisonKey>(key);
    result.Descending[level] = descending;
    ++level;
  }
  sort = result;
  return true;
}

void SortComparisonRows(std::vector<TComparisonRow>& rows, const TComparisonSort& sort,
                        const LanguageState& language) {
  // When all three levels are unsorted, the rows keep the order they were built in.
  if (sort.Key[0] == ckUnsorted && sort.Key[1] == ckUnsorted && sort.Key[2] == ckUnsorted) return;
  // std::sort is not stable, so rows equal on every level end up in no fixed order.
  std::sort(rows.begin(), rows.end(), [&](const TComparisonRow& a, const TComparisonRow& b) {
    for (int level = 0; level < 3; ++level) {
      int c = CompareComparisonRows(sort.Key[level], a, b, language);
      if (sort.Descending[level]) c = -c;
      if (c != 0) return c < 0;
    }
    return false;
  });
}

// Writes a header of the shown columns, then at most maxRows rows, tab-separated and ending in
// CRLF. A cancel stops the writing after the current row.
void WriteComparisonFile(std::ostream& out, const std::vector<TComparisonRow>& rows,
                         const TComparisonColumns& columns, TProgressForm* progress, std::size_t maxRows) {
  auto writeLine = [&](auto cellOf) {
    bool first = true;
    for (int c = 0; c < 7; ++c) {
      if (!columns.Show[c]) continue;
      if (!first) out << '\t';
      out << cellOf(c);
      first = false;
    }
    out << "\r\n";
  };
  writeLine([](int c) { return std::string(kColumnHeadings[c]); });
  for (std::size_t i = 0; i < rows.size() && i < maxRows; ++i) {
    writeLine([&](int c) { return Cell(rows[i], c); });
    if (progress != nullptr) {
      // The percentage is measured against all rows, even when maxRows is smaller.
      progress->ProgressBar = static_cast<int>(100 * (i + 1) / rows.size());
      progress->Update();
      if (progress->Tag != 0) break;
    }
  }
}

namespace {

// The progress dialog of saving and printing a comparison.
std::unique_ptr<TProgressForm> ComparisonProgress(FrequencyState& state, const char* label) {
  std::unique_ptr<TProgressForm> progress = state.host.CreateProgress(false);
  progress->Caption = "Corpus Comparision File";
  progress->ProgressLabel = label;
  progress->Show();
  return progress;
}

}  // namespace

void SaveComparisonFile(FrequencyState& state, const std::string& path, const std::vector<TComparisonRow>& rows,
                        const TComparisonColumns& columns) {
  const std::unique_ptr<TProgressForm> progress = ComparisonProgress(state, "Saving...");
  std::ostringstream text;
  WriteComparisonFile(text, rows, columns, progress.get());
  WriteFileAtomically(path, text.str(), UnableToSaveMessage(path));
}

// A maxLines of zero or less means no limit. The limit counts data rows only; the header line is
// written in addition.
std::string ComparisonPrintText(FrequencyState& state, const std::vector<TComparisonRow>& rows,
                                const TComparisonColumns& columns, std::int32_t maxLines) {
  const std::unique_ptr<TProgressForm> progress = ComparisonProgress(state, "Printing...");
  std::ostringstream text;
  WriteComparisonFile(text, rows, columns, progress.get(),
                      maxLines > 0 ? static_cast<std::size_t>(maxLines) : SIZE_MAX);
  return text.str();
}

}  // namespace korvane
