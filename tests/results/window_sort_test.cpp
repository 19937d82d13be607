// The window sort command: skipped repeats, the sort-order box, the
// feedback around a sort, Cancel on a long sort, and the order after an
// appended search.
#include "results/window_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/program_state.h"
#include "base/scripted_host.h"
#include "results/concord_items.h"
#include "results/sort.h"
#include "results/tag_query.h"

namespace korvane {
namespace {

// Feedback keeps every SortStarted and SortEnded call in log, in the order they arrive, so a test
// can check whether a sort was signalled and that its start came before its end.
class Feedback final : public TWindowSortFeedback {
 public:
  std::vector<std::string> log;
  void SortStarted() override { log.push_back("started"); }
  void SortEnded() override { log.push_back("ended"); }
};

// Each test gets a fresh list, feedback log and remembered options, so no sort or box text carries
// over from one test to another.
class WindowSortTest : public ::testing::Test {
 protected:
  ScriptedHost host;
  ProgramState state{host};
  TConcordItems list{state};
  TNoTagInfo noTags;
  Feedback feedback;
  // The remembered options start with FirstKey 9. The cancel test expects 9 to still be there
  // after a cancelled sort, which shows that only a finished sort replaces them.
  TAdvancedSortColOptions last = [] {
    TAdvancedSortColOptions o;
    o.FirstKey = 9;
    return o;
  }();
  // The box starts with the original-order text. Tests that sort nothing expect it unchanged.
  std::string box = OriginalOrderText();

  // The language is set once, before any line is added or sorted.
  WindowSortTest() { state.Language.SetLanguage(0x0409, state.ConcordConfig); }

  // All lines share the search term "hit", so any sort on the search word finds them all equal.
  void Add(const std::string& left, const std::string& right) {
    auto item = std::make_unique<TConcordItem>();
    item->Words[pc1L] = list.WordPool().Intern(left);
    item->Words[pc1R] = list.WordPool().Intern(right);
    item->Words[pcSearchTerm] = list.WordPool().Intern("hit");
    // Serial is the count before the add, so lines are numbered 0, 1, 2 in the order they were
    // added.
    item->Serial = list.Count();
    list.Add(*item);
  }
  // Concatenates the right word of each line in its current order. For the four lines of the first
  // test, the order in which they were added reads "ccab".
  std::string Order() const {
    std::string order;
    for (int i = 0; i < list.Count(); ++i) order += *list.Word(list.Item(i), pc1R);
    return order;
  }
  // Runs a sort as a menu command (false as the sixth argument, no custom list). ThirdKey 4 and
  // FirstReverse true are set on purpose: the tests expect the remembered options to come back
  // with ThirdKey 10 and FirstReverse false.
  bool Menu(std::uint8_t first, std::uint8_t second) {
    TAdvancedSortColOptions options;
    options.FirstKey = first;
    options.SecondKey = second;
    options.ThirdKey = 4;  // dropped by a menu command
    options.FirstReverse = true;
    return RunWindowSort(state, list, noTags, options, nullptr, false, last, box, feedback);
  }
};

// Right words c, c, a, b. Key 5 with second key 4 (left words b, a, c, a) gives a, b, then the two
// c lines with left words a before b, so "abcc". Key 9 gives back the order of adding.
TEST_F(WindowSortTest, MenuSortsSetTheBoxAndSkipRepeats) {
  Add("b", "c");
  Add("a", "c");
  Add("c", "a");
  Add("a", "b");
  const struct {
    std::uint8_t first, second;
    bool sorts;
    std::string order, box;
  } steps[] = {
      {5, 4, true, "abcc", "1st right, 1st left"},
      {5, 4, false, "abcc", "1st right, 1st left"},  // the same sort again
      {4, 10, true, "bcca", "1st left"},              // equal lines keep no defined order
      {9, 10, true, "ccab", "Original text order"},
      {0, 3, true, "", "Search word, 2nd left"},
  };
  // The log is cleared per step, so each step's expectation covers only its own callbacks.
  for (const auto& s : steps) {
    feedback.log.clear();
    // The second step asks for the sort just done: it returns false, gives no feedback and leaves
    // box and order as they were.
    EXPECT_EQ(Menu(s.first, s.second), s.sorts);
    EXPECT_EQ(box, s.box);
    // With key 4 alone, the two lines with left word "a" may come in either order, so only the
    // first and last lines are checked.
    if (s.first == 4) {
      EXPECT_EQ(*list.Word(list.Item(0), pc1L), "a");
      EXPECT_EQ(*list.Word(list.Item(3), pc1L), "c");
    } else if (!s.order.empty()) {
      EXPECT_EQ(Order(), s.order);
    }
    const std::vector<std::string> expected =
        s.sorts ? std::vector<std::string>{"started", "ended"} : std::vector<std::string>{};
    EXPECT_EQ(feedback.log, expected);
    // These hold after every step, the skipped repeat included.
    EXPECT_EQ(last.ThirdKey, 10);
    EXPECT_FALSE(last.FirstReverse);
  }
  EXPECT_EQ(SortingCaptionSuffix(), " - [Sorting]");
  EXPECT_EQ(SortingStatusText(), " Sorting... ");
}

// Passing true as the sixth argument marks an advanced sort. The box then says "Advanced sort" and
// the remembered options keep FirstReverse, which a menu sort resets.
TEST_F(WindowSortTest, AdvancedSortKeepsItsKeysAndNamesItself) {
  Add("a", "walked");
  Add("b", "talked");
  TAdvancedSortColOptions options;
  options.FirstKey = 5;
  options.FirstReverse = true;
  EXPECT_TRUE(RunWindowSort(state, list, noTags, options, nullptr, true, last, box, feedback));
  EXPECT_EQ(box, "Advanced sort");
  EXPECT_EQ(Order(), "talkedwalked");
  EXPECT_TRUE(last.FirstReverse);
}

// With every key left at its default, nothing is sorted: no feedback is given and the box is left
// alone. A custom list is then used on its own, even though the keys still say nothing.
TEST_F(WindowSortTest, ACustomisedSequenceSortsAloneAndNoKeyAtAllSortsNothing) {
  Add("a", "b");
  Add("b", "a");
  TAdvancedSortColOptions options;  // every key "Unsorted"
  EXPECT_FALSE(RunWindowSort(state, list, noTags, options, nullptr, true, last, box, feedback));
  EXPECT_TRUE(feedback.log.empty());
  EXPECT_EQ(box, OriginalOrderText());

  options.Custom = true;
  // One entry sorting on the right word: the right words "b", "a" come out as "ab".
  const TAdvancedSortColList custom = {{pc1R, false}};
  EXPECT_TRUE(RunWindowSort(state, list, noTags, options, &custom, true, last, box, feedback));
  EXPECT_EQ(Order(), "ab");
  EXPECT_EQ(box, "Advanced sort");
}

// kSortProgressThreshold lines make the sort long enough to show the "Sorting" progress. The
// scripted host cancels three message-processing calls after the current count, which falls inside
// the sort.
TEST_F(WindowSortTest, CancelOfALongSortLeavesTheLinesAsTheyWere) {
  for (int i = 0; i < kSortProgressThreshold; ++i)
    Add("x", std::string(1, static_cast<char>('z' - i % 26)));
  host.cancelAfterProcessMessages = host.processMessagesCalls + 3;
  EXPECT_FALSE(Menu(5, 10));
  // A cancelled sort leaves the lines in the order they were added, the box and the remembered
  // options unchanged, and still reports both start and end.
  EXPECT_EQ(*list.Word(list.Item(0), pc1R), "z");
  EXPECT_EQ(*list.Word(list.Item(1), pc1R), "y");
  EXPECT_EQ(box, OriginalOrderText());
  EXPECT_EQ(last.FirstKey, 9);
  EXPECT_EQ(feedback.log, (std::vector<std::string>{"started", "ended"}));
  EXPECT_NE(std::find(host.progressLog.begin(), host.progressLog.end(), "show Sorting"),
            host.progressLog.end());

  // Without Cancel the same sort runs to its end.
  host.cancelAfterProcessMessages = -1;
  // The same keys run again and are not skipped as a repeat, because the cancelled run never
  // stored them as the last sort.
  EXPECT_TRUE(Menu(5, 10));
  EXPECT_EQ(*list.Word(list.Item(0), pc1R), "a");
  EXPECT_EQ(*list.Word(list.Item(list.Count() - 1), pc1R), "z");
}

// With the starting options (FirstKey 9, others default), an append changes nothing and returns
// false. Each other order (a real first key, a second key after the original order, or a reversed
// original order) is forgotten: the box reads "Unordered", FirstKey becomes 10 and FirstReverse is
// cleared.
TEST_F(WindowSortTest, AppendForgetsAnyOrderButThePlainOrderOfFinding) {
  EXPECT_FALSE(ForgetSortAfterAppend(last, box));
  EXPECT_EQ(box, OriginalOrderText());
  const struct {
    std::uint8_t first, second;
    bool reverse;
  } orders[] = {{5, 10, false}, {9, 4, false}, {9, 10, true}};
  for (const auto& o : orders) {
    last.FirstKey = o.first;
    last.SecondKey = o.second;
    last.FirstReverse = o.reverse;
    box = "1st right";
    EXPECT_TRUE(ForgetSortAfterAppend(last, box));
    EXPECT_EQ(box, "Unordered");
    EXPECT_EQ(last.FirstKey, 10);
    EXPECT_FALSE(last.FirstReverse);
  }
}

}  // namespace
}  // namespace korvane
