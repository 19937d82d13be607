// Sorting of concordance lines: the comparison under each key, the order a
// whole list takes, tracked-tag values, the precomputed keys against the
// collator, and when a window may skip a repeated sort.
#include "results/sort.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/program_state.h"
#include "base/scripted_host.h"
#include "hit_words.h"
#include "results/concord_items.h"
#include "results/tag_query.h"

namespace korvane {
namespace {

using Word = std::optional<std::string>;

// Tracked tags with fixed values per hit start.
class FakeTags final : public TTagQuery {
 public:
  // Tests SortConcordance and the comparisons under it on small lists built by the fixture. Each
  // hit holds a search term and one word on each side, and its hit start equals its serial.
  // Sorting takes word comparison, case and skipping from the program state, takes tag values from
  // a TTagQuery, and records on the list the keys it used. The two sort methods, direct comparison
  // and precomputed per-word ranks, must agree on random and on interned words. The last test
  // checks when a repeated sort can be skipped and what a menu sort keeps.
  std::vector<std::string> names;
  std::map<std::int32_t, std::string> values;  // by hit start
  // Counts TagValueAt calls, to show that a repeated sort does not fill values again; mutable
  // because the query methods are const.
  mutable int fills = 0;
  std::int32_t LineNumberAt(int, std::int32_t) const override { return -1; }
  std::int32_t PageNumberAt(int, std::int32_t) const override { return -1; }
  std::int32_t RelativeLineAt(int, std::int32_t) const override { return -1; }
  int TrackedTagCount() const override { return static_cast<int>(names.size()); }
  std::string TrackedTagName(int i) const override { return names[static_cast<std::size_t>(i)]; }
  std::optional<std::string> TagValueAt(int, std::int32_t position, int) const override {
    ++fills;
    auto it = values.find(position);
    if (it == values.end()) return std::nullopt;
    return it->second;
  }
};

class SortTest : public ::testing::Test {
 protected:
  ScriptedHost host;
  // Declared after host and before list, so each is built from one that is already constructed.
  ProgramState state{host};
  TConcordItems list{state};
  TNoTagInfo noTags;
  int serial = 0;

  // Comparisons go through state.Language, so the language is set before any test runs.
  SortTest() { state.Language.SetLanguage(0x0409, state.ConcordConfig); }

  // Adds a hit with the search term, the first word left and right; the hit
  // start is its serial number.
  TConcordItem& Add(Word term, Word left = "x", Word right = "x") {
    auto item = std::make_unique<TConcordItem>();
    TWordPool& pool = list.WordPool();
    item->Words[pcSearchTerm] = InternWord(pool, term);
    item->Words[pc1L] = InternWord(pool, left);
    item->Words[pc1R] = InternWord(pool, right);
    // The hit start equals the serial, so FakeTags values keyed by start follow the order of Add.
    item->HitStart = serial;
    item->Serial = serial++;
    return list.Item(list.Add(*item));
  }

  std::vector<std::string> Terms() const {
    std::vector<std::string> terms;
    // The search term of each line in list order, with "-" for an absent one.
    for (int i = 0; i < list.Count(); ++i) terms.push_back(WordOr(list.WordPool(), list.Item(i), 0, "-"));
    return terms;
  }

  void Sort(std::uint8_t first, bool reverse = false, std::uint8_t second = pcUnsorted,
            const TAdvancedSortColList* custom = nullptr, const TTagQuery* tags = nullptr) {
    TAdvancedSortColOptions options;
    options.FirstKey = first;
    options.FirstReverse = reverse;
    options.SecondKey = second;
    // The empty tag query stands in when no tags are given.
    SortConcordance(list, options, custom, tags ? *tags : noTags, state);
  }
};

TEST_F(SortTest, ComparesUnderEachKey) {
  struct Case {
    std::uint8_t key;
    bool reverse;
    Word a, b;
    int expected;
    const char* fault;
  };
  // Results are exactly -1, 0 or 1. A reverse comparison starts from the last character: "talked"
  // and "walked" agree on "alked" and differ at t and w.
  const Case cases[] = {
      {pcSearchTerm, false, "apple", "Banana", -1, "locale order, case ignored"},
      {pcSearchTerm, false, "Apple", "apple", 0, "case ignored"},
      {pcSearchTerm, true, "talked", "walked", -1, "endings agree up to t against w"},
      {pcSearchTerm, true, "walked", "walks", -1, "d before s from the end"},
      {pcSearchTerm, true, "ked", "talked", -1, "the word that runs out first comes first"},
      {pcSearchTerm, true, "TALKED", "walked", -1, "reverse comparison folds case"},
      {pc1L, false, std::nullopt, "zebra", 1, "absent word after a present one"},
      {pc1L, true, std::nullopt, "zebra", 1, "absent word last in reverse too"},
      {pc1L, false, std::nullopt, std::nullopt, 0, "two absent words are equal"},
  };
  const TSortSettings settings(state);
  TWordPool pool;
  for (const Case& c : cases) {
    TConcordItem a, b;
    // Both items share a search term, so they differ only in the slot under test.
    a.Words[pcSearchTerm] = b.Words[pcSearchTerm] = pool.Intern("t");
    a.Words[c.key] = InternWord(pool, c.a);
    b.Words[c.key] = InternWord(pool, c.b);
    EXPECT_EQ(CompareItems(a, b, c.key, c.reverse, settings, pool), c.expected) << c.fault;
    // Swapping the items must negate the result.
    EXPECT_EQ(CompareItems(b, a, c.key, c.reverse, settings, pool), -c.expected) << c.fault;
  }
}

TEST_F(SortTest, CaseAndSkippingCharactersFollowTheSearchOptions) {
  TWordPool pool;
  TConcordItem a, b;
  a.Words[0] = pool.Intern("co-op");
  b.Words[0] = pool.Intern("coop");
  EXPECT_NE(CompareItems(a, b, 0, false, TSortSettings(state), pool), 0);
  state.ConcordConfig.UseSkipEqualChars = true;  // SkippingChars is "-="
  // With the skipping characters on, the hyphen is passed over, so the two forms are equal in both
  // directions.
  EXPECT_EQ(CompareItems(a, b, 0, false, TSortSettings(state), pool), 0);
  EXPECT_EQ(CompareItems(a, b, 0, true, TSortSettings(state), pool), 0);

  a.Words[0] = pool.Intern("Walked");
  b.Words[0] = pool.Intern("walked");
  state.ConcordConfig.IgnoreCase = false;
  EXPECT_NE(CompareItems(a, b, 0, true, TSortSettings(state), pool), 0);
  EXPECT_LT(CompareItems(a, b, 0, true, TSortSettings(state), pool), 0) << "'W' is below 'w' as a byte";
}

TEST_F(SortTest, ReverseSortGathersWordEndings) {
  for (const char* w : {"walks", "talked", "jumps", "walked", "ran"}) Add(w);
  Sort(pcSearchTerm, true);
  // Read from the end, talked and walked share "alked" and then t is before w; ran ends in n,
  // which is before s; walks and jumps share s, and then k is before p.
  EXPECT_EQ(Terms(), (std::vector<std::string>{"talked", "walked", "ran", "walks", "jumps"}));
}

TEST_F(SortTest, FirstLeftPutsHitsAtATextsStartLastAndSecondKeyBreaksTies) {
  Add("a", std::nullopt, "m");
  Add("b", "cat", "z");
  Add("c", "Cat", "b");
  Add("d", "ant", "q");
  Sort(pc1L, false, pc1R);
  // ant comes first. cat and Cat tie with case ignored, and the 1R word breaks the tie, b before
  // z. The hit with no 1L word is last.
  EXPECT_EQ(Terms(), (std::vector<std::string>{"d", "c", "b", "a"}));
  // The list records the keys used, with an unset key as pcUnsorted.
  EXPECT_EQ(list.SortKeys[0].Key, pc1L);
  EXPECT_EQ(list.SortKeys[1].Key, pc1R);
  EXPECT_EQ(list.SortKeys[2].Key, pcUnsorted);

  Sort(pcOriginalOrder);
  // Serials follow the order of Add, so original order restores it.
  EXPECT_EQ(Terms(), (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST_F(SortTest, DefinedPutsLetterAFirstAndUnletteredLinesLast) {
  Add("none");
  Add("z").Letter = 'z';
  Add("a").Letter = 'a';
  Add("m").Letter = 'm';
  const TAdvancedSortColList custom = {{pcDefined, false}};
  // A customised sequence holding only pcDefined orders lines by Letter, with lines without a
  // letter after every lettered line.
  Sort(pcUnsorted, false, pcUnsorted, &custom);
  EXPECT_EQ(Terms(), (std::vector<std::string>{"a", "m", "z", "none"}));
  EXPECT_EQ(list.CustomKeys, nullptr) << "the caller's sequence must not stay referenced";
}

TEST_F(SortTest, TrackedTagPutsMissingValuesFirstAndFillsValuesOnce) {
  FakeTags tags;
  tags.names = {"speaker", "page"};
  Add("x1");                           // start 0: no value
  Add("x2");                           // start 1
  Add("x3");                           // start 2: no value
  tags.values = {{1, "Bob"}, {3, "alice"}};
  Add("x4");                           // start 3
  TAdvancedSortColOptions options;
  options.FirstKey = pcTrackedTag;
  options.FirstReverse = true;  // ignored for tag values
  options.SecondKey = pcOriginalOrder;
  options.TagName = "speaker";
  SortConcordance(list, options, nullptr, tags, state);
  // Missing values come first in original order (x1, x3), then alice before Bob although B is the
  // lower byte.
  EXPECT_EQ(Terms(), (std::vector<std::string>{"x1", "x3", "x4", "x2"}));
  // 0 is the position of "speaker" in the fake's names.
  EXPECT_EQ(list.TagIndex, 0);
  const int fills = tags.fills;
  SortConcordance(list, options, nullptr, tags, state);
  EXPECT_EQ(tags.fills, fills) << "the same tag is not computed again";

  options.TagName = "Speaker";  // names compare exactly
  // No tracked tag has this name, so no tag index is found.
  SortConcordance(list, options, nullptr, tags, state);
  EXPECT_EQ(list.TagIndex, -1);
  EXPECT_EQ(list.Word(list.Item(0), 0), "x1") << "hits keep the values they had";
}

TEST_F(SortTest, EmptyAndSingleListsStayAsTheyAre) {
  Sort(pc1R);
  EXPECT_EQ(list.Count(), 0);
  Add("only");
  // A single line sorts to itself, even in reverse.
  Sort(pc1R, true);
  EXPECT_EQ(Terms(), std::vector<std::string>{"only"});
}

// The precomputed keys (one rank per distinct word) must give exactly the
// order the collator gives, for every kind of key, on words with case pairs,
// accents, groups that collate equal ("ss" and "\xDF" with case ignored),
// skipping characters, many repeated words and absent words.
TEST_F(SortTest, PrecomputedKeysSortLikeTheCollator) {
  // A fixed seed makes the 400 rows the same on every run; about one word in seven is absent, and
  // each word joins one to four pieces.
  std::mt19937 random(7);
  const std::vector<std::string> pieces = {"a", "A", "b", "\xE9", "\xC9", "e", "-", "z", "ss", "\xDF"};
  auto randomWord = [&]() -> Word {
    if (random() % 7 == 0) return std::nullopt;
    std::string w;
    for (int n = 1 + static_cast<int>(random() % 4); n > 0; --n) w += pieces[random() % pieces.size()];
    return w;
  };
  // Each sequence is a custom key list; the second mixes a reverse key with original order as the
  // last tiebreak.
  const TAdvancedSortColList levelSets[] = {
      {{pc1R, false}, {pc1L, false}},
      {{pc1L, true}, {pcSearchTerm, false}, {pcOriginalOrder, false}},
      {{pcSearchTerm, false}},
  };
  for (bool ignoreCase : {true, false}) {
    for (bool skipping : {false, true}) {
      state.ConcordConfig.IgnoreCase = ignoreCase;
      state.ConcordConfig.UseSkipEqualChars = skipping;
      for (const auto& levels : levelSets) {
        std::vector<std::vector<Word>> rows;
        for (int i = 0; i < 400; ++i) rows.push_back({randomWord(), randomWord(), randomWord()});
        // Builds a fresh list from the same rows for each method, so both start from the same
        // order; each serial is its row index.
        auto sorted = [&](TSortMethod method) {
          TConcordItems items(state);
          for (std::size_t i = 0; i < rows.size(); ++i) {
            auto item = std::make_unique<TConcordItem>();
            item->Words[pcSearchTerm] = InternWord(items.WordPool(), rows[i][0]);
            item->Words[pc1L] = InternWord(items.WordPool(), rows[i][1]);
            item->Words[pc1R] = InternWord(items.WordPool(), rows[i][2]);
            item->Serial = static_cast<std::int32_t>(i);
            items.Add(*item);
          }
          TAdvancedSortColOptions options;
          SortConcordance(items, options, &levels, noTags, state, method);
          std::vector<std::int32_t> serials;
          for (int i = 0; i < items.Count(); ++i) serials.push_back(items.Item(i).Serial);
          return serials;
        };
        const auto direct = sorted(TSortMethod::DirectComparison);
        // Exact equality covers the order of ties too, not only the order of distinct words.
        EXPECT_EQ(sorted(TSortMethod::PrecomputedKeys), direct)
            << "ignoreCase " << ignoreCase << " skipping " << skipping;
        // And the result is in order.
        const TSortSettings settings(state);
        TWordPool pool;
        // Each neighbouring pair, rebuilt from its rows in a fresh pool, must compare in order
        // under the same levels.
        for (std::size_t i = 1; i < direct.size(); ++i) {
          TConcordItem a, b;
          for (int s : {0, 1, 2}) {
            const std::uint8_t slot = s == 0 ? pcSearchTerm : s == 1 ? pc1L : pc1R;
            a.Words[slot] = InternWord(pool, rows[static_cast<std::size_t>(direct[i - 1])][static_cast<std::size_t>(s)]);
            b.Words[slot] = InternWord(pool, rows[static_cast<std::size_t>(direct[i])][static_cast<std::size_t>(s)]);
          }
          // Serials are set because one of the levels can be original order.
          a.Serial = direct[i - 1];
          b.Serial = direct[i];
          ASSERT_LE(CompareLines(a, b, levels, settings, pool), 0) << "position " << i;
        }
      }
    }
  }
}

// A list's words are interned, and the sort ranks each pooled form once; the
// result must still be the collator's order, on accented letters, case pairs
// and forms that collate equal without being the same bytes ("strasse" and
// "stra\xDFe", "ae" and "\xE6"), with case ignored and with case kept, and
// ties must come out as the comparison through the collator leaves them.
TEST_F(SortTest, InternedWordsSortInTheCollatorsOrder) {
  const std::vector<std::string> words = {
      "cote", "c\xF4te", "Cote", "cot\xE9", "c\xF4t\xE9", "COTE", "strasse", "stra\xDF" "e", "Strasse",
      "resume", "r\xE9sum\xE9", "R\xE9sum\xE9", "a", "A", "\xC0", "\xE0", "zebra", "Zebra", "\xE6", "ae", "AE"};
  for (bool ignoreCase : {true, false}) {
    state.ConcordConfig.IgnoreCase = ignoreCase;
    auto sortedSerials = [&](TSortMethod method) {
      // Clearing the list and the serial counter lets the second method sort the same lines with
      // the same serials.
      list.Clear();
      serial = 0;
      for (int round = 0; round < 3; ++round)  // every word three times, scrambled
        for (std::size_t k = 0; k < words.size(); ++k) Add(words[(k * 5 + static_cast<std::size_t>(round)) % words.size()]);
      TAdvancedSortColOptions options;
      options.FirstKey = pcSearchTerm;
      SortConcordance(list, options, nullptr, noTags, state, method);
      std::vector<std::int32_t> serials;
      for (int i = 0; i < list.Count(); ++i) serials.push_back(list.Item(i).Serial);
      return serials;
    };
    const std::vector<std::int32_t> direct = sortedSerials(TSortMethod::DirectComparison);
    EXPECT_EQ(sortedSerials(TSortMethod::PrecomputedKeys), direct) << "ignoreCase " << ignoreCase;
    const std::vector<std::string> terms = Terms();
    ASSERT_EQ(terms.size(), words.size() * 3);
    // Neighbouring terms must be in order under the language's own comparison, with the same case
    // setting.
    for (std::size_t i = 1; i < terms.size(); ++i)
      EXPECT_LE(state.Language.CompareStr(terms[i - 1], terms[i], ignoreCase), 0)
          << terms[i - 1] << " before " << terms[i] << ", ignoreCase " << ignoreCase;
  }
}

TEST(SortRedundancy, RepeatsOnlyWhatCanHaveChanged) {
  TAdvancedSortColOptions last;
  last.FirstKey = pc1R;
  last.SecondKey = pc1L;
  // Copies the last options and applies one change, so each case differs from last in one field;
  // last is captured by reference, so later edits to it carry over.
  auto with = [&](auto change) {
    TAdvancedSortColOptions next = last;
    change(next);
    return next;
  };
  // Arguments are the new options, the last ones, and whether a customised sequence is in use.
  EXPECT_TRUE(SortIsRedundant(last, last, false));
  EXPECT_FALSE(SortIsRedundant(last, last, true)) << "a customised sequence always sorts";
  EXPECT_FALSE(SortIsRedundant(with([](auto& o) { o.ThirdReverse = true; }), last, false));
  EXPECT_FALSE(SortIsRedundant(with([](auto& o) { o.SecondKey = pc2L; }), last, false));

  // With pcDefined as the first key, even identical options sort again.
  last.FirstKey = pcDefined;
  EXPECT_FALSE(SortIsRedundant(last, last, false)) << "letters change between sorts";

  // A tracked-tag sort is skipped only while the tag name stays the same.
  last.FirstKey = pcTrackedTag;
  last.TagName = "speaker";
  EXPECT_TRUE(SortIsRedundant(last, last, false));
  EXPECT_FALSE(SortIsRedundant(with([](auto& o) { o.TagName = "page"; }), last, false));

  // The menu form takes its first key from the argument and drops the third key (pc2R) and the
  // first key's reverse mark.
  const auto menu = MenuSortOptions(with([](auto& o) { o.ThirdKey = pc2R; o.FirstReverse = true; }),
                                    pc1R, pcUnsorted);
  EXPECT_EQ(menu.FirstKey, pc1R);
  EXPECT_EQ(menu.ThirdKey, pcUnsorted);
  EXPECT_FALSE(menu.FirstReverse);
}

}  // namespace
}  // namespace korvane
