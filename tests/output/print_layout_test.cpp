// The print layout against a recording printer: starting a job, the page
// decoration, page breaks of wrapped paragraphs, tab stops and the centred
// keyword-in-context line.
#include "output/print_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/scripted_host.h"
#include "recording_painter.h"

namespace korvane {
namespace {

// At 254 dots per inch on a 1000 × 600 page: margins 150 and 850 across,
// 200 and 400 down, so four lines of 50 fit on a page.
class PrintLayoutTest : public ::testing::Test {
 protected:
  ScriptedHost host;
  test::RecordingPainter painter;
  TFont system{"System", 10, 0, clBlack, 1};
  TFont body{"Arial", 10, fsUnderline, clBlack, 1};
  TPrintLayout print{painter, host, system};

  std::vector<std::string> BodyTexts(int page) const {
    std::vector<std::string> texts;
    for (const auto& t : painter.On(page, fsUnderline))
      texts.push_back(t.text + "@" + std::to_string(t.y));
    return texts;
  }
};

TEST_F(PrintLayoutTest, FooterReadsProductVersionDateAndTime) {
  EXPECT_EQ(PrintFooterText("01/02/2003", "10:11:12"),
            "Printed by Korvane 2.2 on 01/02/2003 at 10:11:12");
}

TEST_F(PrintLayoutTest, BeginDecoratesTheFirstPage) {
  ASSERT_TRUE(print.Begin("Concordance 1", "Printed by me"));
  EXPECT_EQ(painter.title, "Concordance 1");
  EXPECT_EQ(print.Margins().Left, 150);
  EXPECT_EQ(print.Margins().Right, 850);
  EXPECT_EQ(print.Margins().Top, 200);
  EXPECT_EQ(print.Margins().Bottom, 400);
  EXPECT_EQ(print.Position(), 200);
  // Header and page number in bold 4 mm above the line height over the top
  // margin, the page number flush with the right edge.
  const auto bold = painter.On(1, fsBold);
  ASSERT_EQ(bold.size(), 2u);
  EXPECT_EQ(bold[0].text, "Concordance 1");
  EXPECT_EQ(bold[0].x, 150);
  EXPECT_EQ(bold[0].y, 200 - 50 - 40);
  EXPECT_EQ(bold[1].text, "Page 1");
  EXPECT_EQ(bold[1].x + painter.TextWidth("Page 1"), 850);
  EXPECT_EQ(bold[1].y, bold[0].y);
  // The rule 2 mm above the top margin, the footer in italic 2 mm below the
  // bottom edge.
  ASSERT_EQ(painter.rules.size(), 1u);
  EXPECT_EQ(painter.rules[0].x1, 150);
  EXPECT_EQ(painter.rules[0].x2, 850);
  EXPECT_EQ(painter.rules[0].y, 180);
  EXPECT_EQ(painter.rules[0].width, 1);
  const auto italic = painter.On(1, fsItalic);
  ASSERT_EQ(italic.size(), 1u);
  EXPECT_EQ(italic[0].text, "Printed by me");
  EXPECT_EQ(italic[0].x, 150);
  EXPECT_EQ(italic[0].y, 420);

  print.End();
  EXPECT_TRUE(painter.ended);
  EXPECT_FALSE(painter.aborted);
}

TEST_F(PrintLayoutTest, BeginFailsWithoutAPrinterOrWhenSetupIsCancelled) {
  const struct {
    bool destination, setup, fails;
    std::vector<std::string> errors;
  } cases[] = {
      {false, true, false, {"ERROR: There are no printers installed."}},
      {true, false, false, {}},
  };
  for (const auto& c : cases) {
    ScriptedHost quiet;
    test::RecordingPainter device;
    device.hasDestination = c.destination;
    device.setupAccepted = c.setup;
    TPrintLayout layout(device, quiet, system);
    EXPECT_FALSE(layout.Begin("t", "f"));
    EXPECT_EQ(quiet.MessagesOfKind(TMsgDlgType::mtError), c.errors);
    EXPECT_EQ(device.page, 0) << "no job may start";
  }
  // An error while starting the job propagates.
  painter.beginFails = true;
  EXPECT_THROW(print.Begin("t", "f"), std::runtime_error);
}

TEST_F(PrintLayoutTest, AJobLeftUnendedIsAborted) {
  {
    TPrintLayout layout(painter, host, system);
    ASSERT_TRUE(layout.Begin("t", "f"));
  }
  EXPECT_TRUE(painter.aborted);
  EXPECT_FALSE(painter.ended);
}

TEST_F(PrintLayoutTest, WrappedParagraphContinuesAtTheTopOfTheNextPage) {
  ASSERT_TRUE(print.Begin("t", "f"));
  print.TabbedLine(body, "one", {});
  print.TabbedLine(body, "two", {});
  // Five words of 40 characters, each on a line of its own; room for two.
  std::string paragraph;
  for (char c : std::string("abcde")) paragraph += std::string(40, c) + " ";
  paragraph.pop_back();
  print.WrappedText(body, paragraph);

  const std::string a(40, 'a'), b(40, 'b'), c(40, 'c'), d(40, 'd'), e(40, 'e');
  EXPECT_EQ(BodyTexts(1),
            (std::vector<std::string>{"one@200", "two@250", a + "@300", b + "@350"}));
  EXPECT_EQ(BodyTexts(2), (std::vector<std::string>{c + "@200", d + "@250", e + "@300"}));
  EXPECT_EQ(print.PageNumber(), 2);
  EXPECT_EQ(print.Position(), 350);
  const auto header = painter.On(2, fsBold);
  ASSERT_EQ(header.size(), 2u);
  EXPECT_EQ(header[1].text, "Page 2");
  EXPECT_EQ(painter.On(2, fsItalic).size(), 1u) << "the new page has its footer";
}

TEST_F(PrintLayoutTest, WrappingBreaksAtSpacesLineBreaksAndInsideOverlongWords) {
  ASSERT_TRUE(print.Begin("t", "f"));
  // 70 characters fit between the margins (spaces are half as wide).
  print.WrappedText(body, std::string(30, 'x') + " " + std::string(30, 'y') + " z\r\n" +
                              std::string(75, 'w'));
  print.WrappedText(body, "");
  EXPECT_EQ(BodyTexts(1),
            (std::vector<std::string>{std::string(30, 'x') + " " + std::string(30, 'y') + " z@200",
                                      std::string(70, 'w') + "@250", "wwwww@300", "@350"}));
  EXPECT_EQ(print.Position(), 400);
}

TEST_F(PrintLayoutTest, TabbedLinesStopAtTheGivenStops) {
  const struct {
    std::vector<int> stops;
    std::vector<int> xs;  // of "a", "b", "c"
  } cases[] = {
      {{100}, {150, 250, 350}},          // one stop repeats
      {{30, 200}, {150, 180, 350}},      // each stop once
      {{30}, {150, 180, 210}},           // its multiples
      {{}, {150, 230, 310}},             // every eight "0"
      {{5, 8}, {150, 160 + 5, 175 + 5}}, // past the last stop: one space
  };
  for (const auto& c : cases) {
    test::RecordingPainter device;
    TPrintLayout layout(device, host, system);
    ASSERT_TRUE(layout.Begin("t", "f"));
    layout.TabbedLine(body, "a\tb\tc", c.stops);
    const auto texts = device.On(1, fsUnderline);
    ASSERT_EQ(texts.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(texts[k].x, c.xs[k]) << texts[k].text;
    EXPECT_EQ(texts[0].clip.Left, 150);
    EXPECT_EQ(texts[0].clip.Right, 850);
    EXPECT_EQ(texts[0].clip.Bottom - texts[0].clip.Top, 50);
  }
}

TEST_F(PrintLayoutTest, KwicLineCentresTheHitRightOfTheNumberColumn) {
  ASSERT_TRUE(print.Begin("t", "f"));
  print.KwicLine(body, "  12. ", "the ", " sat", "[[cat]]");
  // The column is six "0" wide (60), not the number's own 45: the area
  // runs from 210 to 850, its middle at 530.
  const auto* number = painter.Find("  12. ");
  const auto* left = painter.Find("the ");
  const auto* hit = painter.Find("[[cat]]");
  const auto* right = painter.Find(" sat");
  ASSERT_TRUE(number && left && hit && right);
  EXPECT_EQ(number->x, 150);
  EXPECT_EQ(hit->x + painter.TextWidth("[[cat]]") / 2, 530);
  EXPECT_EQ(left->x + painter.TextWidth("the "), hit->x);
  EXPECT_EQ(right->x, hit->x + painter.TextWidth("[[cat]]"));
  for (const auto* t : {left, hit, right}) {
    EXPECT_EQ(t->clip.Left, 210);
    EXPECT_EQ(t->clip.Right, 850);
  }
  EXPECT_EQ(print.Position(), 250);
}

TEST_F(PrintLayoutTest, KwicLineThatDoesNotFitStartsANewPage) {
  ASSERT_TRUE(print.Begin("t", "f"));
  for (int i = 0; i < 5; ++i) print.KwicLine(body, "1. ", "l", "r", std::to_string(i));
  EXPECT_EQ(painter.Find("3")->page, 1);
  EXPECT_EQ(painter.Find("4")->page, 2);
  EXPECT_EQ(painter.Find("4")->y, 200);
}

TEST(PrintUnitsTest, MillimetresAndScreenPixelsBecomeDeviceUnits) {
  EXPECT_EQ(MillimetresToDevice(15, 600), 354);  // 354.33
  EXPECT_EQ(MillimetresToDevice(20, 300), 236);  // 236.22
  EXPECT_EQ(ScreenToDevice(96, 600), 600);
  EXPECT_EQ(ScreenToDevice(50, 300), 156);  // 156.25
}

}  // namespace
}  // namespace korvane
