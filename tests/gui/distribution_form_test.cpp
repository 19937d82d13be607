// The hits distribution window: bars, labels and marks for every scope and
// step on texts whose distribution is known by hand, the controls each scope
// enables, recomputing when a text is removed, and the saved table's bytes.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

#include <memory>
#include <string>
#include <vector>

#include "app/corpus_loader.h"
#include "gui/tags/distribution_form.h"
#include "gui_test_support.h"
#include "results/concord_items.h"

namespace korvane::gui {
namespace {

using test::FrameFixture;

// "w\r\n" repeated: every line starts with a hit of one character.
std::string Lines(int n) {
  std::string text;
  for (int i = 0; i < n; ++i) text += i + 1 < n ? "w\r\n" : "w";
  return text;
}

struct DistributionFixture : FrameFixture {
  TConcordItems list{state};

  // One hit at the start of every line of every loaded text.
  void HitEveryLine(const std::vector<int>& lineCounts) {
    for (std::size_t t = 0; t < lineCounts.size(); ++t)
      for (int line = 0; line < lineCounts[t]; ++line) {
        auto item = std::make_unique<TConcordItem>();
        item->TextIndex = static_cast<std::int32_t>(t);
        item->HitStart = line * 3;
        item->HitEnd = item->HitStart + 1;
        list.Add(*item);
      }
  }
  std::unique_ptr<TDistributionForm> Open() {
    TSearchRec request;
    return std::make_unique<TDistributionForm>(state, frame, list, "w", request);
  }
  // Texts of 5 and 15 lines with a hit on every line, and their window.
  std::unique_ptr<TDistributionForm> OpenFiveAndFifteen() {
    LoadText("five.txt", Lines(5));
    LoadText("fifteen.txt", Lines(15));
    HitEveryLine({5, 15});
    return Open();
  }
};

std::vector<std::int32_t> Field(const TDistribution& dist, std::int32_t TDistribItem::*field) {
  std::vector<std::int32_t> values;
  for (const TDistribItem& item : dist.Items) values.push_back(item.*field);
  return values;
}

TEST(DistributionFormTest, ThreeLinesGiveThreeBarsAtEveryStep) {
  DistributionFixture f;
  f.LoadText("three.txt", Lines(3));
  f.HitEveryLine({3});
  auto form = f.Open();
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Hits Distribution for: w"));
  EXPECT_EQ(form->FilesCombo->currentText(), QStringLiteral("Entire corpus")) << "one text: the entire corpus";
  for (int step = 0; step < static_cast<int>(kDistribSteps.size()); ++step) {
    form->SetStepIndex(step);
    EXPECT_EQ(Field(form->Distribution(), &TDistribItem::Percent), (std::vector<std::int32_t>{33, 66, 99}))
        << StepCaption(step);
    EXPECT_EQ(Field(form->Distribution(), &TDistribItem::Hits), (std::vector<std::int32_t>{1, 1, 1}));
  }
  EXPECT_EQ(form->Labels(), (std::vector<std::string>{"0 - 33", "33 - 66", "66 - 99"}));
  EXPECT_EQ(form->Marks(), (std::vector<std::string>{"1 (33.33%)", "1 (33.33%)", "1 (33.33%)"}));
  form->SetPercent(false);
  EXPECT_EQ(form->Labels(), (std::vector<std::string>{"1 - 1", "2 - 2", "3 - 3"}));
}

TEST(DistributionFormTest, ScopesOfTwoTextsOfFiveAndFifteenLines) {
  DistributionFixture f;
  auto form = f.OpenFiveAndFifteen();
  // Two texts open on "Files": a bar per text, no percent or step.
  EXPECT_EQ(form->FilesCombo->currentText(), QStringLiteral("Files"));
  EXPECT_FALSE(form->PercentCheck->isEnabled());
  EXPECT_FALSE(form->StepCombo->isEnabled());
  EXPECT_EQ(form->Labels(), (std::vector<std::string>{"five.txt", "fifteen.txt"}));
  EXPECT_EQ(form->Marks(), (std::vector<std::string>{"5 (25.00%)", "15 (75.00%)"}));

  struct Case {
    int scope;
    int stepIndex;
    std::vector<std::int32_t> percent, lines, hits;
  } cases[] = {
      // 20 lines at 25%: the first bar ends exactly where the second text
      // starts, so the hit on that text's first byte counts in it.
      {kScopeEntireCorpus, 4, {25, 50, 75, 100}, {5, 10, 15, 20}, {6, 4, 5, 5}},
      {kScopeEntireCorpus, 6, {50, 100}, {10, 20}, {10, 10}},
      // Five lines alone are cut in fifths whatever the step.
      {kScopeFirstText, 1, {20, 40, 60, 80, 100}, {1, 2, 3, 4, 5}, {1, 1, 1, 1, 1}},
      {kScopeFirstText + 1, 3, {20, 40, 60, 80, 100}, {3, 6, 9, 12, 15}, {3, 3, 3, 3, 3}},
  };
  for (const Case& c : cases) {
    form->SetScope(c.scope);
    form->SetStepIndex(c.stepIndex);
    EXPECT_TRUE(form->PercentCheck->isEnabled());
    EXPECT_EQ(Field(form->Distribution(), &TDistribItem::Percent), c.percent) << c.scope << "/" << c.stepIndex;
    EXPECT_EQ(Field(form->Distribution(), &TDistribItem::Lines), c.lines) << c.scope << "/" << c.stepIndex;
    EXPECT_EQ(Field(form->Distribution(), &TDistribItem::Hits), c.hits) << c.scope << "/" << c.stepIndex;
  }
  const auto* hits = form->findChild<QLabel*>(QStringLiteral("Hits:"));
  ASSERT_NE(hits, nullptr);
  EXPECT_EQ(hits->text(), QStringLiteral("15")) << "the header counts the bars of the current scope";
}

TEST(DistributionFormTest, RemovingATextRecomputesOverTheRest) {
  DistributionFixture f;
  auto form = f.OpenFiveAndFifteen();
  // The concordance drops the removed text's hits and renumbers the others.
  for (int i = f.list.Count() - 1; i >= 0; --i)
    if (f.list.Item(i).TextIndex == 0) f.list.Delete(i);
    else f.list.Item(i).TextIndex = 0;
  RemoveText(f.state, 0);
  form->TextRemoved(0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return form->FilesCombo->count() == 3; }, 2000));
  EXPECT_EQ(form->FilesCombo->currentText(), QStringLiteral("Entire corpus"));
  EXPECT_EQ(form->FilesCombo->itemText(2), QStringLiteral("fifteen.txt"));
  // 15 lines at 5%: twenty bars ending at 15 / 20 x c lines, halves to even.
  EXPECT_EQ(Field(form->Distribution(), &TDistribItem::Lines),
            (std::vector<std::int32_t>{1, 2, 2, 3, 4, 4, 5, 6, 7, 8, 8, 9, 10, 10, 11, 12, 13, 14, 14, 15}));
  EXPECT_EQ(form->Distribution().TotalHits, 15);
}

TEST(DistributionFormTest, SavesTheTableOfTheCurrentScope) {
  DistributionFixture f;
  auto form = f.OpenFiveAndFifteen();
  const std::string files = (f.dir.path() / "files.txt").string();
  ASSERT_TRUE(form->SaveTo(files));
  EXPECT_EQ(f.dir.ReadFile("files.txt"),
            "File name                  Hits\r\n-------------------------------\r\n"
            "five.txt                      5\r\n"
            "fifteen.txt                  15\r\n");
  form->SetScope(kScopeEntireCorpus);
  form->SetStepIndex(6);
  ASSERT_TRUE(form->SaveTo((f.dir.path() / "slices.txt").string()));
  EXPECT_EQ(f.dir.ReadFile("slices.txt"),
            "  %     Line    Hits\r\n--------------------\r\n"
            " 50      10     10\r\n"
            "100      20     10\r\n");
}

}  // namespace
}  // namespace korvane::gui
