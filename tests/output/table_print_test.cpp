// Printing a frequency table: one tabbed line per line in the table's font,
// its columns as wide as their widest cell in the printer's font and never
// narrower than the window's, and the lines of a saved text.
#include "output/table_print.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "base/scripted_host.h"
#include "recording_painter.h"

namespace korvane {
namespace {

TEST(TablePrintTest, LinesGoOutTabbedAtTheScreenColumns) {
  ScriptedHost host;
  test::RecordingPainter painter;  // 254 dots per inch: 96 pixels are 254 units
  const TFont system{"System", 10, 0, clBlack, 1};
  const TFont font{"Courier", 10, fsUnderline, clBlack, 1};
  ASSERT_TRUE(PrintTable(painter, host, system, font, "Word: cat", "footer", {"5\tfive", "4\tfour"}, {3, 96}));
  EXPECT_EQ(painter.title, "Word: cat");
  EXPECT_TRUE(painter.ended);
  std::vector<std::string> drawn;
  for (const auto& t : painter.On(1, fsUnderline))
    drawn.push_back(t.text + "@" + std::to_string(t.x) + "," + std::to_string(t.y));
  // Stops from the left margin (150): the window's first column is 3 pixels,
  // 8 units, narrower than "5" (10 wide); the column takes the widest cell
  // and one digit's width (10) more, so the words start at 20.
  EXPECT_EQ(drawn, (std::vector<std::string>{"5@150,200", "five@170,200", "4@150,250", "four@170,250"}));

  test::RecordingPainter cancelled;
  cancelled.setupAccepted = false;
  EXPECT_FALSE(PrintTable(cancelled, host, system, font, "t", "f", {"x"}, {}));
  EXPECT_TRUE(cancelled.texts.empty());
}

// A collocate table printed with the window's columns: a word wider than its
// column on screen (or wider in the printer's font) must not push the rest of
// its line one stop to the right.
TEST(TablePrintTest, EveryColumnStartsAtOneEdgeWhateverItsWidestCell) {
  ScriptedHost host;
  test::RecordingPainter painter;
  const TFont system{"System", 10, 0, clBlack, 1};
  const TFont font{"Arial", 10, fsItalic, clBlack, 1};
  const std::vector<std::string> lines = {"1-Left\t\t1-Right", "2\tthe\t3\tsat",
                                          "1\tunbelievably\t1\tran", "1\ta\t\t"};
  // Window columns of 20, 40, 20 and 40 pixels: 53, 159, 212, 318 units.
  ASSERT_TRUE(PrintTable(painter, host, system, font, "Word: cat", "footer", lines, {20, 60, 80, 120}));
  std::map<int, std::vector<int>> starts;  // line's y: where its cells start
  for (const auto& t : painter.On(1, fsItalic)) starts[t.y].push_back(t.x - 150);
  const std::vector<int> left = starts.begin()->second;
  // Each column is its widest cell and a digit's width (10) wide where the
  // window's is narrower: "1-Left" (60) makes the first column end at 70
  // (not 53), "unbelievably" (120) the second at 200 (not 159), "1-Right"
  // (70) the third at 280 (not 212).
  EXPECT_EQ(left, (std::vector<int>{0, 200}));
  for (int y : {250, 300}) EXPECT_EQ(starts[y], (std::vector<int>{0, 70, 200, 280})) << y;
  EXPECT_EQ(starts[350], (std::vector<int>{0, 70}));
}

TEST(TablePrintTest, SplitTextLines) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"", {}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\r\n\r\nb", {"a", "", "b"}},
      {"a\nb", {"a", "b"}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitTextLines(c.text), c.lines) << c.text;
}

}  // namespace
}  // namespace korvane
