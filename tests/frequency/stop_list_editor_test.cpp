// The stop-list editor's work: splitting typed text, removing and clearing,
// saving and loading files with the TXT extension and their messages,
// putting the old words back, and the stop-word test in the collation of the
// language in force.
#include "frequency/stop_list_editor.h"

#include <gtest/gtest.h>

#include "app/program_state.h"
#include "base/scripted_host.h"
#include "temp_dir.h"

namespace korvane {
namespace {

using Words = std::vector<std::string>;

class StopListEditorTest : public ::testing::Test {
 protected:
  ScriptedHost host;
  ProgramState state{host};
  std::string& folder = state.General.StopListPath;
  test::TempDir dir;
};

TEST_F(StopListEditorTest, TypedTextSplitsAtSeparatorsAndWildcards) {
  const struct {
    std::string typed;
    Words words;
  } cases[] = {
      {"of, the;and", {"of", "the", "and"}},
      {"\tx*y%z?w@v\r\n", {"x", "y", "z", "w", "v"}},
      {std::string(250, 'a') + " bcdefghij", {std::string(250, 'a'), "bcde"}},  // first 255 characters
      {" ,; ", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitStopWords(c.typed, state), c.words) << c.typed;
}

TEST_F(StopListEditorTest, AddRemoveAndClearWorkOnTheLiveList) {
  TStopListEditor editor(state, folder);
  EXPECT_EQ(editor.Add("the, of The"), (Words{"the", "of"}));
  EXPECT_EQ(editor.SortedWords(), (Words{"of", "the"}));
  editor.Remove({"THE"});
  EXPECT_EQ(state.StopList.Words(), (Words{"of"}));
  host.answers = {TModalResult::mrCancel, TModalResult::mrOk};
  EXPECT_FALSE(editor.Clear());
  EXPECT_TRUE(editor.Clear());
  EXPECT_EQ(host.messages.back().text, "Remove all words from stop list?");
  EXPECT_TRUE(state.StopList.Words().empty());
}

TEST_F(StopListEditorTest, SaveAndLoadAddTheTextExtensionAndReportFailures) {
  state.StopList.SetWords({"the", "and"});
  TStopListEditor editor(state, folder);
  const std::string base = (dir.path() / "mine").string();
  ASSERT_TRUE(editor.Save(base));
  EXPECT_EQ(state.StopList.StopListFileName, base + ".TXT");
  EXPECT_EQ(dir.ReadFile("mine.TXT"), "and\r\nthe\r\n");
  EXPECT_EQ(state.General.StopListPath, dir.path().string() + "/");
  EXPECT_FALSE(editor.Changed());

  dir.WriteFile("other.txt", "of\r\nin\r\n");
  ASSERT_TRUE(editor.Load((dir.path() / "other.txt").string()));
  EXPECT_EQ(state.StopList.Words(), (Words{"of", "in"}));

  const std::string missing = (dir.path() / "none").string();
  EXPECT_FALSE(editor.Load(missing));
  EXPECT_EQ(host.messages.back().text, "Unable to load words from \r\n" + missing + ".TXT");
  const std::string unwritable = (dir.path() / "no" / "such.txt").string();
  state.StopList.SetWords({"x"});
  EXPECT_FALSE(editor.Save(unwritable));
  EXPECT_EQ(host.messages.back().text, "Unable to save to file \r\n" + unwritable);
  EXPECT_TRUE(state.StopList.StopListFileName.empty());
  EXPECT_EQ(state.StopList.Words(), (Words{"x"}));
}

TEST_F(StopListEditorTest, ClosingWithChangesAsksAndCancelPutsTheOldWordsBack) {
  const struct {
    TModalResult answer;
    Words words;
    bool active;
  } cases[] = {
      {TModalResult::mrOk, {"of", "the"}, true},
      {TModalResult::mrCancel, {"of"}, true},
  };
  for (const auto& c : cases) {
    state.StopList.SetWords({"of"});
    state.StopList.SetActive(true);
    host.messages.clear();
    TStopListEditor editor(state, folder);
    editor.Add("the");
    host.answers = {c.answer};
    editor.Close();
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "Save changes?");
    EXPECT_EQ(state.StopList.Words(), c.words);
    EXPECT_EQ(state.StopList.Active(), c.active);
  }
  // Nothing changed: no question.
  host.messages.clear();
  TStopListEditor(state, folder).Close();
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(StopListEditorTest, StopWordTestFollowsTheLanguageInForce) {
  // Byte 0xF2 is "ς" (final sigma) in the Greek code page and "ò" in the
  // Western one; 0xF3 is "σ" and "ó". Ignoring case, the two sigmas are
  // one letter; "ò" and "ó" never are.
  state.StopList.SetWords({"\xF3"});
  state.StopList.SetActive(true);
  EXPECT_FALSE(state.StopList.IsStopWord("\xF2", true));
  state.Language.SetLanguage(0x0408, state.ConcordConfig);
  EXPECT_TRUE(state.StopList.IsStopWord("\xF2", true));
  state.Language.SetLanguage(0x0409, state.ConcordConfig);
  EXPECT_FALSE(state.StopList.IsStopWord("\xF2", true));
}

}  // namespace
}  // namespace korvane
