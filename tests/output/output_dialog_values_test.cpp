// The "Output Information" dialog's answers: the line limit and the options
// the writer receives.
#include "output/output_dialog_values.h"

#include <gtest/gtest.h>

#include "output/concordance_writer.h"

namespace korvane {
namespace {

// Numbers above 32000 are clamped to 32000. Empty text, letters and trailing non-digits such as
// "12a" fall back to the spin value, while leading spaces are accepted.
TEST(OutputDialogValuesTest, LineLimitIsClampedAndNonNumbersKeepTheSpinValue) {
  const struct {
    const char* text;
    std::int32_t spin, expected;
  } cases[] = {
      {"25", 0, 25},        {"0", 15, 0},       {"32000", 0, 32000}, {"32001", 0, 32000},
      {"9999999", 0, 32000}, {"", 30, 30},      {"abc", 45, 45},     {"12a", 60, 60},
      {"  7", 0, 7},
  };
  for (const auto& c : cases)
    EXPECT_EQ(OutputLinesFromText(c.text, c.spin), c.expected) << '"' << c.text << '"';
}

TEST(OutputDialogValuesTest, RelativeLinesCountOnlyWithPagesAndWhileEnabled) {
  const struct {
    bool pages, relative, enabled, expected;
  } cases[] = {
      {true, true, true, true},
      {true, true, false, false},
      {false, true, true, false},
      {true, false, true, false},
  };
  for (const auto& c : cases) {
    TOutputDialogValues values;
    values.PageNumbers = c.pages;
    values.RelativeLines = c.relative;
    values.RelativeLinesEnabled = c.enabled;
    TConcordanceOutputOptions options;
    ApplyOutputDialog(values, false, options);
    EXPECT_EQ(options.RelativeLines, c.expected);
  }
}

TEST(OutputDialogValuesTest, BatchFormKeepsLimitLabelsAndConcealedCollocates) {
  TOutputDialogValues values;
  values.LinesText = "5";
  values.SortLabels = true;
  values.ConcealCollocates = true;
  values.ConcealHits = true;
  values.Html = true;
  values.TrackedTags = true;
  TConcordanceOutputOptions options;
  options.MaximumLines = 0;
  // With the batch flag set, the line limit, sort labels and concealed collocates are not taken
  // from the dialog, so MaximumLines stays 0 although LinesText is "5". Concealed hits, HTML and
  // tracked tags are still copied.
  ApplyOutputDialog(values, true, options);
  EXPECT_EQ(options.MaximumLines, 0);
  EXPECT_FALSE(options.SortLabels);
  EXPECT_FALSE(options.ConcealCollocates);
  EXPECT_TRUE(options.ConcealHits);
  EXPECT_TRUE(options.Html);
  EXPECT_TRUE(options.TrackedTags);

  // Without the batch flag, the same values carry every option across, including the limit of 5.
  ApplyOutputDialog(values, false, options);
  EXPECT_EQ(options.MaximumLines, 5);
  EXPECT_TRUE(options.SortLabels);
  EXPECT_TRUE(options.ConcealCollocates);
}

}  // namespace
}  // namespace korvane
