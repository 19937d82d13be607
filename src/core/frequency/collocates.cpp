// Collocate tables of a concordance: building, counting, ranking, shading
// switch, and the collocation table rows and file.
#include "frequency/collocates.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <sstream>

#include "base/busy_flags.h"
#include "base/errors.h"
#include "base/host.h"
#include "base/ini_file.h"
#include "frequency/frequency_state.h"
#include "language/hash_strings.h"
#include "results/concord_items.h"

namespace korvane {
namespace {

constexpr int kSmallTableBuckets = 256;
constexpr int kLargeTableDivisor = 64;
// Words are folded or cut to this many bytes before they are counted.
constexpr std::size_t kMaxCollocWordLength = 256;

// The word of a slot as it is counted: lower-cased when IgnoreCase, cut to
// 256 bytes.
std::string CollocKey(std::string_view word, const FrequencyState& state) {
  // substr takes the whole word when it is shorter than 256 bytes; the cut comes before
  // lower-casing, so the limit applies to the original bytes.
  std::string key(word.substr(0, kMaxCollocWordLength));
  if (state.FreqSettings.IgnoreCase) state.Language.LowerCaseInPlace(key);
  return key;
}

bool ValidRange(int first, int last) { return first >= 1 && last <= 8 && first <= last; }

// CollocTables is indexed from 0 while slots count from 1; the pointer is null for a slot never
// built or already freed.
THashStrings* Table(TConcordItems& items, int slot) { return items.CollocTables[slot - 1].get(); }

// A summary updated word by word loses a count that drops out of it while
// full and later comes back in reach, so words of that count would not be
// shaded. Once the counts are final the summaries are rebuilt from them.
void RebuildSummaries(TConcordItems& items) {
  if (!ValidRange(items.CollocFirst, items.CollocLast)) return;
  for (int slot = items.CollocFirst; slot <= items.CollocLast; ++slot) {
    THashStrings* table = Table(items, slot);
    if (table == nullptr) continue;
    // Dropping the capacity to 0 and restoring it is what triggers the rebuild; a table whose
    // capacity is already 0 stays at 0.
    const int capacity = table->TopCapacity();
    table->SetTopCapacity(0);
    table->SetTopCapacity(capacity);
  }
}

}  // namespace

const char* CollocSlotName(int slot) {
  static constexpr const char* kNames[8] = {"4-Left",  "3-Left",  "2-Left",  "1-Left",
                                            "1-Right", "2-Right", "3-Right", "4-Right"};
  return slot >= 1 && slot <= 8 ? kNames[slot - 1] : "";
}

bool CollocatesBuilt(const TConcordItems& items, int first, int last) {
  // Only an exact match of the stored range counts: tables built for 3..6 do not serve a request
  // for 2..7, and after FreeCollocates the null tables make this false though the range is still
  // stored.
  if (items.CollocFirst != first || items.CollocLast != last || !ValidRange(first, last)) return false;
  for (int slot = first; slot <= last; ++slot)
    if (!items.CollocTables[slot - 1]) return false;
  return true;
}

void CountCollocates(TConcordItems& items, const FrequencyState& state, const TConcordItem& hit) {
  // Works on the stored range, not a given one, so BuildCollocates must store the range before
  // counting.
  if (!ValidRange(items.CollocFirst, items.CollocLast)) return;
  for (int slot = items.CollocFirst; slot <= items.CollocLast; ++slot) {
    THashStrings* table = Table(items, slot);
    const std::optional<std::string_view> word = items.Word(hit, slot);
    if (table == nullptr || !word) continue;
    const std::string key = CollocKey(*word, state);
    if (!state.StopList.IsStopWord(key, state.FreqSettings.IgnoreCase)) table->AddWord(key, true);
  }
}

void RankCollocates(TConcordItems& items, const FrequencyState& state, TConcordItem& hit) {
  if (!ValidRange(items.CollocFirst, items.CollocLast)) return;
  for (int slot = items.CollocFirst; slot <= items.CollocLast; ++slot) {
    THashStrings* table = Table(items, slot);
    const std::optional<std::string_view> word = items.Word(hit, slot);
    if (table == nullptr || !word) continue;
    // Looked up with the same CollocKey as CountCollocates, so folding and cutting match the
    // stored keys.
    const std::int32_t c = table->CountOf(CollocKey(*word, state));
    // A word seen once, or not at all, gets no rank without asking the table; a negative TopRank
    // also maps to kNoRank.
    const int rank = c >= 2 ? table->TopRank(c) : -1;
    hit.CollocateRanks[slot] = rank < 0 ? kNoRank : static_cast<std::uint8_t>(rank);
  }
}

void RankAllCollocates(TConcordItems& items, const FrequencyState& state) {
  for (int i = 0; i < items.Count(); ++i) RankCollocates(items, state, items.Item(i));
}

void FreeCollocates(TConcordItems& items) {
  // Frees all eight tables whatever the stored range, and leaves CollocFirst and CollocLast as
  // they are.
  for (auto& table : items.CollocTables) table.reset();
}

void BuildCollocates(TConcordItems& items, FrequencyState& state, int first, int last) {
  if (!ValidRange(first, last)) throw Exception("Internal error: collocate slots out of range");
  const int hits = items.Count();
  const std::unique_ptr<TProgressForm> progress = state.host.CreateProgress(false);
  progress->Caption = "Generating collocation";
  if (hits > kCollocCheckHits) progress->Show();
  try {
    // Stored before counting because CountCollocates and RebuildSummaries read the range from
    // items.
    items.CollocFirst = static_cast<std::uint8_t>(first);
    items.CollocLast = static_cast<std::uint8_t>(last);
    // 16383 hits give 256 buckets, 16384 give 256 from the division as well, and 20000 give 312.
    const int buckets = hits > kCollocLargeConcordance ? hits / kLargeTableDivisor : kSmallTableBuckets;
    for (int slot = first; slot <= last; ++slot) {
      auto& table = items.CollocTables[slot - 1];
      if (table)
        table->Clear();
      else
        table = std::make_unique<THashStrings>(buckets, state.Language);
      // Keys arrive already folded by CollocKey when IgnoreCase is set, so the table compares them
      // as given.
      table->CaseFolding = false;
      table->SetTopCapacity(items.CollocOn ? state.FreqSettings.CollocHighliteFirst : 0);
    }
    for (int i = 0; i < hits; ++i) {
      CountCollocates(items, state, items.Item(i));
      // Polls at hit 0 and at every 256th after it: with 600 hits at 0, 256 and 512, showing 0, 42
      // and 85 percent; 100LL keeps 100 * i from overflowing int.
      if (i % kCollocCheckHits == 0) {
        progress->ProgressBar = hits > 0 ? static_cast<int>(100LL * i / hits) : 0;
        progress->Update();
        state.host.ProcessMessages();
        // A nonzero Tag after the pending messages have run is taken as a cancel.
        if (progress->Tag != 0) throw EAbort();
      }
    }
    // Summaries and ranks are redone only once every hit is counted, so each rank reflects the
    // final counts.
    RebuildSummaries(items);
    RankAllCollocates(items, state);
    for (int slot = first; slot <= last; ++slot) Table(items, slot)->SortBy(foFrequency);
  } catch (...) {
    FreeCollocates(items);
    throw;
  }
}

void SetCollocHighlight(TConcordItems& items, FrequencyState& state, bool on) {
  // Asking for the current state does nothing; turning shading off only clears the flag and keeps
  // the tables and ranks.
  if (on == items.CollocOn) return;
  // Set before any build so that BuildCollocates gives the tables the highlight capacity instead
  // of 0.
  items.CollocOn = on;
  if (!on) return;
  const int span = state.FreqSettings.CollocationSpan;
  const int first = SpanFirstSlot(span);
  const int last = SpanLastSlot(span);
  if (CollocatesBuilt(items, first, last)) {
    for (int slot = first; slot <= last; ++slot) Table(items, slot)->SetTopCapacity(state.FreqSettings.CollocHighliteFirst);
    RankAllCollocates(items, state);
  } else {
    BuildCollocates(items, state, first, last);
  }
}

bool CollocatesForWindow(TConcordItems& items, FrequencyState& state, int& first, int& last) {
  const int span = state.FreqSettings.CollocationSpan;
  first = SpanFirstSlot(span);
  last = SpanLastSlot(span);
  if (CollocatesBuilt(items, first, last)) return true;
  BusyScope busy(state.Busy, BusyKind::Collocation);
  BusyCursor cursor(state.host);
  struct StatusScope {
    Host& host;
    ~StatusScope() { host.StatusText(""); }
  } status{state.host};
  state.host.StatusText(" Generating frequency statistics... ");
  BuildCollocates(items, state, first, last);
  return CollocatesBuilt(items, first, last);
}

void UpdateCollocHighlightCount(TConcordItems& items, FrequencyState& state) {
  // Without shading, the new count is applied later by SetCollocHighlight when it turns shading
  // on.
  if (!items.CollocOn || !ValidRange(items.CollocFirst, items.CollocLast)) return;
  for (int slot = items.CollocFirst; slot <= items.CollocLast; ++slot)
    if (THashStrings* table = Table(items, slot)) table->SetTopCapacity(state.FreqSettings.CollocHighliteFirst);
  RankAllCollocates(items, state);
}

void CollocatesAfterAdd(TConcordItems& items, FrequencyState& state, bool highlightDuringSearch) {
  // At exactly the 100th hit the build counts every hit, the new one included, so returning here
  // keeps it from being counted twice.
  if (highlightDuringSearch && items.Count() == kCollocHighlightAtHit && !items.CollocOn) {
    SetCollocHighlight(items, state, true);
    return;
  }
  if (!items.CollocOn || items.Count() == 0) return;
  TConcordItem& hit = items.Item(items.Count() - 1);
  CountCollocates(items, state, hit);
  // Only the new hit is ranked; earlier hits keep ranks taken from smaller counts until
  // CollocatesAfterSearch re-ranks all hits.
  RankCollocates(items, state, hit);
}

void CollocatesAfterSearch(TConcordItems& items, FrequencyState& state, bool highlightMark) {
  items.CollocColor = static_cast<std::int32_t>(state.ConcordConfig.CollocateFont.Color);
  if (!highlightMark) return;
  SetCollocHighlight(items, state, true);
  // Needed also when shading was already on during the search, since hits counted one by one left
  // the summaries and the earlier ranks out of date.
  RebuildSummaries(items);
  RankAllCollocates(items, state);
}

std::vector<TCollocRow> CollocationRows(TConcordItems& items, const FrequencyState& state, int first,
                                        int last, std::int32_t maxRows) {
  std::vector<TCollocRow> rows;
  // Tables not built for exactly first..last give no rows.
  if (!CollocatesBuilt(items, first, last)) return rows;
  const TFreqSettings& settings = state.FreqSettings;
  std::vector<int> cursor(static_cast<std::size_t>(last - first + 1), 0);
  // Tests the raw entry count, not the entries within the limits, so another row starts while a
  // slot holds only out-of-limit entries: counts 10, 5, 1 with 1 outside the limits give rows 10,
  // 5 and an empty one.
  auto remaining = [&] {
    for (int slot = first; slot <= last; ++slot)
      if (cursor[slot - first] < Table(items, slot)->EntryCount()) return true;
    return false;
  };
  for (int slot = first; slot <= last; ++slot) Table(items, slot)->SortBy(foFrequency);
  while (remaining() && (maxRows < 0 || static_cast<std::int32_t>(rows.size()) < maxRows)) {
    TCollocRow row;
    for (int slot = first; slot <= last; ++slot) {
      const THashStrings& table = *Table(items, slot);
      int& at = cursor[slot - first];
      while (at < table.EntryCount() && !settings.WithinLimits(table.CountAt(at))) ++at;
      if (at < table.EntryCount()) {
        // Rank is the row's index, the same for every cell of the row, so a column sorted by count
        // can return to this order.
        row.push_back(TCollocCell{table.CountAt(at), table.WordAt(at), static_cast<std::int32_t>(rows.size()), {}});
        ++at;
      } else {
        row.push_back(std::nullopt);
      }
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

std::string CollocationCaption(const std::string& pattern) {
  return pattern.empty() ? "Frequency Statistics" : "Frequency Statistics - [" + pattern + "]";
}

void WriteCollocateTable(std::ostream& out, TConcordItems& items, const FrequencyState& state,
                         const std::string& pattern, std::int32_t maxLines) {
  // Uses the stored range, not the current span; tables not built for it leave only the header
  // lines.
  const int first = items.CollocFirst;
  const int last = items.CollocLast;
  out << "Word: " << pattern << "\r\n\r\n";
  // Two tabs between names because each slot below takes a count column and a word column.
  for (int slot = first; slot <= last; ++slot) out << (slot > first ? "\t\t" : "") << CollocSlotName(slot);
  out << "\r\n";
  for (const TCollocRow& row : CollocationRows(items, state, first, last, maxLines > 0 ? maxLines : -1)) {
    for (std::size_t i = 0; i < row.size(); ++i) {
      if (i > 0) out << '\t';
      // An empty slot writes one tab, which together with the separator keeps the following slots
      // in their columns.
      if (row[i])
        out << row[i]->Count << '\t' << row[i]->Word;
      else
        out << '\t';
    }
    out << "\r\n";
  }
}

void SaveCollocateTable(const std::string& path, TConcordItems& items, const FrequencyState& state,
                        const std::string& pattern, std::int32_t maxLines) {
  std::ostringstream text;
  WriteCollocateTable(text, items, state, pattern, maxLines);
  WriteFileAtomically(path, text.str(), UnableToSaveMessage(path));
}

std::string CollocationClipboardText(const std::vector<TCollocRow>& rows) {
  std::string text;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (r > 0) text += "\r\n";
    for (std::size_t i = 0; i < rows[r].size(); ++i) {
      // Slots are joined by two tabs here, leaving an empty column, but by one tab in the saved
      // table; a row of 3 the and an empty slot gives 3, tab, the, then three tabs.
      if (i > 0) text += "\t\t";
      if (rows[r][i])
        text += std::to_string(rows[r][i]->Count) + '\t' + rows[r][i]->Word;
      else
        text += '\t';
    }
  }
  return text;
}

void MeasureCollocates(std::vector<TCollocRow>& rows, std::int32_t hits, const THashStrings* corpusTable,
                       std::int32_t totalWords) {
  for (TCollocRow& row : rows)
    for (std::optional<TCollocCell>& cell : row)
      if (cell)
        cell->Measures = corpusTable != nullptr
                             ? CollocateAssociation(cell->Word, cell->Count, hits, 1, *corpusTable, totalWords)
                             : TAssociation{};
}

namespace {

double KeyValue(const TCollocCell& cell, TCollocKey key) {
  switch (key) {
    case TCollocKey::ckMutualInformation:
      return cell.Measures.MutualInformation;
    case TCollocKey::ckTScore:
      return cell.Measures.TScore;
    case TCollocKey::ckLogLikelihood:
      return cell.Measures.LogLikelihood;
    case TCollocKey::ckCount:
      break;
  }
  // For the count key the rank is negated, so ranks 0, 1, 2 become 0, -1, -2 and the largest-first
  // sort restores the frequency order.
  return -cell.Rank;
}

}  // namespace

std::string CollocMeasureCell(const TCollocCell& cell, TCollocKey key) {
  if (!cell.Measures.Defined || key == TCollocKey::ckCount) return {};
  char text[32];
  std::snprintf(text, sizeof text, key == TCollocKey::ckLogLikelihood ? "%.2f" : "%.3f", KeyValue(cell, key));
  return text;
}

void SortCollocationColumn(std::vector<TCollocRow>& rows, std::size_t column, TCollocKey key) {
  std::vector<TCollocCell> cells;
  for (const TCollocRow& row : rows)
    if (column < row.size() && row[column]) cells.push_back(*row[column]);
  const bool byCount = key == TCollocKey::ckCount;
  std::stable_sort(cells.begin(), cells.end(), [&](const TCollocCell& a, const TCollocCell& b) {
    // Sorting by count treats every cell as defined; otherwise cells with defined measures come
    // first.
    const bool aDefined = byCount || a.Measures.Defined;
    const bool bDefined = byCount || b.Measures.Defined;
    if (aDefined != bDefined) return aDefined;
    const double x = KeyValue(a, key);
    const double y = KeyValue(b, key);
    // Equal values fall back to the frequency position, earlier first.
    return x != y ? x > y : a.Rank < b.Rank;
  });
  // Filled cells stand at the top of their column, so they go back in order.
  std::size_t next = 0;
  for (TCollocRow& row : rows)
    if (column < row.size() && row[column]) row[column] = std::move(cells[next++]);
}

}  // namespace korvane
