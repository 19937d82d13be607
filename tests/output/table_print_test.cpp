// Printing a frequency table: one tabbed line per line in the table's font,
// tab stops taken from screen columns, and the lines of a saved text.
#include "output/table_print.h"

#include <gtest/gtest.h>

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
  // Stops from the left margin (150): 3 pixels are 8 units, which "5" (10
  // wide) has passed, so its tab goes to the second stop, 254.
  EXPECT_EQ(drawn, (std::vector<std::string>{"5@150,200", "five@404,200", "4@150,250", "four@404,250"}));

  test::RecordingPainter cancelled;
  cancelled.setupAccepted = false;
  EXPECT_FALSE(PrintTable(cancelled, host, system, font, "t", "f", {"x"}, {}));
  EXPECT_TRUE(cancelled.texts.empty());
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
