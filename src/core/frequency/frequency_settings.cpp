// The "FrequencyConfiguration" section and the consequences of changed
// frequency options.
#include "frequency/frequency_settings.h"

#include "base/ini_values.h"
#include "base/ini_file.h"
#include "frequency/frequency_state.h"
#include "language/hash_strings.h"
#include "frequency/stop_list.h"

namespace korvane {
namespace {

constexpr const char* kSection = "FrequencyConfiguration";

}  // namespace

// Missing keys take the defaults given here. CollocationSpan and CollocHighliteFirst outside their
// ranges fall back to 2 and 5; for example, a span of 7 becomes 2.
void TFreqSettings::Read(const IniFile& ini, TStopList& stopList, bool& countWordsWhileLoading) {
  MinimumFrequency = ini.ReadInteger(kSection, "MinimumFrequency", 3);
  MaximumFrequency = ini.ReadInteger(kSection, "MaximumFrequency", 0);
  MaximumLines = ini.ReadInteger(kSection, "MaximumLines", 100);
  CollocationSpan = ini.ReadInteger(kSection, "CollocationSpan", 2);
  if (CollocationSpan < 1 || CollocationSpan > 4) CollocationSpan = 2;
  CollocHighliteFirst = ini.ReadInteger(kSection, "CollocHighliteFirst", 5);
  if (CollocHighliteFirst < 1 || CollocHighliteFirst > 32) CollocHighliteFirst = 5;
  IgnoreCase = ini.ReadBool(kSection, "IgnoreCase", true);
  // With no stored value, all words are counted exactly when the stop list has no words.
  CountAllWords = ini.ReadBool(kSection, "CountAllWords", stopList.Words().empty());
  SkipTags = ini.ReadBool(kSection, "SkipTags", true);
  countWordsWhileLoading = ini.ReadBool(kSection, "ScanTextsOnLoad", false);
  ReadFont(ini, kSection, "Font", Font);
  // The stop list filters only when content words alone are counted.
  stopList.SetActive(!CountAllWords);
}

// ScanTextsOnLoad is not a field of the settings, so the caller passes its value in.
void TFreqSettings::Write(IniFile& ini, bool countWordsWhileLoading) const {
  ini.WriteInteger(kSection, "MinimumFrequency", MinimumFrequency);
  ini.WriteInteger(kSection, "MaximumFrequency", MaximumFrequency);
  ini.WriteInteger(kSection, "MaximumLines", MaximumLines);
  ini.WriteInteger(kSection, "CollocationSpan", CollocationSpan);
  ini.WriteInteger(kSection, "CollocHighliteFirst", CollocHighliteFirst);
  ini.WriteBool(kSection, "IgnoreCase", IgnoreCase);
  ini.WriteBool(kSection, "CountAllWords", CountAllWords);
  ini.WriteBool(kSection, "SkipTags", SkipTags);
  ini.WriteBool(kSection, "ScanTextsOnLoad", countWordsWhileLoading);
  WriteFont(ini, kSection, "Font", Font);
}

// IgnoreCase and SkipTags change how words are counted, so the word table must go. SkipTags also
// changes the running-word totals, so the counts reset. Example: changing only CollocHighliteFirst
// from 5 to 8 gives RehighlightCollocates and nothing else. Changing IgnoreCase gives discard,
// close and drop.
TFreqOptionsEffect FreqOptionsEffect(const TFreqSettings& before, const TFreqSettings& after,
                                     bool stopListActiveAndEdited) {
  TFreqOptionsEffect effect;
  const bool countingChanged = before.IgnoreCase != after.IgnoreCase || before.SkipTags != after.SkipTags;
  effect.DiscardWordTable = countingChanged;
  effect.ResetWordCounts = before.SkipTags != after.SkipTags;
  effect.CloseFrequencyWindows = stopListActiveAndEdited || countingChanged ||
                                 before.MinimumFrequency != after.MinimumFrequency ||
                                 before.MaximumFrequency != after.MaximumFrequency ||
                                 before.MaximumLines != after.MaximumLines;
  // Whenever windows close or the span changes, the collocate tables are dropped and
  // RehighlightCollocates stays false.
  if (!effect.CloseFrequencyWindows && before.CollocationSpan == after.CollocationSpan)
    effect.RehighlightCollocates = before.CollocHighliteFirst != after.CollocHighliteFirst;
  else
    effect.DropCollocates = true;
  return effect;
}

// Word counts reset before the table goes. The frame hears of the change only when the table is
// discarded.
void ApplyFreqOptionsEffect(FrequencyState& state, const TFreqOptionsEffect& effect) {
  if (effect.ResetWordCounts) {
    for (TCorpusText& text : state.corpus.Texts) text.WordCount = 0;
    state.corpus.TotalWords = 0;
  }
  if (effect.DiscardWordTable) {
    state.CorpusWordTable.reset();
    state.host.CorpusInfoChanged();
  }
}

// before is copied before the new settings overwrite it. The stop list is activated first, because
// Active() is read in the next step to decide whether its editing counts.
TFreqOptionsEffect ConfirmFreqOptions(FrequencyState& state, const TFreqSettings& after, bool stopListEdited) {
  const TFreqSettings before = state.FreqSettings;
  state.FreqSettings = after;
  state.StopList.SetActive(!after.CountAllWords);
  const TFreqOptionsEffect effect = FreqOptionsEffect(before, after, state.StopList.Active() && stopListEdited);
  ApplyFreqOptionsEffect(state, effect);
  return effect;
}

}  // namespace korvane
