// The frequency table: folding and merging, the top-frequency summary and
// its update rules, sorting, and the "HSTR" file with its damaged forms.
#include "language/hash_strings.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/errors.h"
#include "app/program_state.h"
#include "base/scripted_host.h"
#include "language/language.h"
#include "temp_dir.h"

namespace korvane {
namespace {

// Fixture for the frequency-table tests. Members are initialised in declaration order, so `host`
// is built before `state`, which is constructed from it. Each table takes `state.Language` as the
// language for its collation and case. `dir` holds the frequency files that tests write and read
// back.
class HashStringsTest : public ::testing::Test {
 protected:
  ScriptedHost host;
  ProgramState state{host};
  test::TempDir dir;

  // Lists the entries as (word, count) pairs in index order, so one assertion checks the words,
  // the counts and their order together.
  std::vector<std::pair<std::string, int>> Entries(const THashStrings& t) {
    std::vector<std::pair<std::string, int>> out;
    for (int i = 0; i < t.EntryCount(); ++i) out.emplace_back(t.WordAt(i), t.CountAt(i));
    return out;
  }
  // Encodes v as four bytes, least significant first, which is the byte layout the file tests
  // expect. For example, Int32(3) gives 03 00 00 00.
  std::string Int32(std::uint32_t v) {
    std::string s;
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>(v >> (8 * i)));
    return s;
  }
};

using Entries_ = std::vector<std::pair<std::string, int>>;

TEST_F(HashStringsTest, CaseFoldingMergesWordsAndKeepsInsertionOrder) {
  // Case folding is on unless it is switched off, as `exact` does below. "The", "the" and "THE"
  // merge into one entry stored as "the" with count 3, and that entry keeps the place of its first
  // insertion.
  THashStrings folded(4, state.Language);
  for (const char* w : {"The", "cat", "the", "THE", "Cat"}) folded.AddWord(w, true);
  // The second argument says whether to count: "dog" gets an entry but keeps count 0.
  folded.AddWord("dog", false);
  EXPECT_EQ(Entries(folded), (Entries_{{"the", 3}, {"cat", 2}, {"dog", 0}}));
  // Lookups fold as well, so "tHe" finds the merged count.
  EXPECT_EQ(folded.CountOf("tHe"), 3);
  EXPECT_EQ(folded.CountOf("mouse"), 0);

  THashStrings exact(4, state.Language);
  // With folding off, each spelling is its own entry and lookup is exact, so "THE" finds neither
  // entry.
  exact.CaseFolding = false;
  exact.AddWord("The", true);
  exact.AddWord("the", true);
  EXPECT_EQ(Entries(exact), (Entries_{{"The", 1}, {"the", 1}}));
  EXPECT_EQ(exact.CountOf("THE"), 0);
}

// The form filler must give the table of adding each form with
// AddFormCount: the same entries, words, counts and order, in a language
// with accents, with and without case folding, where forms differ by case,
// by accent, or not at all by collation (a soft hyphen is ignored: such
// forms are one entry when they share a bucket, as in a table of one), and
// with enough forms to grow the collation index while forms wait.
TEST_F(HashStringsTest, FormFillerGivesTheTableOfAddingFormByForm) {
  ConcordConfig config;
  LanguageState german(config, 0x0407);  // German
  std::vector<std::string> forms = {"\xC4rger", "\xE4rger", "Arger", "arger", "ar\xAD" "ger", "Ar\xAD" "ger",
                                    "stra\xDF" "e", "strasse", "Stra\xDF" "e", "co\xAD" "op", "coop",
                                    "\xE9" "cole", "\xC9" "COLE", "ECOLE", "ecole", std::string(1500, 'x'),
                                    std::string(1500, 'X') + "\xAD"};
  // 3000 generated forms, plus a capitalised variant for every third one and a soft-hyphen variant
  // for every fifth, make the table large enough to exercise growth while forms are still pending
  // in the filler.
  for (int i = 0; i < 3000; ++i) {
    forms.push_back("w\xE4" + std::to_string(i));
    if (i % 3 == 0) forms.push_back("W\xC4" + std::to_string(i));
    if (i % 5 == 0) forms.push_back("w\xAD\xE4" + std::to_string(i));
  }
  // With one bucket, every form is compared with every other, so forms that collate equal merge.
  // With 4096 buckets they are spread out.
  for (const int buckets : {1, 4096})
  for (const bool folding : {true, false}) {
    for (const bool reserve : {true, false}) {
      SCOPED_TRACE(std::to_string(buckets) + (folding ? " buckets, folding" : " buckets, exact") +
                   (reserve ? ", reserved" : ""));
      THashStrings byForm(buckets, german);
      THashStrings filled(buckets, german);
      byForm.CaseFolding = filled.CaseFolding = folding;
      // Both the pre-sized and the growing paths must give identical tables.
      if (reserve) {
        byForm.Reserve(forms.size());
        filled.Reserve(forms.size());
      }
      THashStrings::TFormFiller filler(filled);
      for (std::size_t i = 0; i < forms.size(); ++i) {
        // Counts cycle from 1 to 7 (form 0 gets 1, form 6 gets 7, form 7 gets 1 again), so a wrong
        // merge shows up in the summed counts.
        byForm.AddFormCount(forms[i], static_cast<std::int32_t>(i % 7 + 1));
        filler.Add(forms[i], static_cast<std::int32_t>(i % 7 + 1));
      }
      // The filled table is read only after Finish; the comparison below relies on that order.
      filler.Finish();
      // With folding, or with a single bucket, some forms must merge. The test makes no claim
      // about the entry count for exact matching over 4096 buckets.
      if (folding || buckets == 1) {
        EXPECT_LT(filled.EntryCount(), static_cast<int>(forms.size()));
      }
      EXPECT_EQ(Entries(filled), Entries(byForm));
      EXPECT_EQ(filled.CountOf("ARGER"), byForm.CountOf("ARGER"));
    }
  }
}

TEST_F(HashStringsTest, OneBucketHoldsManyWordsInOrderAndFindsEach) {
  // A single bucket puts every word through the binary search and insertion.
  THashStrings table(0, state.Language);
  // Folding is off, so "apple" and "Apple" stay separate while the repeated "pear" merges. The 8
  // words give 7 entries, and pear's count is 2 + 2 = 4.
  table.CaseFolding = false;
  const std::vector<std::string> words = {"pear", "apple", "zebra", "Apple", "mango", "b", "a", "pear"};
  for (const auto& w : words) table.AddCount(w, 2);
  EXPECT_EQ(table.EntryCount(), 7);
  EXPECT_EQ(table.CountOf("pear"), 4);
  EXPECT_EQ(table.CountOf("Apple"), 2);
  EXPECT_EQ(table.CountOf("kiwi"), 0);
  // After sorting alphabetically, each neighbour must compare strictly less in the case-sensitive
  // order, which also proves that no duplicates remain.
  table.SortBy(foAlphabetical);
  for (int i = 1; i < table.EntryCount(); ++i)
    EXPECT_LT(state.Language.CompareStr(table.WordAt(i - 1), table.WordAt(i), false), 0) << i;
}

TEST_F(HashStringsTest, SortByFrequencyAndTheOrderState) {
  THashStrings table(16, state.Language);
  table.AddCount("few", 1);
  table.AddCount("many", 9);
  table.AddCount("some", 4);
  // Frequency order is descending by count.
  table.SortBy(foFrequency);
  EXPECT_EQ(Entries(table), (Entries_{{"many", 9}, {"some", 4}, {"few", 1}}));
  EXPECT_EQ(table.Order(), foFrequency);
  // Any change, even counting a word that already exists, resets the order to unsorted.
  table.AddWord("few", true);
  EXPECT_EQ(table.Order(), foUnsorted);
  // "few" now has 1 + 1 + 20 = 22, which is more than many's 9.
  table.AddCount("few", 20);
  table.SortBy(foFrequency);
  EXPECT_EQ(table.WordAt(0), "few");
}

TEST_F(HashStringsTest, SummaryRebuiltFromCounts) {
  THashStrings table(8, state.Language);
  const std::vector<std::pair<std::string, int>> counts = {{"a", 5}, {"b", 5}, {"c", 3},
                                                           {"d", 2}, {"e", 2}, {"f", 1}};
  for (const auto& [w, n] : counts) table.AddCount(w, n);
  // Capacity 3 keeps the three largest distinct counts. Slot 0 holds 5 (a and b), slot 1 holds 3
  // (c) and slot 2 holds 2 (d and e). Count 1 is left out, so TopRank(1) gives -1.
  table.SetTopCapacity(3);
  ASSERT_EQ(table.TopUsed(), 3);
  const std::vector<std::pair<int, int>> slots = {{5, 2}, {3, 1}, {2, 2}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(table.TopValue(i), slots[i].first);
    EXPECT_EQ(table.TopWords(i), slots[i].second);
  }
  EXPECT_EQ(table.TopRank(5), 0);
  EXPECT_EQ(table.TopRank(2), 2);
  EXPECT_EQ(table.TopRank(1), -1);

  // Only four distinct values exist, so 4 of the 5 slots are used.
  table.SetTopCapacity(5);  // raising rebuilds: 1 comes in
  EXPECT_EQ(table.TopUsed(), 4);
  EXPECT_EQ(table.TopRank(1), 3);
  table.SetTopCapacity(2);  // lowering only cuts
  EXPECT_EQ(table.TopUsed(), 2);
  EXPECT_EQ(table.TopRank(2), -1);
  // Capacity is capped at 32.
  table.SetTopCapacity(99);
  EXPECT_EQ(table.TopCapacity(), 32);
}

TEST_F(HashStringsTest, SummaryUpdatesAsWordsAreCounted) {
  THashStrings table(8, state.Language);
  table.SetTopCapacity(1);
  for (const char* w : {"A", "A", "B", "B", "B"}) table.AddWord(w, true);
  // A's value 2 dropped out when B reached 3 and does not come back.
  ASSERT_EQ(table.TopUsed(), 1);
  EXPECT_EQ(table.TopValue(0), 3);
  EXPECT_EQ(table.TopWords(0), 1);
  // The counts are updated incrementally here, so A's value 2 is not tracked, although A still has
  // count 2. The rebuild seen in the previous test would include it.
  EXPECT_EQ(table.TopRank(2), -1);

  THashStrings three(8, state.Language);
  three.SetTopCapacity(3);
  for (const char* w : {"x", "y", "x", "z", "x", "y"}) three.AddWord(w, true);
  // x 3, y 2, z 1
  EXPECT_EQ(three.TopRank(3), 0);
  EXPECT_EQ(three.TopRank(2), 1);
  EXPECT_EQ(three.TopRank(1), 2);
  three.AddWord("new", false);  // a word added without counting leaves the summary alone
  // Slot 2 (value 1) still holds only z; "new" has count 0 and was not counted.
  EXPECT_EQ(three.TopWords(2), 1);
  // Clear empties the entries and the summary but keeps the capacity.
  three.Clear();
  EXPECT_EQ(three.TopUsed(), 0);
  EXPECT_EQ(three.EntryCount(), 0);
  EXPECT_EQ(three.TopCapacity(), 3);
}

TEST_F(HashStringsTest, FileRoundTripTruncatesLongWordsAndMergesOnLoad) {
  THashStrings table(8, state.Language);
  table.CaseFolding = false;
  const std::string longWord(300, 'w');
  table.AddCount("The", 3);
  table.AddCount(longWord, 2);
  table.AddCount("the", 4);
  const std::string path = (dir.path() / "FREQ.tmp").string();
  // The header is "HSTR", version 1 and the entry count 3. Each entry is a 4-byte length, the word
  // bytes and a 4-byte count. That gives 12 + 3 × 8 + 3 + 255 + 3 bytes, because the 300-byte word
  // is cut to 255.
  table.SaveToFile(path);
  const std::string bytes = dir.ReadFile("FREQ.tmp");
  EXPECT_EQ(bytes.substr(0, 12), "HSTR" + Int32(1) + Int32(3));
  EXPECT_EQ(bytes.size(), 12u + 3 * 8 + 3 + 255 + 3);

  THashStrings exact(8, state.Language);
  exact.CaseFolding = false;
  exact.LoadFromFile(path);
  // An exact load keeps all three entries in their saved order.
  EXPECT_EQ(Entries(exact), (Entries_{{"The", 3}, {std::string(255, 'w'), 2}, {"the", 4}}));

  THashStrings folded(8, state.Language);
  folded.LoadFromFile(path);
  // A folded load merges "The" and "the" into "the" with 3 + 4 = 7, at the first one's position.
  EXPECT_EQ(Entries(folded), (Entries_{{"the", 7}, {std::string(255, 'w'), 2}}));
  EXPECT_EQ(folded.Order(), foUnsorted);

  THashStrings empty(8, state.Language);
  empty.SaveToFile(path);
  // Loading replaces the content rather than adding to it: the two entries that `folded` held are
  // gone after the empty file is loaded.
  folded.LoadFromFile(path);
  EXPECT_EQ(folded.EntryCount(), 0);
}

// Counts that add up past the 32-bit range stop at its largest value
// instead of wrapping to negative counts, also when a file merges them.
TEST_F(HashStringsTest, CountsSaturateInsteadOfWrapping) {
  THashStrings exact(8, state.Language);
  exact.CaseFolding = false;
  exact.AddCount("The", 2000000000);
  exact.AddCount("the", 2000000000);
  const std::string path = (dir.path() / "FREQ.tmp").string();
  exact.SaveToFile(path);
  THashStrings folded(8, state.Language);
  folded.LoadFromFile(path);
  // Folding merges 2,000,000,000 + 2,000,000,000 = 4,000,000,000, which is beyond 2,147,483,647,
  // so the count stops there.
  EXPECT_EQ(Entries(folded), (Entries_{{"the", INT32_MAX}}));
  folded.AddWord("the", true);
  // Counting once more also stays at the largest value.
  EXPECT_EQ(folded.CountOf("the"), INT32_MAX);
}

TEST_F(HashStringsTest, DamagedFilesAreRefusedAndLeaveTheTableEmpty) {
  // One valid entry: length 3, then "cat", then count 2. Every damaged file below starts with it,
  // where it starts with any entry, before its fault.
  const std::string entry = Int32(3) + "cat" + Int32(2);
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"version 2", "HSTR" + Int32(2) + Int32(0)},
      {"wrong magic", "HSTX" + Int32(1) + Int32(0)},
      {"no header", "HS"},
      {"no entry count", "HSTR" + Int32(1)},
      {"length above 255", "HSTR" + Int32(1) + Int32(2) + entry + Int32(256) + std::string(256, 'x') + Int32(1)},
      {"negative count", "HSTR" + Int32(1) + Int32(2) + entry + Int32(3) + "dog" + Int32(0xFFFFFFFF)},
      {"short file", "HSTR" + Int32(1) + Int32(3) + entry + Int32(3) + "do"},
  };
  for (const auto& c : cases) {
    const std::string path = dir.WriteFile("bad.tmp", c.bytes);
    THashStrings table(8, state.Language);
    // The old entry shows that a refused load also clears what the table held before.
    table.AddCount("old", 1);
    try {
      table.LoadFromFile(path);
      ADD_FAILURE() << c.name << ": loaded";
    } catch (const Exception& e) {
      // Every refusal reports the same message, naming the path.
      EXPECT_EQ(std::string(e.what()), "Invalid frequency file: " + path) << c.name;
    }
    EXPECT_EQ(table.EntryCount(), 0) << c.name;
    // Even "cat", read from a valid first entry, is not kept.
    EXPECT_EQ(table.CountOf("cat"), 0) << c.name;
  }
  THashStrings table(8, state.Language);
  // A file that does not exist also throws.
  EXPECT_THROW(table.LoadFromFile((dir.path() / "missing.tmp").string()), Exception);
}

}  // namespace
}  // namespace korvane
