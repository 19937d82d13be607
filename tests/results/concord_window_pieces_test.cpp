// The pieces of the concordance window that work on its hit list: deleting,
// dropping a removed text's hits, letters, the larger context of a hit and
// marking the hit in copied text.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "results/concord_edits.h"
#include "results/concord_items.h"
#include "results/hit_marks.h"
#include "results/larger_context.h"
#include "hit_list_fixture.h"

namespace korvane {
namespace {

// Tests the free functions the concordance window applies to the fixture's hit list: bulk
// deletion, dropping the hits of a removed text, letter labels, the larger context around one hit,
// and the [[ ]] markers put around a hit in a shown line or in a copied selection. Serials prints
// each item as serial:text index, so one string checks both the order and the renumbering.
class ConcordWindowPiecesTest : public test::HitListFixture {
 protected:
  std::string Serials() const {
    std::string s;
    for (int i = 0; i < list.Count(); ++i) s += std::to_string(list.Item(i).Serial) + ":" +
                                                std::to_string(list.Item(i).TextIndex) + " ";
    return s;
  }
};

TEST_F(ConcordWindowPiecesTest, DeletingAndDroppingARemovedTextsHits) {
  // Six hits with serials 0 to 5, in texts 0, 1, 2, 1, 0 and 2.
  for (int text : {0, 1, 2, 1, 0, 2}) AddHit(text, 0, 1);
  // Only indexes 4 and 1 are valid, and each counts once, so two items go, leaving serials 0, 2, 3
  // and 5.
  EXPECT_EQ(DeleteItems(list, {4, 1, 4, 9, -1}), 2) << "duplicates and bad indexes are ignored";
  EXPECT_EQ(Serials(), "0:0 2:2 3:1 5:2 ");
  // Serial 3 was text 1's only remaining hit; serials 2 and 5 were in text 2 and now point at text
  // 1.
  EXPECT_TRUE(DropTextHits(list, 1));
  EXPECT_EQ(Serials(), "0:0 2:1 5:1 ") << "later texts move down by one";
  EXPECT_TRUE(DropTextHits(list, 0));
  EXPECT_EQ(Serials(), "2:0 5:0 ");
  // No hit is in text 3, so the call returns false and leaves the list untouched.
  EXPECT_FALSE(DropTextHits(list, 3));
  EXPECT_EQ(Serials(), "2:0 5:0 ");
}

TEST_F(ConcordWindowPiecesTest, LettersShowTheLabelColumnWhileAnyHitHasOne) {
  for (int i = 0; i < 4; ++i) AddHit(0, i, i + 1);
  EXPECT_FALSE(AnyLetter(list));
  SetLetters(list, {0, 2}, 'q');
  SetLetters(list, {3}, 'b');
  EXPECT_TRUE(AnyLetter(list));
  // Item 1 has no letter and q appears twice, yet each letter is returned once.
  EXPECT_EQ(LettersOf(list, {3, 0, 1, 2}), (std::vector<std::uint8_t>{'b', 'q'}));
  SetLetters(list, {0, 2, 3}, kNoLetter);
  EXPECT_FALSE(AnyLetter(list));
  SetLetters(list, {1}, 'z');
  ClearLetters(list);
  EXPECT_FALSE(AnyLetter(list));
}

TEST_F(ConcordWindowPiecesTest, LargerContextKeepsTheShownClassesAndFindsTheHit) {
  const std::string text = "one <p>two</p> three four";
  LoadText(text);
  AddHit(0, 15, 20);  // "three"
  TLargerContext context = LargerContext(state, list, 0);
  EXPECT_EQ(context.Text, text);
  // The hit starts at 15, just after "</p> ".
  EXPECT_EQ(context.Text.substr(context.HitStart, context.HitEnd - context.HitStart), "three");

  list.SuppressTags = true;
  context = LargerContext(state, list, 0);
  EXPECT_EQ(context.Text, "one two three four");
  // With tags hidden the text shrinks and the hit bounds move with it, to 8 and 13.
  EXPECT_EQ(context.Text.substr(context.HitStart, context.HitEnd - context.HitStart), "three");

  state.ConcordConfig.BigContextSize = 1;  // 512 characters each side
  LoadText(std::string(2000, 'a') + " hit " + std::string(2000, 'b'));
  AddHit(1, 2001, 2004);
  context = LargerContext(state, list, 1);
  // The hit at 2001 has more than 512 characters on each side, so the context is cut to 512 + 3 +
  // 512 and the hit begins at 512.
  EXPECT_EQ(context.Text.size(), 512u + 3u + 512u);
  EXPECT_EQ(context.HitStart, 512);
  EXPECT_EQ(context.HitEnd, 515);
}

TEST(HitMarksTest, MarksTheHitInALineAndInASelection) {
  TSVFormatArray format(2);
  format[0].Start = 5;
  format[0].Length = 3;
  format[0].Hit = 1;
  // Start 5 is one more than the 0-based offset 4 of "cat" in the line.
  EXPECT_EQ(MarkHitInLine("... cat sat ...", format), "... [[cat]] sat ...");
  format[0].Length = 0;
  EXPECT_EQ(MarkHitInLine("... cat sat ...", format), "... cat sat ...") << "a hit without length";
  EXPECT_EQ(MarkHitInLine("no hit", {}), "no hit");

  const std::string text = "the big cat sat down";  // hit "cat" = [8, 11)
  struct Case {
    int selStart, selEnd;
    bool touches;
    const char* copied;
  } cases[] = {
      {4, 15, true, "big [[cat]] sat"},
      {8, 11, true, "[[cat]]"},
      {9, 15, true, "[[at]] sat"},  // the opening marker goes to the nearer end
      {0, 10, true, "the big [[ca]]"},
      {0, 8, true, "the big [[]]"},
      {0, 7, false, ""},
      {12, 20, false, ""},
  };
  // A selection that ends at the hit start (0 to 8) still touches the hit and gets empty markers;
  // one that ends a character earlier, or starts after the hit end 11, does not.
  for (const Case& c : cases) {
    EXPECT_EQ(SelectionTouchesHit(c.selStart, c.selEnd, 8, 11), c.touches) << c.selStart << "," << c.selEnd;
    if (c.touches) {
      EXPECT_EQ(MarkHitInSelection(text, c.selStart, c.selEnd, 8, 11), c.copied);
    }
  }
}

}  // namespace
}  // namespace korvane
