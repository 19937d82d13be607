// Advanced collocation: the "AdvancedColloc" section, the position and span
// keys of one hit, and the count over a concordance.
#include "frequency/advanced_collocation.h"

#include <algorithm>

#include "base/errors.h"
#include "base/host.h"
#include "base/ini_file.h"
#include "frequency/frequency_state.h"
#include "frequency/word_count.h"
#include "results/advanced_sort_settings.h"
#include "results/concord_items.h"

namespace korvane {
namespace {

constexpr const char* kSection = "AdvancedColloc";
// The key code of no position: not in kListOrder, so ListIndex gives -1 for it and PositionKey
// skips it, and CollocCaption gives "None".
constexpr std::uint8_t kNone = 10;
// Hits between checks for cancel, and the count of hits above which the progress window is shown.
constexpr int kCheckHits = 256;
// The collocation list left to right: 4L, 3L, 2L, 1L, search term, 1R .. 4R.
constexpr std::uint8_t kListOrder[9] = {1, 2, 3, 4, 0, 5, 6, 7, 8};
constexpr int kSearchTermIndex = 4;

// The place of a key code in the left-to-right list, e.g. 5 (1R) gives 5 and 1 (4L) gives 0; -1
// for a code not in the list.
int ListIndex(std::uint8_t code) {
  for (int i = 0; i < 9; ++i)
    if (kListOrder[i] == code) return i;
  return -1;
}

std::string CollocCaption(std::uint8_t code) {
  for (const TSortModeItem& item : CollocationModeItems())
    if (item.Code == code) return item.Caption;
  return "None";
}

// A caption is tried before a number, so only text that matches no caption reaches the older list.
std::uint8_t ReadPosition(const IniFile& ini, const char* key) {
  const std::string value = ini.ReadString(kSection, key, "");
  for (const TSortModeItem& item : CollocationModeItems())
    if (value == item.Caption) return item.Code;
  // The older list ran 3L .. 3R, then None: e.g. "4" reads as code 5 (1R) and "3" as 0 (the search
  // term).
  static constexpr std::uint8_t kOlderList[8] = {2, 3, 4, 0, 5, 6, 7, kNone};
  if (const auto n = PlainInteger(value); n && *n >= 0 && *n <= 7) return kOlderList[*n];
  return kNone;
}

}  // namespace

void ReadAdvancedColloc(const IniFile& ini, TAdvancedSortColOptions& options, TAdvancedCollocExtras& extras) {
  options.FirstKey = ReadPosition(ini, "First");
  options.FirstReverse = ini.ReadBool(kSection, "FirstReverse", false);
  options.SecondKey = ReadPosition(ini, "Second");
  options.SecondReverse = ini.ReadBool(kSection, "SecondReverse", false);
  options.ThirdKey = ReadPosition(ini, "Third");
  options.ThirdReverse = ini.ReadBool(kSection, "ThirdReverse", false);
  options.Custom = ini.ReadBool(kSection, "Custom", false);
  options.CustomText = ini.ReadString(kSection, "CustomText", "");
  // ShowFirst outside 0..1000 is moved to the nearer bound, not reset, unlike the span below.
  extras.ShowFirst = std::clamp(ini.ReadInteger(kSection, "ShowFirst", 0), 0, kMaxShowFirst);
  options.UseSpan = ini.ReadBool(kSection, "SpanCollocation", false);
  options.Span = ini.ReadInteger(kSection, "SpanNumber", kMinSpanNumber);
  if (options.Span < kMinSpanNumber || options.Span > kMaxSpanNumber) options.Span = kMinSpanNumber;
}

void WriteAdvancedColloc(IniFile& ini, const TAdvancedSortColOptions& options,
                         const TAdvancedCollocExtras& extras) {
  ini.WriteString(kSection, "First", CollocCaption(options.FirstKey));
  ini.WriteBool(kSection, "FirstReverse", options.FirstReverse);
  ini.WriteString(kSection, "Second", CollocCaption(options.SecondKey));
  ini.WriteBool(kSection, "SecondReverse", options.SecondReverse);
  ini.WriteString(kSection, "Third", CollocCaption(options.ThirdKey));
  ini.WriteBool(kSection, "ThirdReverse", options.ThirdReverse);
  ini.WriteBool(kSection, "Custom", options.Custom);
  ini.WriteString(kSection, "CustomText", options.CustomText);
  ini.WriteInteger(kSection, "ShowFirst", extras.ShowFirst);
  ini.WriteBool(kSection, "SpanCollocation", options.UseSpan);
  // A span that was never set (0) is written as the 2 it reads as.
  const bool validSpan = options.Span >= kMinSpanNumber && options.Span <= kMaxSpanNumber;
  ini.WriteInteger(kSection, "SpanNumber", validSpan ? options.Span : kMinSpanNumber);
}

std::string PositionKey(const std::vector<std::string>& words, const std::vector<bool>& present,
                        const TAdvancedSortColList& positions) {
  std::string key;
  // The list place of the last position taken, whether or not its word was present, so a missing
  // word does not by itself bring " ...".
  int previous = -1;
  for (const TAdvancedSortColItem& item : positions) {
    const int index = ListIndex(item.Key);
    if (index < 0) continue;
    if (present[item.Key]) {
      // E.g. 2L (place 2) then 1R (place 5): 5 is not 3, so the key of "in" and "of" is "in ...
      // of".
      if (previous >= 0 && index != previous + 1) key += " ...";
      if (!key.empty()) key += ' ';
      key += words[item.Key];
    }
    previous = index;
  }
  return key;
}

std::unique_ptr<THashStrings> CountAdvancedCollocation(TConcordItems& items, FrequencyState& state,
                                                       const TAdvancedSortColList& positions, int span) {
  const int hits = items.Count();
  const std::unique_ptr<TProgressForm> progress = state.host.CreateProgress(false);
  progress->Caption = "Advanced Collocation";
  progress->ProgressLabel = "Counting Hits";
  // Below 257 hits the window stays hidden, but the checks below still run.
  if (hits > kCheckHits) progress->Show();
  auto table = std::make_unique<THashStrings>(kAdvancedCollocBuckets, state.Language);
  table->CaseFolding = state.FreqSettings.IgnoreCase;
  std::vector<std::string> words(kWordSlots);
  std::vector<bool> present(kWordSlots);
  for (int v = 0; v < hits; ++v) {
    if (v % kCheckHits == 0) {
      // v = 0 always checks; with one hit the bar stays 0, without dividing by hits - 1 = 0. 100LL
      // keeps 100 * v from overflowing int.
      progress->ProgressBar = hits > 1 ? static_cast<int>(100LL * v / (hits - 1)) : 0;
      progress->Update();
      state.host.ProcessMessages();
      // Throwing here frees the table, which is only held by the unique_ptr.
      if (progress->Tag != 0) throw EAbort();
    }
    const TConcordItem& hit = items.Item(v);
    for (int slot = 0; slot < kWordSlots; ++slot) {
      const std::optional<std::string_view> word = items.Word(hit, slot);
      present[slot] = word.has_value();
      // A missing word counts as empty, and its present flag decides whether it is used.
      words[slot] = word.value_or(std::string_view());
    }
    if (span <= 0) {
      table->AddWord(PositionKey(words, present, positions), true);
      continue;
    }
    // Each run covers list places start .. start + span - 1, all holding place 4 (the search
    // term). E.g. span 2: start 4 gives "term 1R", start 3 gives "1L term"; span 5 reaches from
    // 0..4 to 4..8, the ends of kListOrder.
    for (int start = kSearchTermIndex; start > kSearchTermIndex - span; --start) {
      std::string run;
      bool complete = true;
      // The loop stops after the first absent slot; that run is then dropped, not counted short.
      for (int i = start; i < start + span && complete; ++i) {
        const std::uint8_t slot = kListOrder[i];
        complete = present[slot];
        if (!run.empty()) run += ' ';
        run += words[slot];
      }
      if (complete) table->AddWord(run, true);
    }
  }
  // Sorted here, so AdvancedCollocationList asks for foUnsorted rows and keeps this frequency
  // order.
  table->SortBy(foFrequency);
  return table;
}

std::string AdvancedCollocationCaption(const TAdvancedSortColList& positions, int span) {
  std::string caption = "Advanced Collocation - ";
  // A span hides the positions: e.g. span 3 gives "Advanced Collocation - Span 3" whatever the
  // list holds.
  if (span > 0) return caption + "Span " + std::to_string(span);
  for (std::size_t i = 0; i < positions.size(); ++i)
    caption += (i > 0 ? ", " : "") + CollocCaption(positions[i].Key);
  return caption;
}

TWordList AdvancedCollocationList(TConcordItems& items, FrequencyState& state,
                                  const TAdvancedSortColList& positions, int span) {
  std::unique_ptr<THashStrings> table = CountAdvancedCollocation(items, state, positions, span);
  TWordList list;
  list.Caption = AdvancedCollocationCaption(positions, span);
  // The hit count, not the table total, is the base of the percentages, since a span hit can add
  // several runs.
  list.Rows = WordListRows(*table, foUnsorted, items.Count(), state);
  return list;
}

}  // namespace korvane
