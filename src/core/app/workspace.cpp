// Opening and saving workspaces, and the flag strings that tie each corpus
// text to its data in the workspace's data folder.
#include "app/workspace.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <vector>

#include "app/config_file.h"
#include "base/errors.h"
#include "base/ini_file.h"
#include "app/program_state.h"
#include "base/temp_file.h"
#include "app/corpus_loader.h"
#include "corpus/file_flags.h"
#include "corpus/synchro_stream.h"
#include "language/hash_strings.h"
#include "frequency/word_count.h"
#include "net/url_loading.h"
#include "corpus/indexed_stream.h"

namespace korvane {
namespace {

namespace fs = std::filesystem;

constexpr const char* kCorpusSection = "Corpus files";
constexpr const char* kBatchSection = "Batch patterns";

std::string FreqFile(const std::string& dataDir) { return dataDir + "FREQ" + ".tmp"; }

std::string BaseName(const std::string& path) { return fs::path(path).stem().string(); }
std::string FileNameOf(const std::string& path) { return fs::path(path).filename().string(); }

// True when savedAs is a file directly inside dataDir.
bool SavedIn(const std::string& savedAs, const std::string& dataDir) {
  return !savedAs.empty() && !dataDir.empty() && savedAs.size() > dataDir.size() &&
         savedAs.compare(0, dataDir.size(), dataDir) == 0 &&
         savedAs.find('/', dataDir.size()) == std::string::npos;
}

// Where a private copy of a workspace's file goes: a new temporary file of
// the same kind (its prefix). Not the workspace's own name: that name carries
// the id of the process that made the file once, and a temporary file of an
// ended process is taken for a killed run's leftover and removed.
std::string PrivateCopyName(const std::string& workspaceFile) {
  return TempFileName(BaseName(workspaceFile).substr(0, 3));
}

// The data files that flags names in dataDir: a document for U, a table
// and its companion for L, P and T. A value that is not a plain file name
// names nothing (it could reach outside the data folder).
std::set<std::string> NamedDataFiles(const std::string& flags, const std::string& dataDir) {
  std::set<std::string> files;
  if (const std::string u = FlagValue(flags, 'U'); IsPlainDataFileName(u)) files.insert(FlagDataFile(dataDir, u));
  for (char letter : {'L', 'P', 'T'}) {
    const std::string value = FlagValue(flags, letter);
    if (!IsPlainDataFileName(value)) continue;
    const std::string table = FlagDataFile(dataDir, value);
    files.insert(table);
    files.insert(CompanionFileName(table));
  }
  return files;
}

std::set<std::string> NamedDataFiles(const Corpus& corpus, const std::string& dataDir) {
  std::set<std::string> files;
  for (const TCorpusText& text : corpus.Texts) files.merge(NamedDataFiles(text.CorpusFileFlags, dataDir));
  return files;
}

// The data files that the flag strings stored in the loaded workspace's file
// name in its data folder; none when the file cannot be read.
std::set<std::string> StoredDataFiles(const Corpus& corpus) {
  std::set<std::string> files;
  try {
    const IniFile ini = IniFile::Load(corpus.WorkspaceFile);
    for (const std::string& flags : ReadListEntries(ini, kCorpusSection, "File flags"))
      files.merge(NamedDataFiles(flags, corpus.WorkspaceDataDir));
  } catch (const std::exception&) {
  }
  return files;
}

// What one save writes into the data folder. Each object not yet kept there
// is copied under a name that no file of the folder has, and counts as kept
// there (its SavedAs) only once the whole save has succeeded (Commit);
// until then, and for ever when the save fails, the files written go again
// with this object, so that a failed save leaves the folder as it was.
class TDataFolderWrites {
 public:
  explicit TDataFolderWrites(std::string dataDir) : dataDir_(std::move(dataDir)) {}
  ~TDataFolderWrites() {
    if (committed_) return;
    for (const std::string& file : files_) std::remove(file.c_str());
  }
  TDataFolderWrites(const TDataFolderWrites&) = delete;
  TDataFolderWrites& operator=(const TDataFolderWrites&) = delete;

  const std::string& DataDir() const { return dataDir_; }

  // Where the copy of source (a file, or the copy that an earlier save made
  // of it) goes: its name in the folder when that is free (and, for a
  // table, its companion's), else a new name of the same kind. The file and
  // its companion count as written from now on.
  std::string Target(const std::string& source, bool table) {
    std::string target = dataDir_ + FileNameOf(source);
    std::error_code error;
    if (fs::exists(target, error) || (table && fs::exists(CompanionFileName(target), error))) {
      ::close(CreateTempFileIn(dataDir_, BaseName(source).substr(0, 3), target));
      files_.push_back(target);
    }
    if (std::find(files_.begin(), files_.end(), target) == files_.end()) files_.push_back(target);
    if (table) files_.push_back(CompanionFileName(target));
    return target;
  }
  // The object's SavedAs becomes value when the save is committed.
  void KeepAs(std::string& savedAs, std::string value) { keptAs_.emplace_back(&savedAs, std::move(value)); }
  void Commit() {
    for (auto& [savedAs, value] : keptAs_) *savedAs = std::move(value);
    committed_ = true;
  }

 private:
  std::string dataDir_;
  std::vector<std::string> files_;
  std::vector<std::pair<std::string*, std::string>> keptAs_;
  bool committed_ = false;
};

// Step one of a text's flag string: its URL document or converted copy.
// Returns false when the document is not kept (a URL text's string then
// stays empty). Saving writes into writes' folder; opening (no writes)
// makes the private copy.
bool RebuildDocument(ProgramState& state, TCorpusText& text, TDataFolderWrites* writes, std::string& flags) {
  auto* file = dynamic_cast<TFileSynchroStream*>(text.CorpusStreams.get());
  if (file == nullptr) return false;
  const std::string& dataDir = writes != nullptr ? writes->DataDir() : state.corpus.WorkspaceDataDir;
  const bool keep = state.Workspace.KeepURLs;
  std::string savedAs = file->SavedAs;
  if (writes == nullptr && !file->PrivateCopy) {
    const std::string copy = PrivateCopyName(file->FileName());
    file->SaveToFile(copy);
    file->SwitchToFile(copy);
    file->PrivateCopy = true;
  } else if (writes != nullptr && keep && !SavedIn(savedAs, dataDir) && !IsDownloading(*file)) {
    savedAs = writes->Target(savedAs.empty() ? file->FileName() : savedAs, false);
    file->SaveToFile(savedAs);
    writes->KeepAs(file->SavedAs, savedAs);
  }
  const bool saved = SavedIn(savedAs, dataDir);
  if (keep && saved) flags += FlagEntry('U', BaseName(savedAs));
  return saved;
}

// Step two for one table slot: private copy or saving, then its entry.
void RebuildTable(ProgramState& state, TIndexSlot& slot, char letter, bool keep, TDataFolderWrites* writes,
                  std::string& flags) {
  if (!slot.Index) return;
  const std::string& dataDir = writes != nullptr ? writes->DataDir() : state.corpus.WorkspaceDataDir;
  TIndexedStream& table = *slot.Index;
  std::string savedAs = table.SavedAs;
  if (writes == nullptr && !table.OwnsFile()) {
    const std::string copy = PrivateCopyName(table.FileName());
    table.SaveAs(copy);
    // The workspace's own file stays; only the object goes.
    slot.Index.reset();
    slot.Name = copy;
    slot.Index = TIndexedStream::OpenStored(copy, true, &state.corpus.OpenFiles);
    slot.Index->PrivateCopy = true;
    slot.Index->SavedAs = savedAs;
  } else if (writes != nullptr && keep && !SavedIn(savedAs, dataDir)) {
    savedAs = writes->Target(savedAs.empty() ? table.FileName() : savedAs, true);
    table.SaveAs(savedAs);
    writes->KeepAs(table.SavedAs, savedAs);
  }
  if (keep) flags += FlagEntry(letter, BaseName(savedAs.empty() ? slot.Name : savedAs));
}

std::string RebuildTextFlags(ProgramState& state, TCorpusText& text, TDataFolderWrites* writes) {
  std::string flags;
  if (IsURL(text.CorpusFiles) && !RebuildDocument(state, text, writes, flags)) return std::string();
  // A converted text is kept like a downloaded document; without its copy
  // the original is converted again when the workspace opens.
  if (!text.ConvertedFrom.empty()) {
    RebuildDocument(state, text, writes, flags);
    flags += FlagEntry('C', text.ConvertedFrom);
  }
  const TWorkspaceOptions& options = state.Workspace;
  RebuildTable(state, text.LineTables, 'L', options.KeepLinePages, writes, flags);
  RebuildTable(state, text.PageTables, 'P', options.KeepLinePages, writes, flags);
  RebuildTable(state, text.WatchedTagTables, 'T', options.KeepWatchedTags, writes, flags);
  if (text.WordCount != 0) flags += FlagEntry('W', std::to_string(text.WordCount));
  return flags;
}

// After opening: every text's flag string is rebuilt from its objects, which
// become private copies. An object that cannot be copied is shown and left
// out; the other texts go on.
void RebuildOpenedFlags(ProgramState& state) {
  for (TCorpusText& text : state.corpus.Texts) {
    text.CorpusFileFlags.clear();
    try {
      text.CorpusFileFlags = RebuildTextFlags(state, text, nullptr);
    } catch (const Exception& e) {
      state.host.ShowError(e.what());
    }
  }
}

// While saving: the flag strings of every text, in corpus order, with the
// data the options keep written through writes. Throws on the first failure
// (a full disk); what was written goes with writes then.
std::vector<std::string> SavingFlags(ProgramState& state, TDataFolderWrites& writes) {
  std::vector<std::string> flags;
  for (TCorpusText& text : state.corpus.Texts) flags.push_back(RebuildTextFlags(state, text, &writes));
  return flags;
}

// Removes the files of the data folder that look like the program's data
// files (documents and tables with their companions, under the names of its
// temporary files) but are named by no flag string: tables left behind by
// earlier saves, or by a save that was cut off.
void RemoveUnnamedDataFiles(const std::string& dataDir, const std::vector<std::string>& flags) {
  std::set<std::string> named;
  for (const std::string& f : flags) named.merge(NamedDataFiles(f, dataDir));
  std::vector<fs::path> unnamed;
  std::error_code error;
  for (fs::directory_iterator it(dataDir, error), end; !error && it != end; it.increment(error)) {
    std::error_code kind;
    if (IsTempFileName(it->path().filename().string()) && named.count(it->path().string()) == 0 &&
        it->is_regular_file(kind))
      unnamed.push_back(it->path());
  }
  for (const fs::path& path : unnamed) fs::remove(path, error);
}

// A text's name as the workspace keeps it: a file name given bare (on a
// command line) is made absolute, so that the workspace opens from any
// current folder; URLs and full paths stay as they are.
std::string WorkspaceTextName(const std::string& name) {
  if (IsURL(name) || fs::path(name).is_absolute()) return name;
  std::error_code error;
  const fs::path full = fs::absolute(name, error);
  return error ? name : full.lexically_normal().string();
}

void ReadWorkspaceOptions(const IniFile& ini, TWorkspaceOptions& options) {
  options.KeepLinePages = ini.ReadBool(kGeneralSection, "KeepLinePages", false);
  options.KeepWatchedTags = ini.ReadBool(kGeneralSection, "KeepWatchedTags", false);
  options.KeepFreq = ini.ReadBool(kGeneralSection, "KeepFreq", false);
  options.KeepURLs = ini.ReadBool(kGeneralSection, "KeepURLs", false);
}

// The workspace sections: the texts with flags (one string per text), the
// save options and the batch pattern lists.
void WriteWorkspaceSections(const ProgramState& state, const std::vector<std::string>& flags, IniFile& ini) {
  std::vector<std::string> names;
  for (const TCorpusText& text : state.corpus.Texts) names.push_back(WorkspaceTextName(text.CorpusFiles));
  ini.EraseSection(kCorpusSection);
  WriteList(ini, kCorpusSection, "File", names);
  WriteList(ini, kCorpusSection, "File flags", flags);
  const TWorkspaceOptions& options = state.Workspace;
  ini.WriteBool(kGeneralSection, "KeepLinePages", options.KeepLinePages);
  ini.WriteBool(kGeneralSection, "KeepWatchedTags", options.KeepWatchedTags);
  ini.WriteBool(kGeneralSection, "KeepFreq", options.KeepFreq);
  ini.WriteBool(kGeneralSection, "KeepURLs", options.KeepURLs);
  ini.EraseSection(kBatchSection);
  WriteList(ini, kBatchSection, "Patterns", state.BatchPatternLists.Patterns);
  WriteList(ini, kBatchSection, "GrepPatterns", state.BatchPatternLists.GrepPatterns);
  WriteList(ini, kBatchSection, "TagsPatterns", state.BatchPatternLists.TagsPatterns);
}

// The corpus word table the workspace saved, or (when it has none and words
// are counted on load) a fresh count. A damaged saved table shows its error
// and is treated as missing.
void RestoreCorpusWordTable(ProgramState& state) {
  Corpus& corpus = state.corpus;
  const std::string freq = FreqFile(corpus.WorkspaceDataDir);
  std::error_code error;
  if (fs::exists(freq, error)) {
    try {
      std::unique_ptr<THashStrings> table = NewCorpusWordTable(state);
      table->LoadFromFile(freq);
      state.CorpusWordTable = std::move(table);
      return;
    } catch (const Exception& e) {
      state.host.ShowError(e.what());
    }
  }
  if (!state.CorpusWordTable && corpus.CountWordsWhileLoading) EnsureCorpusWordTable(state);
}

// A list count in a workspace larger than the keys of its section is false
// (a damaged or hostile file); it becomes the largest count whose last key is
// present, so that the entries there are still read under their own names.
void BoundListCount(IniFile& ini, const std::string& section, const std::string& name) {
  const std::int32_t count = ini.ReadInteger(section, name + "Count", 0);
  const int present = static_cast<int>(ini.ReadSection(section).size());
  if (count <= present) return;
  int bounded = 0;
  for (int k = present; k > 0 && bounded == 0; --k)
    if (ini.ValueExists(section, ListKey(name, k - 1, k))) bounded = k;
  ini.WriteInteger(section, name + "Count", bounded);
}

// The workspace sections of the file: texts, save options, batch lists.
// Throws on the first error; what was done before it stays.
void ReadWorkspaceSections(ProgramState& state, const IniFile& ini) {
  // Both lists entry for entry, so that flag string k belongs to name k.
  std::vector<std::string> names = ReadListEntries(ini, kCorpusSection, "File");
  std::vector<std::string> flags = ReadListEntries(ini, kCorpusSection, "File flags");
  flags.resize(names.size());
  for (std::size_t k = names.size(); k-- > 0;) {
    if (!names[k].empty()) continue;
    names.erase(names.begin() + static_cast<std::ptrdiff_t>(k));
    flags.erase(flags.begin() + static_cast<std::ptrdiff_t>(k));
  }
  ReadWorkspaceOptions(ini, state.Workspace);
  if (!names.empty()) {
    LoadTexts(state, names, flags);
    RestoreCorpusWordTable(state);
  }
  ReadList(ini, kBatchSection, "Patterns", state.BatchPatternLists.Patterns);
  ReadList(ini, kBatchSection, "GrepPatterns", state.BatchPatternLists.GrepPatterns);
  ReadList(ini, kBatchSection, "TagsPatterns", state.BatchPatternLists.TagsPatterns);
}

// Objects whose copy in a data folder was deleted are no longer saved there
// (else a later save with the option on again would name a missing file).
void ForgetDeletedCopies(Corpus& corpus, const std::set<std::string>& deleted) {
  for (TCorpusText& text : corpus.Texts) {
    if (auto* file = dynamic_cast<TFileSynchroStream*>(text.CorpusStreams.get());
        file != nullptr && deleted.count(file->SavedAs) != 0)
      file->SavedAs.clear();
    for (TIndexSlot* slot : {&text.LineTables, &text.PageTables, &text.WatchedTagTables})
      if (slot->Index && deleted.count(slot->Index->SavedAs) != 0) slot->Index->SavedAs.clear();
  }
}

// Deletes the remembered files of the previous data folder that the new
// flag strings no longer name, and the folder when none of them is left.
void DeleteUnnamedDataFiles(Corpus& corpus, const std::set<std::string>& remembered,
                            const std::string& previousDir) {
  const std::set<std::string> named = NamedDataFiles(corpus, previousDir);
  std::set<std::string> deleted;
  for (const std::string& file : remembered) {
    if (named.count(file) != 0) continue;
    std::error_code ignored;
    fs::remove(file, ignored);
    deleted.insert(file);
  }
  ForgetDeletedCopies(corpus, deleted);
  if (deleted.size() == remembered.size()) {
    std::error_code ignored;
    fs::remove(previousDir, ignored);  // only when empty
  }
}

}  // namespace

std::string NotAWorkspaceMessage(const std::string& file) { return file + " is not a workspace file."; }

std::string WorkspaceDataDirFor(const std::string& file) {
  const fs::path path(file);
  return (path.parent_path() / path.stem()).string() + "/";
}

bool OpenWorkspace(ProgramState& state, const std::string& file, const std::function<void(IniFile&)>& adjust) {
  // A missing file would read as a workspace without texts.
  std::error_code error;
  if (!fs::exists(file, error)) {
    state.host.ShowError(UnableToOpenFileMessage(file));
    return false;
  }
  std::optional<IniFile> image = LoadConfigurationImage(state, file);
  if (!image) return false;
  // Every saved workspace has its text list; anything else (a truncated
  // file, another kind of file) would open as an empty workspace unnoticed.
  if (!image->SectionExists(kCorpusSection) || !image->SectionExists(kGeneralSection)) {
    state.host.ShowError(NotAWorkspaceMessage(file));
    return false;
  }
  if (adjust) adjust(*image);
  if (!ApplyConfigurationImage(state, *image)) return false;
  UnloadCorpus(state);
  Corpus& corpus = state.corpus;
  corpus.WorkspaceFile = file;
  corpus.WorkspaceDataDir = WorkspaceDataDirFor(file);
  state.Workspace = TWorkspaceOptions();
  for (const char* list : {"File", "File flags"}) BoundListCount(*image, kCorpusSection, list);
  try {
    ReadWorkspaceSections(state, *image);
  } catch (const std::exception&) {
    // A damaged section ends the reading; what was loaded stays.
  }
  RecomputeTotalWords(corpus);
  state.host.CorpusInfoChanged();
  state.host.WorkspaceChanged();
  BusyCursor busy(state.host);
  RebuildOpenedFlags(state);
  return true;
}

bool SaveWorkspace(ProgramState& state, const std::string& file, bool keepPrevious) {
  BusyCursor busy(state.host);
  Corpus& corpus = state.corpus;
  // The data files the loaded workspace's file names now: besides those of
  // the texts' current flag strings they include those of texts removed
  // since and of tables that could not be read and were built again, which
  // must go too when the workspace is saved in place.
  std::set<std::string> remembered;
  const std::string previousDir = corpus.WorkspaceDataDir;
  if (!keepPrevious) {
    if (!corpus.WorkspaceFile.empty()) remembered = StoredDataFiles(corpus);
    remembered.merge(NamedDataFiles(corpus, previousDir));
  }

  // Everything is written first under names that nothing names yet: the
  // new workspace file beside the old one, the data into the data folder,
  // the corpus word table beside its place. Only when all of it is whole
  // does the new file take the old one's place, naming the new data; a save
  // that fails half-way (a full disk) leaves the old file and folder as they
  // were. A file that cannot be written is refused before anything is done.
  std::unique_ptr<TReplacementFile> target;
  try {
    target = std::make_unique<TReplacementFile>(file, ConfigWriteErrorMessage(file));
  } catch (const Exception& e) {
    state.host.ShowError(e.what());
    return false;
  }
  const std::string dataDir = WorkspaceDataDirFor(file);
  std::error_code error;
  const bool folderExisted = fs::exists(dataDir, error);
  if (state.Workspace.Any()) {
    fs::create_directories(dataDir, error);
    if (error) {
      state.host.ShowError(UnableToOpenFileMessage(dataDir));
      return false;
    }
  }
  // A folder this save made goes again when the save fails.
  bool saved = false;
  const struct RemoveFolderUnlessSaved {
    const std::string& folder;
    bool existed;
    const bool& saved;
    ~RemoveFolderUnlessSaved() {
      std::error_code ignored;
      if (!existed && !saved) fs::remove(folder, ignored);  // only when empty
    }
  } folderGuard{dataDir, folderExisted, saved};
  std::vector<std::string> flags;
  TDataFolderWrites writes(dataDir);
  std::string freqCopy;
  try {
    flags = SavingFlags(state, writes);
    if (state.Workspace.KeepFreq && state.CorpusWordTable) {
      freqCopy = writes.Target(FreqFile(dataDir) + ".new", false);
      state.CorpusWordTable->SaveToFile(freqCopy);
    }
  } catch (const Exception& e) {
    state.host.ShowError(e.what());
    return false;
  }

  IniFile image(file);
  WriteConfiguration(state, image);
  WriteWorkspaceSections(state, flags, image);
  try {
    target->Stream() << image.ToText();
    target->Commit();
  } catch (const Exception& e) {
    state.host.ShowError(e.what());
    return false;
  }

  // The workspace file names the new data: it is the workspace now.
  saved = true;
  writes.Commit();
  for (std::size_t i = 0; i < flags.size(); ++i) corpus.Texts[i].CorpusFileFlags = flags[i];
  corpus.WorkspaceFile = file;
  corpus.WorkspaceDataDir = dataDir;
  const std::string freq = FreqFile(dataDir);
  if (freqCopy.empty() || std::rename(freqCopy.c_str(), freq.c_str()) != 0) {
    fs::remove(freq, error);
    if (!freqCopy.empty()) fs::remove(freqCopy, error);
  }
  if (!remembered.empty()) DeleteUnnamedDataFiles(corpus, remembered, previousDir);
  RemoveUnnamedDataFiles(dataDir, flags);
  if (!state.Workspace.Any()) fs::remove(dataDir, error);  // only when empty
  state.host.WorkspaceChanged();
  return true;
}

TWorkspaceOptions OptionsForSave(const ProgramState& state) {
  TWorkspaceOptions options = state.Workspace;
  options.KeepFreq = options.KeepFreq && state.CorpusWordTable != nullptr;
  return options;
}

TWorkspaceOptions OptionsForSaveAs(const ProgramState& state) {
  TWorkspaceOptions options;
  options.KeepLinePages = true;
  options.KeepWatchedTags = true;
  options.KeepFreq = state.CorpusWordTable != nullptr;
  options.KeepURLs = false;
  return options;
}

bool UnfinishedURLsWouldBeLost(const ProgramState& state, const TWorkspaceOptions& options) {
  return options.KeepURLs && state.corpus.UnfinishedURLs > 0;
}

std::string UnfinishedURLsQuestion() {
  return "There are unfinished URL(s) and will not be saved. Continue anyway?";
}

bool IsLoadedWorkspace(const ProgramState& state, const std::string& file) {
  const std::string& loaded = state.corpus.WorkspaceFile;
  if (loaded.empty()) return false;
  std::error_code error;
  if (fs::equivalent(loaded, file, error) && !error) return true;
  const fs::path a = fs::absolute(loaded, error).lexically_normal();
  const fs::path b = fs::absolute(file, error).lexically_normal();
  return !error && a == b;
}

std::string LoadedWorkspaceMessage() {
  return "This is the currently loaded workspace and you can not overwrite it. Please use \"Save "
         "Workspace...\" command or choose a new name.";
}

}  // namespace korvane
