// Unicode texts in a corpus: loading converts them into the code page of the
// language, and search, line numbers, the warning about replaced characters,
// unloading and workspaces then work on the converted copy.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "app/program_state.h"
#include "base/scripted_host.h"
#include "hit_words.h"
#include "app/workspace.h"
#include "app/corpus_loader.h"
#include "corpus/file_flags.h"
#include "corpus/synchro_stream.h"
#include "corpus/unicode_text.h"
#include "search/search.h"
#include "tags/tag_info.h"
#include "temp_dir.h"
#include "utf16_bytes.h"

namespace korvane {
namespace {

namespace fs = std::filesystem;

constexpr LanguageId kEnglish = 0x0409;
constexpr LanguageId kRussian = 0x0419;

// "“Café” — the café’s door\r\nsaid “café”.\r\n" in UTF-8, and in
// windows-1252 after conversion.
const std::string kEnglishUtf8 =
    "\xE2\x80\x9C" "Caf\xC3\xA9\xE2\x80\x9D \xE2\x80\x94 the caf\xC3\xA9\xE2\x80\x99s door\r\n"
    "said \xE2\x80\x9C" "caf\xC3\xA9\xE2\x80\x9D.\r\n";
const std::string kEnglish1252 = "\x93" "Caf\xE9\x94 \x97 the caf\xE9\x92s door\r\nsaid \x93" "caf\xE9\x94.\r\n";

using test::Utf16Bytes;

// The bytes a text's reader sees.
std::string SourceBytes(TCorpusText& text) {
  std::string bytes(static_cast<std::size_t>(text.CorpusStreams->GetSize()), '\0');
  std::int32_t position = 0;
  text.CorpusStreams->ReadAt(bytes.data(), static_cast<std::int32_t>(bytes.size()), position);
  return bytes;
}

class UnicodeCorpusTest : public ::testing::Test {
 protected:
  test::TempDir dir;
  test::ScopedTempFolder temp{dir.path() / "tmp"};
  ScriptedHost host;
  ProgramState state{host};

  std::vector<std::string> Warnings() const { return host.MessagesOfKind(TMsgDlgType::mtWarning); }
  // The converted copies in the temporary folder.
  std::vector<std::string> TempFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.path() / "tmp"))
      if (entry.path().filename().string().rfind("UCT", 0) == 0) names.push_back(entry.path().filename().string());
    return names;
  }

  struct Hit {
    std::string word;
    std::int32_t start;
    std::int32_t line;
    bool operator==(const Hit&) const = default;
  };
  friend std::ostream& operator<<(std::ostream& os, const Hit& h) {
    return os << h.word << "@" << h.start << ":" << h.line;
  }

  // The hits of a text search (case ignored) with their positions and lines.
  std::vector<Hit> Find(const std::string& pattern) {
    TSearchRec request;
    request.Patterns = request.PatternNames = {pattern};
    TSearch search(state);
    std::string message;
    EXPECT_EQ(search.Prepare(request, message), esNone) << message;
    std::vector<Hit> hits;
    const TTagInfo tags(state);
    search.Execute(0, [&](TConcordItem& item) {
      hits.push_back({WordOr(search.WordPool(), item, pcSearchTerm, ""), item.HitStart,
                      tags.LineNumberAt(item.TextIndex, item.HitStart)});
    });
    return hits;
  }
};

TEST_F(UnicodeCorpusTest, UnicodeTextsAreSearchedInTheCodePage) {
  struct Case {
    const char* what;
    LanguageId language;
    std::string text;
    std::string converted;  // empty: read byte for byte
    std::string pattern;     // in the code page
    std::vector<Hit> hits;
  } cases[] = {
      {"UTF-8 with curly quotes and dashes", kEnglish, kEnglishUtf8, kEnglish1252, "caf\xE9",
       {{"Caf\xE9", 1, 1}, {"caf\xE9", 32, 2}}},
      {"UTF-8 with a mark", kEnglish, "\xEF\xBB\xBF" + kEnglishUtf8, kEnglish1252, "door", {{"door", 20, 1}}},
      {"UTF-16 LE", kEnglish, Utf16Bytes(u"one caf\u00E9\r\ntwo caf\u00E9\r\n", false), "one caf\xE9\r\ntwo caf\xE9\r\n",
       "caf\xE9", {{"caf\xE9", 4, 1}, {"caf\xE9", 14, 2}}},
      {"UTF-16 BE", kEnglish, Utf16Bytes(u"\u201Cna\u00EFve\u201D\r\nna\u00EFve", true), "\x93na\xEFve\x94\r\nna\xEFve",
       "na\xEFve", {{"na\xEFve", 1, 1}, {"na\xEFve", 9, 2}}},
      {"invalid UTF-8 is read byte for byte", kEnglish, "caf\xE9 \xC3\xA9t\xC3", "", "caf\xE9",
       {{"caf\xE9", 0, 1}}},
      {"Russian found without case", kRussian, "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82, \xD0\x9C\xD0\x98\xD0\xA0!",
       "\xCF\xF0\xE8\xE2\xE5\xF2, \xCC\xC8\xD0!", "\xEC\xE8\xF0", {{"\xCC\xC8\xD0", 8, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    state.Language.SetLanguage(c.language, state.ConcordConfig);
    // The curly quotes and the dash are among the delimiters, as a user
    // of windows-1252 texts sets them.
    state.ConcordConfig.NonWordChars = std::string(kDefaultNonWordChars) + "\x93\x94\x97";
    state.Language.RebuildCharTables(state.ConcordConfig);
    LoadTexts(state, {dir.WriteFile("text.txt", c.text)});
    ASSERT_EQ(state.corpus.Count(), 1);
    TCorpusText& text = state.corpus.Texts[0];
    EXPECT_EQ(SourceBytes(text), c.converted.empty() ? c.text : c.converted);
    EXPECT_EQ(text.ConvertedFrom.empty(), c.converted.empty());
    EXPECT_EQ(Find(c.pattern), c.hits);
    UnloadCorpus(state);
  }
  EXPECT_THAT(Warnings(), ::testing::IsEmpty());
  // Each converted copy went with its text.
  EXPECT_THAT(TempFiles(), ::testing::IsEmpty());
}

// A text whose first piece is ASCII alone is opened as it stands and its
// check goes on while its tables are collected: what lies beyond that piece
// still decides, and a text found to be UTF-8 there is converted with its
// tables and word count built from the converted bytes.
TEST_F(UnicodeCorpusTest, WhatFollowsAnAsciiStartStillDecides) {
  std::string lines;
  while (lines.size() <= (1u << 20)) lines += "alpha beta\r\n";
  const auto lineCount = static_cast<std::int32_t>(lines.size() / 12);
  struct Case {
    const char* what;
    std::string tail;
    std::string converted;  // empty: read byte for byte
    std::string pattern;
    std::vector<Hit> hits;
  } cases[] = {
      {"UTF-8 late in the text", "caf\xC3\xA9 alpha\r\n", "caf\xE9 alpha\r\n", "caf\xE9",
       {{"caf\xE9", 0, lineCount + 1}}},
      {"UTF-8 late, then a byte that is not", "caf\xC3\xA9 caf\xE9\r\n", "", "caf\xE9",
       {{"caf\xE9", 6, lineCount + 1}}},
      {"ASCII to the end", "cafe\r\n", "", "cafe", {{"cafe", 0, lineCount + 1}}},
  };
  state.Language.SetLanguage(kEnglish, state.ConcordConfig);
  state.corpus.CountWordsWhileLoading = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A second text after it: the corpus word table must not keep the words
    // of the bytes before conversion.
    LoadTexts(state, {dir.WriteFile("late.txt", lines + c.tail), dir.WriteFile("short.txt", "one two\r\n")});
    ASSERT_EQ(state.corpus.Count(), 2);
    TCorpusText& text = state.corpus.Texts[0];
    EXPECT_EQ(SourceBytes(text), lines + (c.converted.empty() ? c.tail : c.converted));
    EXPECT_EQ(text.ConvertedFrom.empty(), c.converted.empty());
    EXPECT_EQ(text.WordCount, 2 * lineCount + (c.tail.starts_with("cafe") ? 1 : 2));
    std::vector<Hit> hits = Find(c.pattern);
    for (Hit& hit : hits) hit.start -= static_cast<std::int32_t>(lines.size());
    EXPECT_EQ(hits, c.hits);
    // The corpus word table, when kept, holds the words the reader sees.
    if (state.CorpusWordTable) {
      EXPECT_EQ(state.CorpusWordTable->CountOf("one"), 1);
      EXPECT_EQ(state.CorpusWordTable->CountOf("alpha"), lineCount + (c.converted.empty() ? 0 : 1));
      if (!c.converted.empty()) {
        EXPECT_EQ(state.CorpusWordTable->CountOf("caf\xC3\xA9"), 0);
      }
    }
    UnloadCorpus(state);
  }
  EXPECT_THAT(TempFiles(), ::testing::IsEmpty());
}

TEST_F(UnicodeCorpusTest, ReplacedCharactersAreReportedOnceAndShownInTheInfo) {
  const std::string cjk = dir.WriteFile("cjk.txt", "\xE6\x97\xA5\xE6\x9C\xAC caf\xC3\xA9 \xE2\x82\xAC\r\n");
  const std::string clean = dir.WriteFile("clean.txt", "caf\xC3\xA9\r\n");
  const std::string plain = dir.WriteFile("plain.txt", "cafe\r\n");
  state.Language.SetLanguage(kEnglish, state.ConcordConfig);
  LoadTexts(state, {cjk, clean, plain});
  ASSERT_EQ(state.corpus.Count(), 3);
  EXPECT_THAT(Warnings(), ::testing::ElementsAre(ReplacedCharactersMessage(2, cjk, 1252)));
  EXPECT_EQ(ConvertedTextInfo(state.corpus.Texts[0], 1252),
            cjk + ": converted from UTF-8 into code page 1252, 2 characters replaced");
  EXPECT_EQ(ConvertedTextInfo(state.corpus.Texts[1], 1252), clean + ": converted from UTF-8 into code page 1252");
  EXPECT_EQ(ConvertedTextInfo(state.corpus.Texts[2], 1252), "");
  EXPECT_EQ(SourceBytes(state.corpus.Texts[0]), "\x1A\x1A caf\xE9 \x80\r\n");
  EXPECT_EQ(TempFiles().size(), 2u);
  RemoveText(state, 0);
  EXPECT_EQ(TempFiles().size(), 1u);
}

TEST_F(UnicodeCorpusTest, TheSettingOffReadsBytesAsTheyAre) {
  state.General.UnicodeTexts = false;
  LoadTexts(state, {dir.WriteFile("text.txt", kEnglishUtf8)});
  ASSERT_EQ(state.corpus.Count(), 1);
  EXPECT_EQ(SourceBytes(state.corpus.Texts[0]), kEnglishUtf8);
  EXPECT_TRUE(state.corpus.Texts[0].ConvertedFrom.empty());
}

TEST_F(UnicodeCorpusTest, AnotherLanguageConvertsIntoItsCodePage) {
  const std::string name = dir.WriteFile("ru.txt", "\xD0\x9C\xD0\xB8\xD1\x80 caf\xC3\xA9");
  state.Language.SetLanguage(kEnglish, state.ConcordConfig);
  LoadTexts(state, {name});
  EXPECT_EQ(SourceBytes(state.corpus.Texts[0]), "\x1A\x1A\x1A caf\xE9");
  // A change of language unloads the corpus; loading again converts anew.
  UnloadCorpus(state);
  state.Language.SetLanguage(kRussian, state.ConcordConfig);
  LoadTexts(state, {name});
  EXPECT_EQ(SourceBytes(state.corpus.Texts[0]), "\xCC\xE8\xF0 caf\x1A");
}

TEST_F(UnicodeCorpusTest, AWorkspaceKeepsTheConvertedTextAndOpensWithoutTheOriginal) {
  fs::create_directories(dir.path() / "corpus");
  const std::string original = dir.WriteFile("corpus/text.txt", kEnglishUtf8);
  const std::string workspace = (dir.path() / "work.KWS").string();
  {
    ScriptedHost savingHost;
    ProgramState saving(savingHost);
    saving.Language.SetLanguage(kEnglish, saving.ConcordConfig);
    LoadTexts(saving, {original});
    saving.Workspace.KeepURLs = true;
    saving.Workspace.KeepLinePages = true;
    ASSERT_TRUE(SaveWorkspace(saving, workspace, false));
    const std::string& flags = saving.corpus.Texts[0].CorpusFileFlags;
    EXPECT_EQ(FlagValue(flags, 'C'), "UTF-8");
    EXPECT_TRUE(fs::exists(FlagDataFile(saving.corpus.WorkspaceDataDir, FlagValue(flags, 'U'))));
  }
  fs::remove_all(dir.path() / "corpus");

  ASSERT_TRUE(OpenWorkspace(state, workspace));
  EXPECT_THAT(host.MessagesOfKind(TMsgDlgType::mtError), ::testing::IsEmpty());
  ASSERT_EQ(state.corpus.Count(), 1);
  TCorpusText& text = state.corpus.Texts[0];
  EXPECT_EQ(text.CorpusFiles, original);
  EXPECT_EQ(text.ConvertedFrom, "UTF-8");
  EXPECT_EQ(SourceBytes(text), kEnglish1252);
  EXPECT_EQ(Find("door"), (std::vector<Hit>{{"door", 20, 1}}));
  // Read from a private copy, which goes with the text.
  EXPECT_EQ(TempFiles().size(), 1u);
  UnloadCorpus(state);
  EXPECT_THAT(TempFiles(), ::testing::IsEmpty());
  // The workspace's own copy stays in its data folder.
  EXPECT_FALSE(fs::is_empty(dir.path() / "work"));
}

}  // namespace
}  // namespace korvane
