// Workspaces: one settings file (".KWS") holding the whole configuration,
// the corpus text list with a flag string per text, the save options and the
// batch pattern lists, plus a data folder beside it (the file name without
// its extension) holding what is costly to rebuild: line, page and
// tracked-tag tables, the corpus word table ("FREQ.tmp") and downloaded URL
// documents.
//
// An opened workspace is worked on through private temporary copies of its
// data, so that its folder changes only when the workspace is saved; each
// saved object remembers where its copy in a data folder is (SavedAs), so
// saving again writes only what is new, and saving under a new name copies
// everything into the new folder.
//
// Everything here runs on the user-interface thread and lets pending
// messages run.
#pragma once

#include <functional>
#include <string>

#include "app/workspace_options.h"

namespace korvane {

class IniFile;
class ProgramState;

inline constexpr const char* kWorkspaceExtension = "KWS";

// The data folder of a workspace file: the name without its extension, and
// "/" ("/work/novels.KWS" gives "/work/novels/").
std::string WorkspaceDataDirFor(const std::string& file);

// Opens the workspace file: its settings, then (after unloading the corpus)
// its texts with their saved tables, word counts and documents, the corpus
// word table, the batch pattern lists, and the private copies of its data.
// adjust, when given, changes the file's image before it is read (settings
// given on a command line). Returns false, after the error was shown, when
// the file is missing ("Unable to open file: ...") or cannot be read;
// errors in the workspace sections end their reading silently and the texts
// loaded so far stay.
bool OpenWorkspace(ProgramState& state, const std::string& file,
                   const std::function<void(IniFile&)>& adjust = {});

// Saves the workspace under file with state.Workspace's options: the
// configuration and text list, the data the options keep (into the data
// folder, created when needed), and the flag strings naming it. All data is
// written first under names nothing names yet, then the file is replaced as
// a whole, naming it: a save that fails on the way (a full disk, a table
// that cannot be copied) shows its error, returns false and leaves the old
// file and data folder as they were, with nothing of its own behind. After
// a save the data folder holds only what the file names: files of the
// program's data that no flag string names are deleted, and unless
// keepPrevious, so are those of the previous data folder (which goes when
// left empty).
bool SaveWorkspace(ProgramState& state, const std::string& file, bool keepPrevious);

// The options the "Save Workspace Options" dialog shows for "Save
// Workspace..." (the current ones; the corpus frequency only while a corpus
// word table exists) and for "Save Workspace As..." (the defaults of a new
// workspace).
TWorkspaceOptions OptionsForSave(const ProgramState& state);
TWorkspaceOptions OptionsForSaveAs(const ProgramState& state);

// True when saving with options would leave out URL documents that are
// still downloading, so the user is asked first.
bool UnfinishedURLsWouldBeLost(const ProgramState& state, const TWorkspaceOptions& options);
std::string UnfinishedURLsQuestion();
// True when file names the loaded workspace ("Save Workspace As..." refuses
// it with LoadedWorkspaceMessage()).
bool IsLoadedWorkspace(const ProgramState& state, const std::string& file);
std::string LoadedWorkspaceMessage();

// "NAME is not a workspace file.": shown when a file lacks the sections
// every saved workspace has.
std::string NotAWorkspaceMessage(const std::string& file);

}  // namespace korvane
