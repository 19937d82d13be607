// What confirming the settings dialogs changes: word counts, readers and
// character tables after the search options; the corpus after a language
// change; the tables a tag-settings change releases; the word counts a
// part-of-speech change discards; and the windows told about each.
#include <gtest/gtest.h>

#include "app/program_state.h"
#include "base/scripted_host.h"
#include "app/settings_changes.h"
#include "corpus/buf_stream.h"
#include "app/corpus_loader.h"
#include "language/hash_strings.h"
#include "temp_dir.h"

namespace korvane {
namespace {

class SettingsChangesTest : public ::testing::Test {
 protected:
  // 0x0409 sets the language the cases treat as in force, English (United States) on code page
  // 1252; one watched tag and a page separator give every text a watched-tag table and a page
  // table.
  SettingsChangesTest() {
    state.Language.SetLanguage(0x0409, state.ConcordConfig);
    state.WatchedTags = {TWatchedTag::Make("speaker", "<sp>", "</sp>")};
    state.ConcordConfig.PageSeparator = "<pb>";
  }

  // Two texts, loaded with their tables and word counts, and a corpus word
  // table as a word list would leave it.
  void LoadCorpus() {
    LoadTexts(state, {dir.WriteFile("a.txt", "<sp>A</sp> one two\r\n<pb>three\r\n"),
                      dir.WriteFile("b.txt", "four_NN five\r\n")});
    ASSERT_EQ(state.corpus.Count(), 2);
    for (const TCorpusText& text : state.corpus.Texts) {
      ASSERT_GT(text.WordCount, 0);
      ASSERT_TRUE(text.WatchedTagTables.Index);
      ASSERT_TRUE(text.PageTables.Index);
    }
    // The word table is empty; only its presence matters for the checks on kept counts.
    state.CorpusWordTable = std::make_unique<THashStrings>(16, state.Language);
    // With every table in place, the corpus lacks no tag information before any change.
    ASSERT_FALSE(state.corpus.LacksTagInformation(true));
  }

  // Counts are kept only if every text is counted, the total is positive and the corpus word table
  // is present; discarding any one of these fails the check.
  bool CountsKept() const {
    for (const TCorpusText& text : state.corpus.Texts)
      if (text.WordCount <= 0) return false;
    return state.corpus.TotalWords > 0 && state.CorpusWordTable != nullptr;
  }

  // Copies the configuration in force into dialog values, so a case changes one field and leaves
  // every other value as it is.
  TSearchOptionsValues ValuesInForce() const {
    const ConcordConfig& c = state.ConcordConfig;
    TSearchOptionsValues v;
    v.MaximumHits = c.MaximumHits;
    v.NonWordChars = c.NonWordChars;
    v.SkippingChars = c.SkippingChars;
    v.EqualChars = c.EqualChars;
    v.WildCard0orMore = c.WildCard0orMore;
    v.WildCard0or1 = c.WildCard0or1;
    v.WildCardExactly1 = c.WildCardExactly1;
    v.WildCardMatchWords = c.WildCardMatchWords;
    v.BigContextSize = c.BigContextSize;
    return v;
  }

  test::TempDir dir;
  ScriptedHost host;
  ProgramState state{host};
};

TEST_F(SettingsChangesTest, SearchOptionsDiscardCountsOnlyWhenWordsChange) {
  struct Case {
    const char* what;
    void (*change)(TSearchOptionsValues&);
    bool countsKept;
  };
  const Case cases[] = {
      {"hits only", [](TSearchOptionsValues& v) { v.MaximumHits = 7; }, true},
      {"skipping characters", [](TSearchOptionsValues& v) { v.SkippingChars = "-"; }, true},
      {"a delimiter added", [](TSearchOptionsValues& v) { v.NonWordChars += "'"; }, false},
      {"a wildcard disabled", [](TSearchOptionsValues& v) { v.WildCard0or1 = '\0'; }, false},
  };
  // Each round loads the corpus again and unloads it at the end, so a discard in one round does
  // not carry into the next.
  for (const Case& c : cases) {
    LoadCorpus();
    const int changesBefore = host.corpusChanges;
    TSearchOptionsValues values = ValuesInForce();
    c.change(values);
    const TSearchOptionsResult result = ConfirmSearchOptions(state, values);
    EXPECT_TRUE(result.EqualCharsValid) << c.what;
    EXPECT_EQ(CountsKept(), c.countsKept) << c.what;
    // A discard also counts as a corpus change, which closes the word lists.
    EXPECT_EQ(host.corpusChanges > changesBefore, !c.countsKept) << c.what << ": word lists close";
    for (const TCorpusText& text : state.corpus.Texts)
      EXPECT_EQ(text.CorpusReaders->Delimiters(), state.ConcordConfig.DelimiterSet()) << c.what;
    UnloadCorpus(state);
  }
}

TEST_F(SettingsChangesTest, SearchOptionsRebuildTheCharacterTablesEvenWhenEqualCharsAreRefused) {
  TSearchOptionsValues values = ValuesInForce();
  ASSERT_NE(state.Language.CharTypes()['\''], 64);
  values.NonWordChars += "'";
  values.EqualChars = "a=b;;c";
  // The equal-characters syntax is refused, but the NonWordChars change is still applied to the
  // character tables.
  EXPECT_FALSE(ConfirmSearchOptions(state, values).EqualCharsValid);
  EXPECT_EQ(host.MessagesOfKind(TMsgDlgType::mtError),
            std::vector<std::string>{"Wrong \"equal characters\" syntax"});
  EXPECT_EQ(state.Language.CharTypes()['\''], 64) << "the apostrophe is a delimiter now";

  values.EqualChars = "a=\xE1";
  values.BigContextSize = 20;
  // A valid string yields one set of equal characters, and a changed BigContextSize is reported to
  // the host once.
  EXPECT_TRUE(ConfirmSearchOptions(state, values).EqualCharsValid);
  EXPECT_EQ(state.ConcordConfig.EqualCharSets.size(), 1u);
  EXPECT_EQ(host.bigContextChanges, 1);
}

TEST_F(SettingsChangesTest, ALanguageChangeClosesEveryWindowAndUnloads) {
  struct Case {
    const char* name;
    bool changes;
    std::uint32_t codePage;
  };
  const Case cases[] = {
      {"English (United States)", false, 1252},  // the language in force
      {"Klingon", false, 1252},                   // not in the table
      {"", false, 1252},                          // nothing selected
      {"Russian", true, 1251},
      {"Polish", true, 1250},
  };
  for (const Case& c : cases) {
    LoadCorpus();
    const int closesBefore = host.allWindowCloses;
    // ConfirmLanguage returns true only for a known language other than the one in force; a same,
    // unknown or empty name keeps code page 1252 and the corpus.
    EXPECT_EQ(ConfirmLanguage(state, c.name), c.changes) << c.name;
    EXPECT_EQ(state.Language.CodePage(), c.codePage) << c.name;
    EXPECT_EQ(state.corpus.Empty(), c.changes) << c.name;
    EXPECT_EQ(host.allWindowCloses > closesBefore, c.changes) << c.name;
    UnloadCorpus(state);
    // The language in force is restored so every round starts from English.
    state.Language.SetLanguage(0x0409, state.ConcordConfig);
  }
}

TEST_F(SettingsChangesTest, TagSettingsReleaseWhatTheirChangeInvalidates) {
  struct Case {
    const char* what;
    void (*change)(TTagDialogValues&);
    bool tagsReleased;
    bool pagesReleased;
  };
  const Case cases[] = {
      {"nothing", [](TTagDialogValues&) {}, false, false},
      {"display switches only",
       [](TTagDialogValues& v) {
         // Display switches alone release no table.
         v.ShowLines = v.ShowPages = v.RelativeLines = true;
       },
       false, false},
      {"page delimiter only", [](TTagDialogValues& v) { v.PageDelimiter = "<page>"; }, false, true},
      {"a tracked tag edited",
       [](TTagDialogValues& v) {
         v.Rows[0].Name = "who";
         // Edits to the grid count only when ChangedMark is set, as the last check below shows.
         v.ChangedMark = true;
       },
       true, false},
      {"tag characters", [](TTagDialogValues& v) { v.TagStop = '#'; }, true, false},
  };
  for (const Case& c : cases) {
    LoadCorpus();
    const int toldBefore = host.tagSettingsChanges;
    TTagDialogValues values = TagDialogValues(state.ConcordConfig, state.WatchedTags);
    c.change(values);
    const TTagSettingsChange change = ConfirmTagSettings(state, values);
    EXPECT_EQ(change.TagsChanged, c.tagsReleased) << c.what;
    for (const TCorpusText& text : state.corpus.Texts) {
      EXPECT_EQ(text.WatchedTagTables.IsMissing(), c.tagsReleased) << c.what;
      EXPECT_EQ(text.PageTables.IsMissing(), c.pagesReleased) << c.what;
    }
    // A released table of either kind is work for "Collect Tag Information".
    EXPECT_EQ(state.corpus.LacksTagInformation(!state.WatchedTags.empty()), c.tagsReleased || c.pagesReleased)
        << c.what;
    // Windows are told on every confirm, and no tag change discards word counts.
    EXPECT_EQ(host.tagSettingsChanges, toldBefore + 1) << c.what << ": windows told on every OK";
    EXPECT_TRUE(CountsKept()) << c.what;
    UnloadCorpus(state);
    // The tags, tag stop and page separator are restored for the next round.
    state.WatchedTags = {TWatchedTag::Make("speaker", "<sp>", "</sp>")};
    state.ConcordConfig.TagStop = '>';
    state.ConcordConfig.PageSeparator = "<pb>";
  }
  // Tags are rebuilt from the grid only when a change is reported.
  TTagDialogValues values = TagDialogValues(state.ConcordConfig, state.WatchedTags);
  // The row is edited without ChangedMark, so the watched tags are left as they were.
  values.Rows[0].Name = "ignored";
  ConfirmTagSettings(state, values);
  EXPECT_EQ(state.WatchedTags[0].WatchName, "speaker");
}

TEST_F(SettingsChangesTest, PartOfSpeechChangeResetsWordCountsOnlyWhenCountsSkipTags) {
  struct Case {
    const char* what;
    bool skipTags;
    bool embed;       // "Embedded in Word": the reading of words changes
    bool countsKept;
  };
  const Case cases[] = {
      {"meta-tags only, SkipTags on", true, false, true},
      {"reading changed, SkipTags on", true, true, false},
      {"reading changed, SkipTags off", false, true, true},
  };
  for (const Case& c : cases) {
    LoadCorpus();
    state.FreqSettings.SkipTags = c.skipTags;
    const int closesBefore = host.frequencyWindowCloses;
    const int toldBefore = host.tagSettingsChanges;
    TWordTagDialogValues values;
    values.Embedded = c.embed;
    values.MetaTagRows = {{"noun", "NN, NNS"}};
    // The return value tells whether the reading of words changed; counts are dropped only when it
    // did and the counts skip tags.
    EXPECT_EQ(ConfirmWordTagSettings(state, values), c.embed) << c.what;
    EXPECT_EQ(CountsKept(), c.countsKept) << c.what;
    EXPECT_EQ(state.corpus.TotalWords == 0, !c.countsKept) << c.what;
    EXPECT_EQ(host.frequencyWindowCloses > closesBefore, !c.countsKept) << c.what;
    EXPECT_EQ(host.tagSettingsChanges, toldBefore + 1) << c.what;
    // The meta-tag rows are stored in every case.
    EXPECT_EQ(state.ConcordConfig.MetaTags.size(), 1u) << c.what;
    UnloadCorpus(state);
    // The next round starts with WordTag at 0 again.
    state.ConcordConfig.WordTag = 0;
  }
}

}  // namespace
}  // namespace korvane
