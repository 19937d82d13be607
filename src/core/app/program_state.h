// The program state: every value that lives for the whole run (corpus,
// settings, language, lists, busy flags). It is created at start-up and
// passed by reference; there are no globals, so a test makes its own.
//
// It is built in layers, one per folder of the core (CorpusState,
// SearchState, FrequencyState, TagsState); what is added here belongs to the
// program as a whole: the general settings, the workspace, the histories and
// the configuration file's steps.
#pragma once

#include <string>
#include <vector>

#include "app/config_file.h"
#include "app/workspace_options.h"
#include "base/font.h"
#include "search/search_histories.h"
#include "tags/tags_state.h"

namespace korvane {

// The keys of "GeneralConfiguration" that the full configuration holds.
struct GeneralSettings {
  std::string CorpusPath;
  std::string StopListPath;
  std::string ConcordancePath;
  std::string FreqPath;
  std::string CorpusFreqPath;
  TFont CorpusFont = SystemDefaultFont();
  TFont SystemFont = DefaultDialogFont();
  // "UnicodeTexts": UTF-8 and UTF-16 texts are converted into the code page
  // at load; off, every text is read byte for byte.
  bool UnicodeTexts = true;
  // Read and written on their own, at the configuration file's location.
  std::string WorkspacePath;
  bool SaveOnExit = false;
};

class ProgramState : public TagsState {
 public:
  explicit ProgramState(Host& host);

  GeneralSettings General;

  // The save options of the loaded workspace.
  TWorkspaceOptions Workspace;
  // The search dialog's pattern histories, one per syntax.
  TSearchHistories SearchHistories;
  // The search dialog's batch pattern lists, kept with a workspace.
  TBatchPatternLists BatchPatternLists;

  // The sentence and URL history keys that the configuration file handles.
  std::vector<std::string> URLHistory;

  // The read and write operations of every subsystem, in their fixed order.
  ConfigurationRegistry Configuration;
};

}  // namespace korvane
