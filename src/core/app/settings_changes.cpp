// The consequences of confirmed settings dialogs.
#include "app/settings_changes.h"

#include "app/program_state.h"
#include "corpus/buf_stream.h"
#include "app/corpus_loader.h"
#include "frequency/frequency_settings.h"

namespace korvane {

namespace {

// Every text becomes "not counted" and the corpus total 0; the corpus word
// table goes too and the corpus information is refreshed.
void DiscardWordCounts(ProgramState& state) {
  ApplyFreqOptionsEffect(state, {.DiscardWordTable = true, .ResetWordCounts = true});
}

}  // namespace

TSearchOptionsResult ConfirmSearchOptions(ProgramState& state, const TSearchOptionsValues& values) {
  const TSearchOptionsResult result = ApplySearchOptions(state.ConcordConfig, values, state.host);
  if (result.WordDefinitionChanged) {
    DiscardWordCounts(state);
    AnnounceCorpusChange(state);
    const CharSet delimiters = state.ConcordConfig.DelimiterSet();
    for (TCorpusText& text : state.corpus.Texts)
      if (text.CorpusReaders) text.CorpusReaders->SetDelimiters(delimiters);
  }
  // The delimiters are stored even when the equal characters are refused, so
  // the tables follow them in either case.
  state.Language.RebuildCharTables(state.ConcordConfig);
  return result;
}

bool ConfirmLanguage(ProgramState& state, std::string_view name) {
  if (!state.Language.SelectLanguage(name, state.ConcordConfig)) return false;
  state.Sentences.NormaliseExceptions(state.Language);
  UnloadCorpus(state);
  return true;
}

TTagSettingsChange ConfirmTagSettings(ProgramState& state, const TTagDialogValues& values) {
  const TTagSettingsChange change = StoreTagSettings(state.ConcordConfig, state.WatchedTags, values);
  ReleaseChangedTagTables(state.corpus, change);
  state.host.TagSettingsChanged();
  return change;
}

bool ConfirmWordTagSettings(ProgramState& state, const TWordTagDialogValues& values) {
  const bool changed = StoreWordTagSettings(state.ConcordConfig, values);
  if (changed && state.FreqSettings.SkipTags) {
    DiscardWordCounts(state);
    state.host.CloseFrequencyWindows();
  }
  state.host.TagSettingsChanged();
  return changed;
}

}  // namespace korvane
