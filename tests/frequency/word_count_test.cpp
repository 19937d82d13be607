// The corpus word count against adding its words to a frequency table one
// by one: the same entries, counts, orders and "HSTR" file, with accents,
// case pairs and words that collate equal.
#include "frequency/word_count.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/corpus_loader.h"
#include "app/program_state.h"
#include "base/scripted_host.h"
#include "temp_dir.h"

namespace korvane {
namespace {

// Words of a German text in code page 1252: case pairs, accented letters,
// "ß" beside "ss", and forms that differ only by control bytes, which the
// collation ignores.
std::vector<std::string> Fixture() {
  const std::vector<std::string> forms = {
      "Stra\xDF" "e", "STRASSE", "strasse", "\xC4pfel", "\xE4pfel", "\xC4PFEL", "cafe", "Cafe", "c\x7F" "afe\x81",
      "der",     "The",     "the",     "THE",      "r\xE9sum\xE9", "resume", "R\xC9SUM\xC9", "d\x90" "e\x90r",
      std::string(100, 'x'),   std::string(70, 'x') + "y",
  };
  // Form i occurs i % 4 + 1 times, interleaved, so that counts tie.
  std::vector<std::string> words;
  for (std::size_t round = 0; round < 4; ++round)
    for (std::size_t i = 0; i < forms.size(); ++i)
      if (i % 4 >= round) words.push_back(forms[i]);
  return words;
}

std::vector<std::pair<std::string, int>> Entries(const THashStrings& t) {
  std::vector<std::pair<std::string, int>> out;
  for (int i = 0; i < t.EntryCount(); ++i) out.emplace_back(t.WordAt(i), t.CountAt(i));
  return out;
}

TEST(CorpusWordCount, EqualsAddingTheWordsOneByOne) {
  for (const bool ignoreCase : {true, false}) {
    SCOPED_TRACE(ignoreCase ? "ignoring case" : "with case");
    ScriptedHost host;
    ProgramState state{host};
    test::TempDir dir;
    state.Language.SetLanguage(0x0407, state.ConcordConfig);
    state.FreqSettings.IgnoreCase = ignoreCase;
    const std::vector<std::string> words = Fixture();
    std::string text;
    const char* separators[] = {" ", ", ", "\r\n", ".\t"};
    for (std::size_t i = 0; i < words.size(); ++i) text += words[i] + separators[i % 4];
    LoadTexts(state, {dir.WriteFile("t.txt", text)});

    std::unique_ptr<THashStrings> counted = CountCorpusWords(state);
    ASSERT_TRUE(counted);
    std::unique_ptr<THashStrings> added = NewCorpusWordTable(state);
    for (const std::string& word : words) added->AddWord(word.substr(0, kMaxCountedWordLength), true);

    EXPECT_EQ(state.corpus.TotalWords, static_cast<std::int32_t>(words.size()));
    // 19 forms: the two long ones are one word when cut to 64 letters, and
    // "cafe" and "der" with control bytes inside collate equal to the plain
    // words and fall into the same bucket, so each pair is one entry;
    // ignoring case also merges the case pairs.
    EXPECT_EQ(counted->EntryCount(), ignoreCase ? 9 : 16);
    for (const TFreqOrder order : {foFrequency, foAlphabetical}) {
      counted->SortBy(order);
      added->SortBy(order);
      EXPECT_EQ(Entries(*counted), Entries(*added)) << "order " << int(order);
    }
    counted->SaveToFile((dir.path() / "counted.hstr").string());
    added->SaveToFile((dir.path() / "added.hstr").string());
    EXPECT_EQ(dir.ReadFile("counted.hstr"), dir.ReadFile("added.hstr"));
  }
}

}  // namespace
}  // namespace korvane
