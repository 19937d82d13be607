// The customised key text in both modes, with its error messages and caret
// positions, and the stored forms of sort keys in "AdvancedSort".
#include "results/custom_sort.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/ini_file.h"
#include "base/scripted_host.h"
#include "results/advanced_sort_settings.h"
#include "search/concord_item.h"

namespace korvane {
namespace {

using List = TAdvancedSortColList;

// Tests the parser that turns a customised key text into a list of (column code, reverse) pairs.
// In sort mode it accepts reverse marks and the named items; in collocation mode it accepts word
// positions only, in left-to-right order. On failure it reports one error through the host, when a
// host is given, and sets the caret to a character of the text. The rest of the file covers
// reading a stored sort key as a caption or an integer, writing and reading the AdvancedSort
// section, and finding which of three sort keys repeats an earlier one.
TEST(ParseCustomText, ReadsItemsRangesAndReverseMarks) {
  struct Case {
    const char* text;
    TCustomTextMode mode;
    List expected;
  };
  // Items are separated by commas and read without regard to case or spaces. 0 is the search term
  // and a trailing r marks reverse. A range walks through the search term from its first end to
  // its second, and the first end's reverse mark applies to every item in it ("1lr-1r").
  const Case cases[] = {
      {"1r, 0r", TCustomTextMode::Sort, {{pc1R, false}, {pcSearchTerm, true}}},
      {"2l-2r", TCustomTextMode::Sort,
       {{pc2L, false}, {pc1L, false}, {pcSearchTerm, false}, {pc1R, false}, {pc2R, false}}},
      {"1lr-1r", TCustomTextMode::Sort, {{pc1L, true}, {pcSearchTerm, true}, {pc1R, true}}},
      {"2R - 4L", TCustomTextMode::Sort,
       {{pc2R, false}, {pc1R, false}, {pcSearchTerm, false}, {pc1L, false}, {pc2L, false},
        {pc3L, false}, {pc4L, false}}},
      {" DEF , Tag,orig ,4rr", TCustomTextMode::Sort,
       {{pcDefined, false}, {pcTrackedTag, false}, {pcOriginalOrder, false}, {pc4R, true}}},
      {"1l-1l, 0", TCustomTextMode::Sort, {{pc1L, false}, {pcSearchTerm, false}}},
      {"4l-1l,1r", TCustomTextMode::Collocation,
       {{pc4L, false}, {pc3L, false}, {pc2L, false}, {pc1L, false}, {pc1R, false}}},
  };
  for (const Case& c : cases) {
    List list;
    int position = -1;
    EXPECT_TRUE(ParseCustomText(c.text, c.mode, nullptr, position, list)) << c.text;
    EXPECT_EQ(list, c.expected) << c.text;
  }
}

TEST(ParseCustomText, ReportsTheFirstErrorWithItsCaretPosition) {
  struct Case {
    const char* text;
    TCustomTextMode mode;
    const char* message;
    int position;
  };
  // The caret goes to the first non-space character of the offending item ("1r,  xyz" gives 5). An
  // empty item gets the place where it ends (7 and 3). A range gets its second end: "0, 1l-2r"
  // gives 6, because the range's 0 repeats the first item.
  const Case cases[] = {
      {"1l, 1l", TCustomTextMode::Sort, "Duplicated Item in Customised Sort.", 3},
      {"xyz", TCustomTextMode::Sort, "Unknown item in Customised Sort.", 0},
      {"1r,  xyz", TCustomTextMode::Sort, "Unknown item in Customised Sort.", 5},
      {"1l, 1r,", TCustomTextMode::Sort, "Unknown item in Customised Sort.", 7},
      {"1l,,1r", TCustomTextMode::Sort, "Unknown item in Customised Sort.", 3},
      {"0, 1l-2r", TCustomTextMode::Sort, "Duplicated Item in Customised Sort.", 6},
      {"1lr", TCustomTextMode::Collocation, "Unknown item in Customised Collocation.", 0},
      {"def", TCustomTextMode::Collocation, "Unknown item in Customised Collocation.", 0},
      {"1r, 1l", TCustomTextMode::Collocation, "Invalid order in Customised Collocation.", 3},
      {"2r-1l", TCustomTextMode::Collocation, "Invalid order in Customised Collocation.", 3},
      {"1r,1r", TCustomTextMode::Collocation, "Duplicated Item in Customised Collocation.", 3},
  };
  for (const Case& c : cases) {
    ScriptedHost host;
    List list;
    int position = -1;
    EXPECT_FALSE(ParseCustomText(c.text, c.mode, &host, position, list)) << c.text;
    EXPECT_EQ(position, c.position) << c.text;
    EXPECT_EQ(host.MessagesOfKind(TMsgDlgType::mtError), std::vector<std::string>{c.message})
        << c.text;
  }
}

TEST(ParseCustomText, EmptyTextFailsWithoutMessageAndSilentModeShowsNothing) {
  ScriptedHost host;
  // The list starts non-empty to show that a failed parse of blank text leaves it empty.
  List list = {{pc1R, false}};
  int position = -1;
  EXPECT_FALSE(ParseCustomText("   ", TCustomTextMode::Sort, &host, position, list));
  EXPECT_TRUE(list.empty());
  // A null host is the silent mode: "bad" fails without any message.
  EXPECT_FALSE(ParseCustomText("bad", TCustomTextMode::Sort, nullptr, position, list));
  EXPECT_TRUE(host.messages.empty());
}

TEST(AdvancedSortSettings, ReadsCaptionsAndOlderIntegers) {
  struct Case {
    const char* stored;
    std::uint8_t code;
  };
  // Integers 0 to 8 map to codes, while any other integer or non-number gives pcUnsorted; captions
  // must match exactly.
  const Case cases[] = {
      {"0", pc3L},          {"3", pcSearchTerm},     {"6", pc3R},
      {"7", pcDefined},     {"8", pcOriginalOrder},  {"9", pcUnsorted},
      {"10", pcUnsorted},   {"-1", pcUnsorted},      {"abc", pcUnsorted},
      {"4L", pc4L},         {"Search term", pcSearchTerm}, {"Tracked tag", pcTrackedTag},
      {"search term", pcUnsorted},  // captions are case-sensitive
  };
  for (const Case& c : cases) EXPECT_EQ(ReadAdvancedSortKey(c.stored), c.code) << c.stored;
}

TEST(AdvancedSortSettings, RoundTripsTheSection) {
  IniFile ini("unused.ini");
  TAdvancedSortColOptions written;
  written.FirstKey = pc4L;
  written.FirstReverse = true;
  written.SecondKey = pcTrackedTag;
  written.ThirdKey = pcOriginalOrder;
  written.CustomText = "1r, 0";
  written.TagName = "speaker";
  // Keys are written as their captions, not as integers.
  WriteAdvancedSort(ini, written, true);
  EXPECT_EQ(ini.ReadString("AdvancedSort", "First", ""), "4L");
  EXPECT_EQ(ini.ReadString("AdvancedSort", "Third", ""), "Original order");

  TAdvancedSortColOptions read;
  bool custom = false;
  ReadAdvancedSort(ini, read, custom);
  EXPECT_TRUE(custom);
  EXPECT_EQ(read.FirstKey, pc4L);
  EXPECT_TRUE(read.FirstReverse);
  EXPECT_EQ(read.SecondKey, pcTrackedTag);
  EXPECT_EQ(read.ThirdKey, pcOriginalOrder);
  EXPECT_EQ(read.CustomText, "1r, 0");
  EXPECT_EQ(read.TagName, "speaker");

  IniFile empty("unused.ini");
  // Reading a section that is absent resets every field read before, including the custom flag.
  ReadAdvancedSort(empty, read, custom);
  EXPECT_EQ(read.FirstKey, pcUnsorted);
  EXPECT_FALSE(read.FirstReverse);
  EXPECT_FALSE(custom);
  EXPECT_EQ(read.TagName, "");
}

TEST(DuplicatedSortKey, NamesTheFirstKeyThatRepeatsAnEarlierOne) {
  // Each result is the 1-based position of the first key equal to an earlier one, or 0 for none.
  // {5, 10, 5} gives 3 because the third key matches the first, while the two 10s of {5, 10, 10}
  // count for nothing.
  const struct {
    std::uint8_t first, second, third;
    int expected;
  } cases[] = {
      {5, 4, 10, 0}, {5, 5, 10, 2}, {5, 4, 4, 3},  {5, 4, 5, 3},
      {10, 10, 10, 0},  // unset keys never repeat
      {5, 10, 10, 0}, {5, 10, 5, 3}, {5, 5, 5, 2},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DuplicatedSortKey(c.first, c.second, c.third), c.expected)
        << int(c.first) << "," << int(c.second) << "," << int(c.third);
  EXPECT_EQ(DuplicatedSortItemMessage(), "Duplicated sort item.");
}

}  // namespace
}  // namespace korvane
