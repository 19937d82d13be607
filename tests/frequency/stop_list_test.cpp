// The stop list and the frequency settings: where the words come from, when
// the list is active, the case rule of the stop-word test, and the
// configuration sections.
#include "frequency/stop_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/ini_file.h"
#include "app/program_state.h"
#include "base/scripted_host.h"
#include "frequency/frequency_settings.h"
#include "temp_dir.h"

namespace korvane {
namespace {

// Each test gets a fresh host, program state and temporary directory, so configuration files and
// host messages never carry over between tests.
class StopListTest : public ::testing::Test {
 protected:
  ScriptedHost host;
  // State is built over host, so messages raised while reading configuration land in
  // host.messages. This relies on host being declared above state, which makes it constructed
  // first.
  ProgramState state{host};
  test::TempDir dir;

  // Every call writes to the same KORVANE.INI in the temporary directory, so each call replaces
  // the configuration the previous one wrote.
  IniFile Ini(const std::string& text) {
    return IniFile::Load(dir.WriteFile("KORVANE.INI", text));
  }
  // The tests go by what both steps yield together. The FrequencyConfiguration entries
  // (CountAllWords, StopListFileName) decide whether the StopList section's words are kept and
  // whether the list is active.
  void ReadBoth(const IniFile& ini) {
    state.Configuration.Get(ConfigStep::StopList).Read(ini);
    state.Configuration.Get(ConfigStep::FrequencyOptions).Read(ini);
  }
};

TEST_F(StopListTest, IsStopWordFollowsTheCaseRule) {
  TStopList& list = state.StopList;
  list.SetWords({"The", "of", "and"});
  // A list that holds words but was never activated matches nothing, not even an exact form.
  EXPECT_FALSE(list.IsStopWord("of", true)) << "inactive list filters nothing";
  // SetActive reports success here because the list has words; with an empty list it returns false
  // and leaves the list inactive.
  ASSERT_TRUE(list.SetActive(true));
  // With ignoreCase any casing of a listed word matches. Without it only the stored form matches:
  // "The" matches and "the" does not. "off" shows there is no prefix match, and the empty word
  // never matches.
  const struct {
    const char* word;
    bool ignoreCase;
    bool stop;
  } cases[] = {
      {"the", true, true},  {"THE", true, true},  {"The", false, true}, {"the", false, false},
      {"of", false, true},  {"Of", true, true},   {"off", true, false},  {"", true, false},
  };
  for (const auto& c : cases) EXPECT_EQ(list.IsStopWord(c.word, c.ignoreCase), c.stop) << c.word << c.ignoreCase;

  list.SetWords({});
  EXPECT_FALSE(list.SetActive(true));
  EXPECT_FALSE(list.Active());
}

TEST_F(StopListTest, WordsFromTheConfigurationSection) {
  // No CountAllWords entry is given, so it comes out false because the list has words, and the
  // list is switched on.
  ReadBoth(Ini("[StopList]\r\nWordCount=2\r\nWord0=the\r\nWord1=of\r\n"));
  EXPECT_EQ(state.StopList.Words(), (std::vector<std::string>{"the", "of"}));
  EXPECT_FALSE(state.FreqSettings.CountAllWords) << "defaults to content words when the list has words";
  EXPECT_TRUE(state.StopList.Active());

  // CountAllWords=1 switches the list off although it holds a word. The reader does not keep 7 and
  // 50: they come back as 2 and 5, while MinimumFrequency=1 is kept.
  ReadBoth(Ini("[StopList]\r\nWordCount=1\r\nWord0=the\r\n[FrequencyConfiguration]\r\nCountAllWords=1\r\n"
               "CollocationSpan=7\r\nCollocHighliteFirst=50\r\nMinimumFrequency=1\r\n"));
  EXPECT_FALSE(state.StopList.Active());
  EXPECT_EQ(state.FreqSettings.CollocationSpan, 2);
  EXPECT_EQ(state.FreqSettings.CollocHighliteFirst, 5);
  EXPECT_EQ(state.FreqSettings.MinimumFrequency, 1);

  // Without a StopList section the words are cleared, so the list stays inactive even though
  // CountAllWords=0 asks for content words.
  ReadBoth(Ini("[FrequencyConfiguration]\r\nCountAllWords=0\r\n"));
  EXPECT_TRUE(state.StopList.Words().empty());
  EXPECT_FALSE(state.StopList.Active()) << "content words with an empty list filter nothing";
}

TEST_F(StopListTest, WordsFromAFileAndItsErrors) {
  // The file mixes CRLF and LF line ends, and both split words.
  const std::string path = dir.WriteFile("stop.txt", "the\r\nof\nand\r\n");
  ReadBoth(Ini("[FrequencyConfiguration]\r\nStopListFileName=" + path + "\r\n"));
  EXPECT_EQ(state.StopList.Words(), (std::vector<std::string>{"the", "of", "and"}));
  EXPECT_TRUE(state.StopList.Active());

  const std::string missing = (dir.path() / "gone.txt").string();
  // A file name that cannot be read wins over the section: the section's word "x" is dropped, the
  // list ends empty and inactive, and exactly one error message reaches the host.
  ReadBoth(Ini("[StopList]\r\nWordCount=1\r\nWord0=x\r\n[FrequencyConfiguration]\r\nStopListFileName=" + missing +
               "\r\n"));
  EXPECT_TRUE(state.StopList.Words().empty());
  EXPECT_FALSE(state.StopList.Active());
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, "Unable to load stop-list words from file \r\n" + missing);

  state.StopList.SetWords({"a", "b"});
  const std::string saved = (dir.path() / "saved.txt").string();
  state.StopList.SaveToFile(saved);
  // Every word, the last one included, is followed by CRLF.
  EXPECT_EQ(dir.ReadFile("saved.txt"), "a\r\nb\r\n");
}

TEST_F(StopListTest, WritingKeepsTheOldSectionWhenTheListIsEmpty) {
  IniFile ini = Ini("[StopList]\r\nWordCount=1\r\nWord0=old\r\n");
  state.StopList.SetWords({});
  state.Configuration.Get(ConfigStep::StopList).Write(ini);
  // Writing with an empty list leaves the old Word0 in place but writes an empty StopListFileName;
  // the "?" default would show if the key were missing.
  EXPECT_EQ(ini.ReadString("StopList", "Word0", ""), "old");
  EXPECT_EQ(ini.ReadString("FrequencyConfiguration", "StopListFileName", "?"), "");

  state.StopList.SetWords({"new", "words"});
  state.Configuration.Get(ConfigStep::StopList).Write(ini);
  std::vector<std::string> words;
  // A non-empty list rewrites the StopList section, and reading it back gives exactly the new
  // words.
  ReadList(ini, "StopList", "Word", words);
  EXPECT_EQ(words, (std::vector<std::string>{"new", "words"}));
}

TEST_F(StopListTest, ConsequencesOfChangedOptions) {
  const TFreqSettings before;
  // Each case starts from default settings and changes one field, so each flag can be tied to that
  // single change.
  auto changed = [&](auto change) {
    TFreqSettings after = before;
    change(after);
    return after;
  };
  // Unchanged settings with a false third argument set no flag.
  const TFreqOptionsEffect none = FreqOptionsEffect(before, before, false);
  EXPECT_FALSE(none.DiscardWordTable || none.CloseFrequencyWindows || none.DropCollocates ||
               none.RehighlightCollocates);

  // Changing CollocHighliteFirst only re-highlights collocates.
  const TFreqOptionsEffect highlight =
      FreqOptionsEffect(before, changed([](TFreqSettings& s) { s.CollocHighliteFirst = 9; }), false);
  EXPECT_TRUE(highlight.RehighlightCollocates);
  EXPECT_FALSE(highlight.CloseFrequencyWindows || highlight.DropCollocates);

  // A new minimum frequency closes frequency windows and drops collocates but keeps the word
  // table.
  const TFreqOptionsEffect minimum =
      FreqOptionsEffect(before, changed([](TFreqSettings& s) { s.MinimumFrequency = 9; }), false);
  EXPECT_TRUE(minimum.CloseFrequencyWindows && minimum.DropCollocates);
  EXPECT_FALSE(minimum.DiscardWordTable);

  // Changing SkipTags changes which words are counted, so the table is discarded, counts are reset
  // and windows close.
  const TFreqOptionsEffect tags = FreqOptionsEffect(before, changed([](TFreqSettings& s) { s.SkipTags = false; }), false);
  EXPECT_TRUE(tags.DiscardWordTable && tags.ResetWordCounts && tags.CloseFrequencyWindows);

  // A new span drops collocates but leaves frequency windows open.
  const TFreqOptionsEffect span =
      FreqOptionsEffect(before, changed([](TFreqSettings& s) { s.CollocationSpan = 3; }), false);
  EXPECT_TRUE(span.DropCollocates);
  EXPECT_FALSE(span.CloseFrequencyWindows);

  // A true third argument closes frequency windows even when no setting changed.
  EXPECT_TRUE(FreqOptionsEffect(before, before, true).CloseFrequencyWindows);
}

}  // namespace
}  // namespace korvane
