// The hit list: adding and deleting hits, display lines with concealing and
// the fallback text, the hit text, tracked-tag values and the string view.
#include "results/concord_items.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "base/errors.h"
#include "results/tag_query.h"
#include "hit_list_fixture.h"

namespace korvane {
namespace {

// Exercises the hit list through the fixture's loaded texts and the spans given to AddHit. Hits
// are added first; the list's display settings then decide what DisplayLine, Format and HitText
// return for each item. SetDisplay replaces the display whole, except in one test that edits a
// single field of Display in place. Tag values are filled from a tag query only while TagIndex
// names a tag. The string view passes reads and deletions through to the same list.
class ConcordItemsTest : public test::HitListFixture {
 protected:
  // Starts from a default display on every call, so it also drops any concealing set by an earlier
  // SetDisplay; only the chosen context type and its size are set.
  void UseContext(std::uint8_t type, std::int32_t size) {
    TConcordDisplay display;
    display.ContextType = type;
    display.ContextSizes[type] = size;
    list.SetDisplay(display);
  }
};

TEST_F(ConcordItemsTest, DeletingKeepsTheOrderOfFinding) {
  LoadText("one two three four five");
  for (int i = 0; i < 5; ++i) EXPECT_EQ(AddHit(0, 4 * i, 4 * i + 3), i);
  // Removing index 1 drops serial 1; the next deletion at index 2 then hits serial 3, leaving
  // serials 0, 2 and 4.
  list.Delete(1);
  list.Delete(2);
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Item(0).Serial, 0);
  EXPECT_EQ(list.Item(1).Serial, 2);
  EXPECT_EQ(list.Item(2).Serial, 4);
  // Index 3 is one past the end of the three remaining items, and neither failing call changes the
  // count.
  EXPECT_THROW(list.Delete(3), Exception);
  EXPECT_THROW(list.Item(-1), Exception);
  EXPECT_EQ(list.Count(), 3);
}

TEST_F(ConcordItemsTest, ConcealingReplacesTheSegmentsCharactersWithDashes) {
  const std::string text = "big red cat sat down";
  LoadText(text);
  AddHit(0, 8, 11);
  TConcordItem& item = list.Item(0);
  // A collocate is placed in the 1R slot by hand: "sat" at 12 to 15 with rank 0, inside the 4L to
  // 4R range switched on below.
  item.Words[pc1R] = list.WordPool().Intern("sat");
  item.WordStart[pc1R] = 12;
  item.WordEnd[pc1R] = 15;
  item.CollocateRanks[pc1R] = 0;
  list.CollocOn = true;
  list.CollocFirst = pc4L;
  list.CollocLast = pc4R;

  struct Case {
    bool hits;
    bool collocates;
    const char* line;
  } cases[] = {
      {false, false, "... big red cat sat down ..."},
      {true, false, "... big red --- sat down ..."},
      {false, true, "... big red cat --- down ..."},
      {true, true, "... big red --- --- down ..."},
  };
  for (const Case& c : cases) {
    TConcordDisplay display;
    display.ContextSizes[ctxCharacters] = 40;
    display.ConcealHits = c.hits;
    display.ConcealCollocates = c.collocates;
    list.SetDisplay(display);
    EXPECT_EQ(list.DisplayLine(0), c.line) << c.hits << c.collocates;
    ASSERT_EQ(list.Format(0).size(), 2u);
    // Concealing swaps characters for dashes of the same length, so both segments stay the same in
    // every case; 13 is one more than the 0-based offset 12 of the hit in the line.
    EXPECT_EQ(list.Format(0)[0].Hit, 1) << "the concealed hit keeps its segment";
    EXPECT_EQ(list.Format(0)[0].Start, 13);
    EXPECT_EQ(list.Format(0)[0].Length, 3);
  }
}

TEST_F(ConcordItemsTest, DisplayLineFollowsTheSuppressFlags) {
  const std::string text = "<p>the <b>cat</b> sat</p>";
  LoadText(text);
  AddHit(0, 10, 13);
  UseContext(ctxCharacters, 40);
  EXPECT_EQ(list.DisplayLine(0), "... <p>the <b>cat</b> sat</p> ...");
  // Hiding tags keeps the spaces between the words; hiding words, below, keeps the tags and the
  // same spaces.
  list.SuppressTags = true;
  EXPECT_EQ(list.DisplayLine(0), "... the cat sat ...");
  list.SuppressTags = false;
  list.SuppressWords = true;
  EXPECT_EQ(list.DisplayLine(0), "... <p> <b></b> </p> ...");
  EXPECT_EQ(list.HitText(0), "... <p> <b></b> </p> ...") << "no hit segment: the whole line";
}

TEST_F(ConcordItemsTest, LineThatCannotBeBuiltShowsOutOfMemoryAndKeepsItsFormat) {
  LoadText("the cat sat");
  AddHit(0, 4, 7);
  UseContext(ctxWords, 1);
  EXPECT_EQ(list.DisplayLine(0), "... the cat sat ...");
  // Taken while the line can still be built, to show that the later failure leaves the segments as
  // they were.
  const TSVFormatArray format = list.Format(0);
  list.Item(0).TextIndex = 5;  // its text is gone
  EXPECT_EQ(list.DisplayLine(0), kOutOfMemoryLine);
  EXPECT_EQ(list.Format(0), format);
  EXPECT_EQ(list.HitText(0), kOutOfMemoryLine);
}

TEST_F(ConcordItemsTest, HitTextIsTheHitAsShown) {
  std::string longHit;
  // 100 letters cycling through the alphabet, placed at 8 to 108 after "a cat b ".
  for (int i = 0; i < 100; ++i) longHit += static_cast<char>('a' + i % 26);
  LoadText("a cat b " + longHit + " c");
  AddHit(0, 2, 5);
  AddHit(0, 8, 108);
  UseContext(ctxWords, 1);
  EXPECT_EQ(list.HitText(0), "cat");
  // A long hit keeps its first 27 and last 28 characters around " ... ": 27 + 5 + 28 = 60.
  const std::string shortened = longHit.substr(0, 27) + " ... " + longHit.substr(72);
  ASSERT_EQ(shortened.size(), 60u);
  EXPECT_EQ(list.HitText(1), shortened);
  list.Display.ConcealHits = true;
  // Concealing applies to the shortened text, so there are 60 dashes, not 100.
  EXPECT_EQ(list.HitText(1), std::string(60, '-'));
}

// Tracked-tag values from a table: (text, position) -> value.
class FakeTags final : public TTagQuery {
 public:
  // Keyed by text index and position, which the hits below supply as their text and their start.
  std::map<std::pair<int, std::int32_t>, std::string> values;
  // Last tag index passed to TagValueAt, or -1 if it was never called; mutable because the query
  // methods are const.
  mutable int askedTag = -1;

  std::int32_t LineNumberAt(int, std::int32_t) const override { return -1; }
  std::int32_t PageNumberAt(int, std::int32_t) const override { return -1; }
  std::int32_t RelativeLineAt(int, std::int32_t) const override { return -1; }
  int TrackedTagCount() const override { return 2; }
  std::string TrackedTagName(int) const override { return "speaker"; }
  std::optional<std::string> TagValueAt(int text, std::int32_t position,
                                        int tag) const override {
    askedTag = tag;
    const auto it = values.find({text, position});
    if (it == values.end()) return std::nullopt;
    return it->second;
  }
};

TEST_F(ConcordItemsTest, FillTagsStoresEachHitsValueAndClearTagsDropsThem) {
  LoadText("a b c d");
  AddHit(0, 0, 1);
  AddHit(0, 2, 3);
  AddHit(0, 4, 5);
  FakeTags tags;
  // Hit 2, starting at 4, has no entry and so gets no value.
  tags.values = {{{0, 0}, "<sp>Ann</sp>"}, {{0, 2}, ""}};

  list.FillTags(tags);
  EXPECT_EQ(tags.askedTag, -1) << "nothing is asked while TagIndex is -1";
  EXPECT_FALSE(list.TagValue(list.Item(0)));

  list.TagIndex = 1;
  list.FillTags(tags);
  EXPECT_EQ(tags.askedTag, 1);
  EXPECT_EQ(list.TagValue(list.Item(0)), "<sp>Ann</sp>");
  EXPECT_FALSE(list.TagValue(list.Item(1))) << "an empty value is stored as none";
  EXPECT_FALSE(list.TagValue(list.Item(2)));

  list.ClearTags();
  EXPECT_EQ(list.TagIndex, -1);
  EXPECT_FALSE(list.TagValue(list.Item(0)));
}

TEST_F(ConcordItemsTest, StringViewShowsLinesAndRefusesClearAndInsert) {
  LoadText("the cat sat");
  AddHit(0, 4, 7);
  AddHit(0, 8, 11);
  UseContext(ctxCharacters, 0);
  // With a context size of 0 each line is only its hit, so item 1 reads "sat".
  TConcordStrings strings(list);
  EXPECT_EQ(strings.Count(), 2);
  EXPECT_EQ(strings.Get(1), "sat");

  const struct {
    std::function<void()> call;
    const char* message;
  } refusals[] = {
      {[&] { strings.Clear(); }, "\"Clear\" is unsupported method for TConcordStrings"},
      {[&] { strings.Insert(0, "x"); }, "\"Insert\" is unsupported method for TConcordStrings"},
  };
  for (const auto& r : refusals) {
    try {
      r.call();
      // Reached only when the call did not throw.
      ADD_FAILURE() << r.message;
    } catch (const Exception& e) {
      EXPECT_STREQ(e.what(), r.message);
    }
    EXPECT_EQ(list.Count(), 2);
  }

  // Delete goes through to the list, so the former item 1 becomes item 0.
  strings.Delete(0);
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(strings.Get(0), "sat");
}

}  // namespace
}  // namespace korvane
