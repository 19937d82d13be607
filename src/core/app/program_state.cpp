/*
 * Registers with Configuration, for each configuration step, a pair of operations: one that reads
 * the step's settings from an IniFile into this state's own members and one that writes them back.
 * Every lambda captures this, so each step works on the members of the ProgramState that owns the
 * registry. Some steps read values that other steps also handle: the frequency options use the
 * stop list, headings are read with Language, and the language step normalises the sentence
 * exceptions.
 */
#include "app/program_state.h"

#include "results/advanced_sort_settings.h"
#include "app/batch_search.h"
#include "tags/word_tag_settings.h"

namespace korvane {

// The base TagsState is built with the host first; the stop-list step later passes host to
// StopList.Read.
ProgramState::ProgramState(Host& h) : TagsState(h) {
  Configuration.Set(ConfigStep::SearchOptions,
                    {[this](const IniFile& ini) { ConcordConfig.Load(ini); },
                     [this](IniFile& ini) { ConcordConfig.Save(ini); }});
  Configuration.Set(ConfigStep::SearchDialog,
                    {[this](const IniFile& ini) { ReadSearchDialogSettings(ini, ConcordConfig, SearchHistories); },
                     [this](IniFile& ini) { WriteSearchDialogSettings(ini, ConcordConfig, SearchHistories); }});
  // One step covers two dialogs: advanced sort (whose Custom part is passed alongside its options)
  // and advanced collocation, whose extras are held outside ConcordConfig.
  Configuration.Set(ConfigStep::AdvancedSortColloc,
                    {[this](const IniFile& ini) {
                       ReadAdvancedSort(ini, ConcordConfig.AdvancedSortOptions,
                                        ConcordConfig.AdvancedSortOptions.Custom);
                       ReadAdvancedColloc(ini, ConcordConfig.AdvancedCollocOptions, AdvancedCollocExtras);
                     },
                     [this](IniFile& ini) {
                       WriteAdvancedSort(ini, ConcordConfig.AdvancedSortOptions,
                                         ConcordConfig.AdvancedSortOptions.Custom);
                       WriteAdvancedColloc(ini, ConcordConfig.AdvancedCollocOptions, AdvancedCollocExtras);
                     }});
  // Headings.Read is given Language as it stands when this step runs, while Headings.Write needs
  // no language.
  Configuration.Set(ConfigStep::Headings,
                    {[this](const IniFile& ini) { Headings.Read(ini, Language); },
                     [this](IniFile& ini) { Headings.Write(ini); }});
  Configuration.Set(ConfigStep::BatchSearch,
                    {[this](const IniFile& ini) { ReadBatchOptions(ini, ConcordConfig); },
                     [this](IniFile& ini) { WriteBatchOptions(ini, ConcordConfig); }});
  Configuration.Set(ConfigStep::HeadingContextSearch,
                    {[this](const IniFile& ini) { HeadingContext.Read(ini); },
                     [this](IniFile& ini) { HeadingContext.Write(ini); }});
  Configuration.Set(ConfigStep::TagSettings,
                    {[this](const IniFile& ini) { ReadTagSettings(ini, ConcordConfig, WatchedTags); },
                     [this](IniFile& ini) { WriteTagSettings(ini, ConcordConfig, WatchedTags); }});
  Configuration.Set(ConfigStep::WordTagSettings,
                    {[this](const IniFile& ini) { ReadWordTagSettings(ini, ConcordConfig); },
                     [this](IniFile& ini) { WriteWordTagSettings(ini, ConcordConfig); }});
  Configuration.Set(ConfigStep::Sentences,
                    {[this](const IniFile& ini) { Sentences.Read(ini); },
                     [this](IniFile& ini) { Sentences.Write(ini); }});
  Configuration.Set(ConfigStep::StopList, {[this](const IniFile& ini) { StopList.Read(ini, host); },
                                           [this](IniFile& ini) { StopList.Write(ini); }});
  // The frequency step reads after StopList has its own step, and it also reads and writes
  // corpus.CountWordsWhileLoading, a corpus flag kept under the frequency options.
  Configuration.Set(ConfigStep::FrequencyOptions,
                    {[this](const IniFile& ini) { FreqSettings.Read(ini, StopList, corpus.CountWordsWhileLoading); },
                     [this](IniFile& ini) { FreqSettings.Write(ini, corpus.CountWordsWhileLoading); }});
  // The language comes last; the sentence exceptions are lower-cased in it.
  Configuration.Set(ConfigStep::Language, {[this](const IniFile& ini) {
                                             Language.Read(ini, ConcordConfig);
                                             Sentences.NormaliseExceptions(Language);
                                           },
                                           [this](IniFile& ini) { Language.Write(ini); }});
}

}  // namespace korvane
