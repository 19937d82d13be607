// Workspaces: the flag strings, what each save option keeps, reopening
// without rebuilding, private copies, damaged data, saving under a new name.
#include "app/workspace.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "base/ini_file.h"
#include "base/ini_values.h"
#include "app/program_state.h"
#include "base/scripted_host.h"
#include "app/corpus_loader.h"
#include "corpus/file_flags.h"
#include "corpus/synchro_stream.h"
#include "language/hash_strings.h"
#include "corpus/indexed_stream.h"
#include "temp_dir.h"

namespace korvane {
namespace {

namespace fs = std::filesystem;

// One program session: its own host and state over the same files.
struct Session {
  ScriptedHost host;
  ProgramState state{host};

  Session() {
    state.ConcordConfig.PageSeparator = "<pb>";
    state.WatchedTags = {TWatchedTag::Make("Speaker", "<sp", "</sp>")};
  }
  std::vector<std::string> Errors() const { return host.MessagesOfKind(TMsgDlgType::mtError); }
};

class WorkspaceTest : public ::testing::Test {
 protected:
  test::TempDir dir;
  test::ScopedTempFolder temp{dir.path() / "tmp"};
  std::vector<std::string> texts = {
      dir.WriteFile("one.txt", "ab\r\n<sp who=A>cd</sp>\r\n<pb>ef gh\r\n"),
      dir.WriteFile("two.txt", "one two three\r\n<pb>four\r\n"),
  };

  std::string Path(const std::string& name) const { return (dir.path() / name).string(); }

  static std::vector<std::string> FilesIn(const fs::path& folder) {
    std::vector<std::string> names;
    if (!fs::exists(folder)) return names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  static void SetOptions(ProgramState& state, bool lines, bool tags, bool freq) {
    state.Workspace.KeepLinePages = lines;
    state.Workspace.KeepWatchedTags = tags;
    state.Workspace.KeepFreq = freq;
  }

  // Saves the two texts as a workspace with every table kept.
  void SaveFull(const std::string& file, bool freq = false) {
    Session s;
    LoadTexts(s.state, texts);
    if (freq) s.state.corpus.CountWordsWhileLoading = true;
    SetOptions(s.state, true, true, freq);
    if (freq) {
      s.state.CorpusWordTable = std::make_unique<THashStrings>(4096, s.state.Language);
      s.state.CorpusWordTable->AddCount("harbour", 3);
    }
    s.state.BatchPatternLists.Patterns = {"the", "of"};
    ASSERT_TRUE(SaveWorkspace(s.state, file, false));
    ASSERT_THAT(s.Errors(), ::testing::IsEmpty());
  }
};

TEST(FileFlagsTest, EntriesAreWrittenAndReadByLetter) {
  EXPECT_EQ(FlagEntry('L', "LNT12"), "L.LNT12 ");
  const std::string flags = "U.ISTa1 L.LNTb2 P.PGTc3 T.WTTd4 W.5120 ";
  struct Case { char letter; const char* value; };
  for (const Case& c : {Case{'U', "ISTa1"}, Case{'L', "LNTb2"}, Case{'P', "PGTc3"}, Case{'T', "WTTd4"},
                        Case{'W', "5120"}, Case{'X', ""}})
    EXPECT_EQ(FlagValue(flags, c.letter), c.value) << c.letter;
  EXPECT_EQ(FlagValue("W.77", 'W'), "77");  // up to the end without a space
  EXPECT_EQ(FlagValue("", 'L'), "");
  EXPECT_EQ(WorkspaceDataDirFor("/work/novels.KWS"), "/work/novels/");
}

TEST_F(WorkspaceTest, FlagStringsNameTablesAndWordCountInOrder) {
  Session s;
  LoadTexts(s.state, texts);
  SetOptions(s.state, true, true, false);
  const std::string file = Path("novels.KWS");
  ASSERT_TRUE(SaveWorkspace(s.state, file, false));

  const std::string dataDir = Path("novels") + "/";
  EXPECT_EQ(s.state.corpus.WorkspaceDataDir, dataDir);
  for (const TCorpusText& text : s.state.corpus.Texts) {
    const std::string& flags = text.CorpusFileFlags;
    EXPECT_THAT(flags, ::testing::MatchesRegex("L\\.LNT[0-9]+-[A-Za-z0-9]+ P\\.PGT[0-9]+-[A-Za-z0-9]+ T\\.WTT[0-9]+-[A-Za-z0-9]+ W\\.[0-9]+ "));
    EXPECT_EQ(FlagValue(flags, 'W'), std::to_string(text.WordCount));
    for (char letter : {'L', 'P', 'T'}) {
      EXPECT_TRUE(fs::exists(dataDir + FlagValue(flags, letter) + ".tmp")) << letter;
      EXPECT_TRUE(fs::exists(dataDir + FlagValue(flags, letter) + "H.tmp")) << letter;
    }
  }
  // The flag strings (with their last space) and options stand in the file.
  EXPECT_NE(dir.ReadFile("novels.KWS").find("File flags1=" + s.state.corpus.Texts[1].CorpusFileFlags + "\r\n"),
            std::string::npos);
  const IniFile ini = IniFile::Load(file);
  EXPECT_EQ(ini.ReadString("Corpus files", "File0", ""), texts[0]);
  EXPECT_TRUE(ini.ReadBool("GeneralConfiguration", "KeepLinePages", false));
  EXPECT_FALSE(ini.ReadBool("GeneralConfiguration", "KeepURLs", true));
}

TEST_F(WorkspaceTest, AllOptionsOffKeepOnlyTheWordCount) {
  Session s;
  LoadTexts(s.state, texts);
  const std::string file = Path("bare.KWS");
  ASSERT_TRUE(SaveWorkspace(s.state, file, false));
  for (const TCorpusText& text : s.state.corpus.Texts)
    EXPECT_EQ(text.CorpusFileFlags, "W." + std::to_string(text.WordCount) + " ");
  EXPECT_FALSE(fs::exists(Path("bare")));
}

TEST_F(WorkspaceTest, ReopeningReusesSavedDataThroughPrivateCopies) {
  const std::string file = Path("novels.KWS");
  SaveFull(file, true);
  const std::vector<std::string> saved = FilesIn(Path("novels"));

  Session s;
  s.state.corpus.CountWordsWhileLoading = true;
  ASSERT_TRUE(OpenWorkspace(s.state, file));
  EXPECT_THAT(s.Errors(), ::testing::IsEmpty());
  // Neither the collector nor a word count ran.
  EXPECT_EQ(s.host.progressFormsCreated, 0);
  ASSERT_EQ(s.state.corpus.Count(), 2);
  ASSERT_TRUE(s.state.CorpusWordTable);
  EXPECT_EQ(s.state.CorpusWordTable->Count(), 1);
  EXPECT_GT(s.state.corpus.TotalWords, 0);
  EXPECT_EQ(s.state.BatchPatternLists.Patterns, (std::vector<std::string>{"the", "of"}));
  EXPECT_TRUE(s.state.Workspace.KeepWatchedTags);

  // The tables are answered from private copies in the temporary folder.
  const std::string tempFolder = (dir.path() / "tmp").string();
  for (const TCorpusText& text : s.state.corpus.Texts)
    for (const TIndexSlot* slot : {&text.LineTables, &text.PageTables, &text.WatchedTagTables}) {
      ASSERT_TRUE(slot->Index);
      EXPECT_TRUE(slot->Index->PrivateCopy);
      EXPECT_EQ(fs::path(slot->Name).parent_path().string(), tempFolder);
    }
  // Unloading deletes the copies and never the workspace's own files.
  UnloadCorpus(s.state);
  EXPECT_THAT(FilesIn(tempFolder), ::testing::IsEmpty());
  EXPECT_EQ(FilesIn(Path("novels")), saved);
}

TEST_F(WorkspaceTest, AnEmptyFlagStringKeepsTheLaterTextsData) {
  const std::string file = Path("novels.KWS");
  SaveFull(file);
  IniFile ini = IniFile::Load(file);
  ini.WriteString("Corpus files", "File flags0", "");
  ini.Save();

  Session s;
  ASSERT_TRUE(OpenWorkspace(s.state, file));
  EXPECT_THAT(s.Errors(), ::testing::IsEmpty());
  EXPECT_EQ(s.host.progressFormsCreated, 1);  // the first text only
  for (const TCorpusText& text : s.state.corpus.Texts) {
    EXPECT_TRUE(text.LineTables.Index && text.PageTables.Index && text.WatchedTagTables.Index);
    EXPECT_GT(text.WordCount, 0);
  }
}

// A damaged line table, in its companion or in its records, is reported and
// built again, so that line numbers never come from noise.
TEST_F(WorkspaceTest, ADamagedTableIsReportedAndRebuilt) {
  const auto records = [](std::initializer_list<std::int32_t> values) {
    return std::string(reinterpret_cast<const char*>(std::data(values)), 4 * values.size());
  };
  struct Case {
    const char* what;
    bool companion;  // the damage is in the companion, else in the records
    std::string bytes;
  } cases[] = {
      {"a cut companion", true, "IDXS"},
      {"records going back", false, records({0, 23, 13})},
      {"a record past the text", false, records({0, 13, 469})},
      {"noise with the index intact", false, records({0, -1869574000, 77})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = Path("novels.KWS");
    SaveFull(file);
    const std::string lines = FlagValue(IniFile::Load(file).ReadString("Corpus files", "File flags1", ""), 'L');
    const std::string damaged = Path("novels") + "/" + lines + ".tmp";
    std::ofstream(c.companion ? CompanionFileName(damaged) : damaged, std::ios::binary | std::ios::trunc) << c.bytes;

    Session s;
    ASSERT_TRUE(OpenWorkspace(s.state, file));
    EXPECT_THAT(s.Errors(), ::testing::ElementsAre("Invalid index file: " + damaged));
    EXPECT_EQ(s.host.progressFormsCreated, 1);
    const TCorpusText& text = s.state.corpus.Texts[1];
    ASSERT_TRUE(text.LineTables.Index);
    EXPECT_EQ(text.LineTables.Index->RecordCount(), 3);
    EXPECT_EQ(text.LineTables.Index->ValueAt(2, 0), 23);
    fs::remove_all(Path("novels"));
  }
}

TEST_F(WorkspaceTest, SavingUnderANewNameCopiesEverythingAndLeavesTheOldOne) {
  const std::string first = Path("novels.KWS");
  SaveFull(first, true);
  const std::vector<std::string> firstFiles = FilesIn(Path("novels"));

  const std::string second = Path("copy.KWS");
  {
    Session s;
    ASSERT_TRUE(OpenWorkspace(s.state, first));
    EXPECT_TRUE(IsLoadedWorkspace(s.state, Path("./novels.KWS")));
    EXPECT_FALSE(IsLoadedWorkspace(s.state, second));
    ASSERT_TRUE(SaveWorkspace(s.state, second, true));
    EXPECT_THAT(s.Errors(), ::testing::IsEmpty());
  }
  EXPECT_EQ(FilesIn(Path("novels")), firstFiles);
  EXPECT_EQ(FilesIn(Path("copy")), firstFiles);

  Session s;
  ASSERT_TRUE(OpenWorkspace(s.state, second));
  EXPECT_THAT(s.Errors(), ::testing::IsEmpty());
  EXPECT_EQ(s.host.progressFormsCreated, 0);
  EXPECT_TRUE(s.state.CorpusWordTable);
}

TEST_F(WorkspaceTest, SavingAgainDeletesWhatTheOptionsNoLongerKeep) {
  const std::string file = Path("novels.KWS");
  SaveFull(file, true);
  Session s;
  ASSERT_TRUE(OpenWorkspace(s.state, file));
  SetOptions(s.state, false, true, false);
  ASSERT_TRUE(SaveWorkspace(s.state, file, false));
  const std::vector<std::string> left = FilesIn(Path("novels"));
  EXPECT_EQ(left.size(), 4u);  // the two tracked-tag tables and their companions
  for (const std::string& name : left) EXPECT_EQ(name.substr(0, 3), "WTT") << name;

  SetOptions(s.state, false, false, false);
  ASSERT_TRUE(SaveWorkspace(s.state, file, false));
  EXPECT_FALSE(fs::exists(Path("novels")));  // the emptied folder goes too
}

TEST_F(WorkspaceTest, SavingInPlaceDeletesTheDataOfRemovedTextsAndRebuiltTables) {
  const std::string file = Path("novels.KWS");
  SaveFull(file);
  const IniFile saved = IniFile::Load(file);
  const std::string dataDir = Path("novels") + "/";
  const std::string removedTable = FlagDataFile(dataDir, FlagValue(saved.ReadString("Corpus files", "File flags0", ""), 'L'));
  const std::string damaged = FlagDataFile(dataDir, FlagValue(saved.ReadString("Corpus files", "File flags1", ""), 'P'));
  std::ofstream(CompanionFileName(damaged), std::ios::binary | std::ios::trunc) << "IDXS";

  Session s;
  ASSERT_TRUE(OpenWorkspace(s.state, file));
  RemoveText(s.state, 0);
  ASSERT_TRUE(SaveWorkspace(s.state, file, false));
  EXPECT_FALSE(fs::exists(removedTable));
  EXPECT_FALSE(fs::exists(damaged));
  // What is left is exactly what the new flag string names.
  const std::vector<std::string> left = FilesIn(Path("novels"));
  EXPECT_EQ(left.size(), 6u);
  for (const std::string& name : left)
    EXPECT_NE(s.state.corpus.Texts[0].CorpusFileFlags.find(name.substr(0, 9)), std::string::npos) << name;
}

TEST_F(WorkspaceTest, AnOptionTurnedOffAndOnAgainSavesItsTablesAgain) {
  const std::string file = Path("novels.KWS");
  SaveFull(file);
  Session s;
  ASSERT_TRUE(OpenWorkspace(s.state, file));
  SetOptions(s.state, false, true, false);
  ASSERT_TRUE(SaveWorkspace(s.state, file, false));
  SetOptions(s.state, true, true, false);
  ASSERT_TRUE(SaveWorkspace(s.state, file, false));

  Session reopened;
  ASSERT_TRUE(OpenWorkspace(reopened.state, file));
  EXPECT_THAT(reopened.Errors(), ::testing::IsEmpty());
  EXPECT_EQ(reopened.host.progressFormsCreated, 0);
}

TEST_F(WorkspaceTest, TextsGivenByBareNamesOpenFromAnyFolder) {
  const fs::path before = fs::current_path();
  const std::string file = Path("novels.KWS");
  {
    Session s;
    fs::current_path(dir.path());
    LoadTexts(s.state, {"one.txt"});
    const bool saved = SaveWorkspace(s.state, file, false);
    fs::current_path(before);
    ASSERT_EQ(s.state.corpus.Count(), 1);
    ASSERT_TRUE(saved);
  }
  EXPECT_EQ(IniFile::Load(file).ReadString("Corpus files", "File0", ""), texts[0]);
  Session s;
  ASSERT_TRUE(OpenWorkspace(s.state, file));
  EXPECT_THAT(s.Errors(), ::testing::IsEmpty());
  EXPECT_EQ(s.state.corpus.Count(), 1);
}

TEST_F(WorkspaceTest, AFailedWriteIsReportedAndChangesNothing) {
  Session s;
  LoadTexts(s.state, texts);
  SetOptions(s.state, true, true, false);
  const std::string file = Path("missing-folder/novels.KWS");
  EXPECT_FALSE(SaveWorkspace(s.state, file, false));
  EXPECT_THAT(s.Errors(), ::testing::ElementsAre("Could not write to configuration file " + file + "!"));
  EXPECT_TRUE(s.state.corpus.WorkspaceFile.empty());
  EXPECT_FALSE(fs::exists(Path("missing-folder")));
  for (const TCorpusText& text : s.state.corpus.Texts) EXPECT_EQ(text.CorpusFileFlags, "");
}

// A hostile workspace names data files outside its data folder: they are
// never opened, and saving the workspace in place does not delete them.
TEST_F(WorkspaceTest, DataFileNamesOutsideTheDataFolderAreIgnored) {
  const std::string file = Path("novels.KWS");
  SaveFull(file);
  dir.WriteFile("victim.tmp", "keep");
  dir.WriteFile("victimH.tmp", "keep");
  fs::create_directories(Path("v"));
  dir.WriteFile("v/a.tmp", "keep");
  dir.WriteFile("v/aH.tmp", "keep");
  const std::string absolute = Path("victim");
  IniFile ini = IniFile::Load(file);
  ini.WriteString("Corpus files", "File flags0", "L.../v/a P." + absolute + " T... W.3 ");
  ini.WriteString("Corpus files", "File flags1", "L.../victim P./ W.4 ");
  ini.Save();

  {
    Session s;
    ASSERT_TRUE(OpenWorkspace(s.state, file));
    EXPECT_THAT(s.host.MessagesOfKind(TMsgDlgType::mtWarning),
                ::testing::Contains(UnsafeDataFileMessage("../v/a")));
    ASSERT_TRUE(SaveWorkspace(s.state, file, false));
  }
  for (const char* name : {"victim.tmp", "victimH.tmp", "v/a.tmp", "v/aH.tmp"})
    EXPECT_TRUE(fs::exists(Path(name))) << name;
  for (const char* value : {"../v/a", "a/b", "/etc/x", "..", ".", ""})
    EXPECT_FALSE(IsPlainDataFileName(value)) << value;
  EXPECT_TRUE(IsPlainDataFileName("LNTa81Kq2"));
}

// A file without the sections a workspace always has (a truncated file,
// random bytes, an ordinary configuration file) is refused with a message
// and changes nothing; a count beyond the entries present costs nothing.
TEST_F(WorkspaceTest, AFileThatIsNotAWorkspaceIsRefused) {
  const std::string file = Path("novels.KWS");
  SaveFull(file);
  const std::string whole = dir.ReadFile("novels.KWS");
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"truncated", whole.substr(0, whole.find("[Corpus files]"))},
      {"random bytes", std::string("\x8f\x01\xfe[\x00=\x13\xffK\x02", 11)},
      {"empty", ""},
  };
  for (const Case& c : cases) {
    const std::string bad = dir.WriteFile("bad.KWS", c.bytes);
    Session s;
    LoadTexts(s.state, {texts[0]});
    EXPECT_FALSE(OpenWorkspace(s.state, bad)) << c.what;
    EXPECT_THAT(s.Errors(), ::testing::ElementsAre(NotAWorkspaceMessage(bad))) << c.what;
    EXPECT_EQ(s.state.corpus.Count(), 1) << c.what;
  }
  IniFile ini = IniFile::Load(file);
  ini.WriteString("Corpus files", "FileCount", "2000000000");
  ini.Save();
  Session s;
  ASSERT_TRUE(OpenWorkspace(s.state, file));
  EXPECT_EQ(s.state.corpus.Count(), 2);
}

// The names and contents of every file in a folder.
std::map<std::string, std::string> FolderContents(const fs::path& folder) {
  std::map<std::string, std::string> contents;
  for (const auto& entry : fs::directory_iterator(folder)) {
    std::ifstream in(entry.path(), std::ios::binary);
    contents[entry.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
  }
  return contents;
}

// A save that runs out of disk space on the way: before, the new workspace
// file was written before its tables, so that a failed save left a file
// naming tables that were never written. Now the tables come first under
// names nothing names yet, the file last; a failure leaves the old file and
// folder exactly as they were, with nothing of the failed save behind.
TEST_F(WorkspaceTest, ASaveCutOffByAFullDiskLeavesTheOldWorkspace) {
  const std::string file = Path("novels.KWS");
  SaveFull(file, true);
  const std::string oldFile = dir.ReadFile("novels.KWS");
  const std::map<std::string, std::string> oldFolder = FolderContents(Path("novels"));
  std::string lines;
  for (int i = 0; i < 40000; ++i) lines += "a line\r\n";  // a line table of 160,000 bytes
  const std::string big = dir.WriteFile("big.txt", lines);

  Session s;
  ASSERT_TRUE(OpenWorkspace(s.state, file));
  LoadTexts(s.state, {big});
  ASSERT_EQ(s.state.corpus.Count(), 3);
  // The new line table reaches its own file first: the disk fills while
  // the workspace is saved, not while the table is built.
  s.state.corpus.Texts[2].LineTables.Index->FindLast(0);
  {
    const test::ScopedFileSizeLimit full(100000);
    EXPECT_FALSE(SaveWorkspace(s.state, file, false));
  }
  ASSERT_EQ(s.Errors().size(), 1u);
  EXPECT_EQ(s.Errors()[0].rfind("Cannot write to file " + Path("novels") + "/LNT", 0), 0u) << s.Errors()[0];
  EXPECT_TRUE(dir.ReadFile("novels.KWS") == oldFile) << "the old workspace file is intact";
  EXPECT_EQ(FolderContents(Path("novels")), oldFolder);
  std::vector<std::string> beside = FilesIn(dir.path());
  EXPECT_EQ(beside, (std::vector<std::string>{"big.txt", "novels", "novels.KWS", "one.txt", "tmp", "two.txt"}));

  // With room again the same save succeeds and opens whole.
  ASSERT_TRUE(SaveWorkspace(s.state, file, false));
  Session reopened;
  ASSERT_TRUE(OpenWorkspace(reopened.state, file));
  EXPECT_THAT(reopened.Errors(), ::testing::IsEmpty());
  ASSERT_EQ(reopened.state.corpus.Count(), 3);
  // Every table comes from the workspace (the corpus word table, discarded
  // when the third text came, is counted again).
  for (const TCorpusText& text : reopened.state.corpus.Texts)
    for (const TIndexSlot* slot : {&text.LineTables, &text.PageTables, &text.WatchedTagTables}) {
      ASSERT_TRUE(slot->Index) << text.CorpusFiles;
      EXPECT_FALSE(slot->Index->SavedAs.empty()) << text.CorpusFiles;
    }
}

// The data folder holds what its file names and nothing else, however
// often it is saved: tables that a later save no longer names go (after six
// saves a folder held 27 files, 7 of them named), and so do tables a
// cut-off run left; a file of the user's stays.
TEST_F(WorkspaceTest, RepeatedSavesKeepOnlyWhatTheFileNames) {
  const std::string file = Path("novels.KWS");
  SaveFull(file);
  const std::string dataDir = Path("novels") + "/";
  dir.WriteFile("novels/notes.txt", "mine");
  dir.WriteFile("novels/LNT999999-a1b2c3.tmp", "left by a run that was cut off");
  dir.WriteFile("novels/LNT999999-a1b2c3H.tmp", "IDXS");
  Session s;
  ASSERT_TRUE(OpenWorkspace(s.state, file));
  for (int save = 0; save < 6; ++save) {
    SCOPED_TRACE(save);
    // Every round builds new tables for a text: it goes and comes back.
    RemoveText(s.state, 0);
    LoadTexts(s.state, {texts[save % 2]});
    SetOptions(s.state, save != 3, save != 4, false);
    ASSERT_TRUE(SaveWorkspace(s.state, file, false));
    EXPECT_THAT(s.Errors(), ::testing::IsEmpty());

    std::set<std::string> named = {"notes.txt"};
    for (const std::string& flags : ReadListEntries(IniFile::Load(file), "Corpus files", "File flags"))
      for (char letter : {'L', 'P', 'T'})
        if (const std::string value = FlagValue(flags, letter); !value.empty()) {
          named.insert(value + ".tmp");
          named.insert(value + "H.tmp");
        }
    const std::vector<std::string> files = FilesIn(Path("novels"));
    EXPECT_EQ(std::set<std::string>(files.begin(), files.end()), named);
  }
}

TEST_F(WorkspaceTest, AnUnreadableWorkspaceIsReported) {
  Session s;
  fs::create_directories(Path("folder.KWS"));
  EXPECT_FALSE(OpenWorkspace(s.state, Path("folder.KWS")));
  EXPECT_THAT(s.Errors(), ::testing::ElementsAre("Could not read from configuration file " + Path("folder.KWS") + "!"));
}

}  // namespace
}  // namespace korvane
