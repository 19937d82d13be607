// Word-list rows, status text and the saved word-list file.
#include "frequency/word_list.h"

#include <cstdio>
#include <sstream>

#include "base/busy_flags.h"
#include "corpus/corpus_texts.h"
#include "corpus/unfinished_urls.h"
#include "frequency/frequency_state.h"
#include "base/ini_file.h"
#include "frequency/word_count.h"

namespace korvane {
namespace {

// Only a count whose formatted digits are exactly "1" keeps the noun singular. So 1 gives "1
// word", while 0 gives "0 words" and 2 gives "2 words".
std::string Counted(std::int64_t n, const std::string& noun) {
  const std::string digits = WithThousands(n);
  return digits + " " + noun + (digits == "1" ? "" : "s");
}

}  // namespace

// The table is sorted in place, so the order it is left in outlasts this call. With foUnsorted,
// rows follow whatever order the table already has.
std::vector<TWordListRow> WordListRows(THashStrings& table, TFreqOrder order, std::int32_t base,
                                       const FrequencyState& state) {
  const TFreqSettings& settings = state.FreqSettings;
  if (order != foUnsorted) table.SortBy(order);
  std::vector<TWordListRow> rows;
  for (int i = 0; i < table.EntryCount(); ++i) {
    const std::int32_t n = table.CountAt(i);
    // An entry is kept only if its count passes the frequency limits and its word is not a stop
    // word. The stop-list test uses the IgnoreCase setting.
    if (!settings.WithinLimits(n) || state.StopList.IsStopWord(table.WordAt(i), settings.IgnoreCase)) continue;
    // The percentage is narrowed to float when it is stored in the row.
    rows.push_back({n, static_cast<float>(Percentage(n, base)), table.WordAt(i)});
    // The limit is checked after the push, so the first passing entry always yields a row even
    // when MaximumLines is 0 or less. With MaximumLines 3, the loop stops right after the third
    // row is added.
    if (static_cast<std::int32_t>(rows.size()) >= settings.MaximumLines) break;
  }
  return rows;
}

// These totals ignore the frequency limits and MaximumLines, so they can exceed what the rows
// show. For example, with entries "the" 5 (a stop word), "cat" 2 and "dog" 1, the result is "3
// words, 2 types".
std::string WordListStatusText(const THashStrings& table, const FrequencyState& state) {
  std::int64_t tokens = 0;
  std::int64_t types = 0;
  for (int i = 0; i < table.EntryCount(); ++i) {
    if (state.StopList.IsStopWord(table.WordAt(i), state.FreqSettings.IgnoreCase)) continue;
    tokens += table.CountAt(i);
    ++types;
  }
  return Counted(tokens, "word") + ", " + Counted(types, "type");
}

bool BuildCorpusWordList(FrequencyState& state, bool alphabetical, TWordList& list) {
  // The unfinished-URLs question is asked before the busy flag is set, so declining leaves no busy
  // state behind.
  if (!ConfirmUnfinishedURLs(state.host, state.corpus, TUnfinishedWork::Frequency)) return false;
  // The busy scope spans the possible corpus count and the list building, and it ends on every
  // return.
  BusyScope busy(state.Busy, BusyKind::WordList);
  // If the table cannot be made, list is returned untouched.
  if (!EnsureCorpusWordTable(state)) return false;
  THashStrings& table = *state.CorpusWordTable;
  list.Caption = alphabetical ? kAlphabeticalListCaption : kFrequencyListCaption;
  // The percentages are taken of the corpus's total running words.
  list.Rows = WordListRows(table, alphabetical ? foAlphabetical : foFrequency, state.corpus.TotalWords, state);
  // The status text does not depend on table order, so sorting in WordListRows does not change it.
  list.StatusText = WordListStatusText(table, state);
  return true;
}

// The result has one entry per input row, in the same order, and each dispersion is looked up by
// the row's word.
std::vector<TDispersionRow> WithDispersion(const std::vector<TWordListRow>& rows, const TPartCounts& parts) {
  std::vector<TDispersionRow> result;
  result.reserve(rows.size());
  for (const TWordListRow& row : rows) result.push_back({row, parts.DispersionOfWord(row.Word)});
  return result;
}

std::vector<TStatColumn<TDispersionRow>> DispersionColumns() {
  using Row = TDispersionRow;
  // This wraps a field reader so that a row whose dispersion is not defined gives an empty
  // optional, both for its cell text and for its numeric value.
  const auto number = [](auto field) {
    return [field](const Row& r) { return r.Dispersion.Defined ? field(r.Dispersion) : std::optional<double>(); };
  };
  const auto range = number([](const TDispersion& d) { return std::optional<double>(d.Range); });
  const auto rangePercent = number([](const TDispersion& d) { return std::optional<double>(d.RangePercent); });
  const auto juilland = number([](const TDispersion& d) { return d.JuillandD; });
  const auto dp = number([](const TDispersion& d) { return std::optional<double>(d.DP); });
  const auto dpNorm = number([](const TDispersion& d) { return d.DPnorm; });
  return {
      {"Count", false, [](const Row& r) { return CountCell(r.Row); },
       [](const Row& r) { return std::optional<double>(r.Row.Count); }},
      {"Pct", false, [](const Row& r) { return PercentageCell(r.Row); },
       [](const Row& r) { return std::optional<double>(r.Row.Percentage); }},
      {"Word", true, [](const Row& r) { return r.Row.Word; }, nullptr},
      {"Range", false, [](const Row& r) { return r.Dispersion.Defined ? std::to_string(r.Dispersion.Range) : ""; },
       range},
      {"Range %", false, [=](const Row& r) { return StatPercentCell(rangePercent(r)); }, rangePercent},
      {"Juilland's D", false, [=](const Row& r) { return StatNumberCell(juilland(r)); }, juilland},
      {"DP", false, [=](const Row& r) { return StatNumberCell(dp(r)); }, dp},
      {"DPnorm", false, [=](const Row& r) { return StatNumberCell(dpNorm(r)); }, dpNorm},
  };
}

std::string CountCell(const TWordListRow& row) { return std::to_string(row.Count); }

std::string PercentageCell(const TWordListRow& row) {
  char text[48];
  // The format gives four decimals and a percent sign, so 12.5 becomes "12.5000%".
  std::snprintf(text, sizeof text, "%1.4f%%", static_cast<double>(row.Percentage));
  return text;
}

void WriteWordListFile(std::ostream& out, const TWordList& list, std::int32_t totalWords,
                       std::int32_t maxLines, bool withFrequencies) {
  out << list.Caption << " (" << totalWords << " words)\r\n\r\n";
  std::size_t n = list.Rows.size();
  // A maxLines of 0 or less writes every row. With 10 rows and maxLines 3, only the first 3 are
  // written.
  if (maxLines > 0 && static_cast<std::size_t>(maxLines) < n) n = static_cast<std::size_t>(maxLines);
  for (std::size_t i = 0; i < n; ++i) {
    const TWordListRow& row = list.Rows[i];
    // Without frequencies each line holds the word alone.
    if (withFrequencies) out << CountCell(row) << '\t' << PercentageCell(row) << '\t';
    out << row.Word << "\r\n";
  }
}

void SaveWordListFile(const std::string& path, const TWordList& list, std::int32_t totalWords,
                      std::int32_t maxLines, bool withFrequencies) {
  // The whole text is built in memory first, so the file is written by one WriteFileAtomically
  // call.
  std::ostringstream text;
  WriteWordListFile(text, list, totalWords, maxLines, withFrequencies);
  WriteFileAtomically(path, text.str(), UnableToSaveMessage(path));
}

std::string WordListClipboardText(const std::vector<TWordListRow>& rows, const std::vector<int>& indexes) {
  std::string text;
  for (std::size_t i = 0; i < indexes.size(); ++i) {
    const TWordListRow& row = rows[static_cast<std::size_t>(indexes[i])];
    // The separator goes before every row but the first, so there is no trailing CR LF, and an
    // empty indexes list gives an empty string.
    if (i > 0) text += "\r\n";
    // Unlike the saved file, the clipboard always includes the count and percentage cells.
    text += CountCell(row) + '\t' + PercentageCell(row) + '\t' + row.Word;
  }
  return text;
}

}  // namespace korvane
