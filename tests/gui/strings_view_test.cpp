// The line view: the scaled scroll range, centring on the centring segment,
// selection with the anchor, keys, wrapping, and the colours of runs in
// selected lines.
#include "gui/results/strings_view.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QScrollBar>
#include <QTest>

#include <string>
#include <vector>

#include "base/font.h"
#include "corpus/file_strings.h"
#include "gui/results/sv_scroll.h"

namespace korvane::gui {
namespace {

// Lines in memory.
class MemoryStrings : public TStrings {
 public:
  explicit MemoryStrings(std::vector<std::string> lines) : lines_(std::move(lines)) {}
  std::int32_t GetCount() const override { return static_cast<std::int32_t>(lines_.size()); }
  std::string Get(std::int32_t index) override { return lines_[static_cast<std::size_t>(index)]; }
  // Public so a test can grow or shrink the lines under a shown view and then call ItemsChanged.
  std::vector<std::string> lines_;
};

MemoryStrings Numbered(int count) {
  std::vector<std::string> lines;
  for (int i = 0; i < count; ++i) lines.push_back("line " + std::to_string(i));
  return MemoryStrings(std::move(lines));
}

struct ShownView {
  // The view keeps only a pointer to the source, which must outlive it. The source is set before
  // show, so the first paint already has lines.
  explicit ShownView(TStrings& source, QSize size = QSize(400, 200)) {
    view.resize(size);
    view.SetSource(&source);
    view.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
  }
  TStringsView view;
};

TEST(StringsViewTest, ScrollRangeOfAHundredThousandLinesIsScaled) {
  const int count = 100000;
  for (int linesPerPage : {10, 20, 45}) {
    const TSVScrollInfo info = VerticalScrollInfo(count, linesPerPage, 0);
    ASSERT_TRUE(info.Scaled);
    EXPECT_EQ(info.Max, kSVScrollLimit);
    // Reaching the bottom maps to the last line itself, count - 1, not to the top of the last
    // page.
    const int bottom = info.Max - info.Page + 1;  // the thumb at its bottom end
    EXPECT_EQ(TopFromThumb(bottom, count, linesPerPage), count - 1) << linesPerPage;
    EXPECT_EQ(TopFromThumb(1, count, linesPerPage), 0);
    // A middle thumb maps linearly over count + linesPerPage - 2 places and is rounded. For 10
    // lines a page that is 100008 × 16384 / kSVScrollLimit.
    EXPECT_EQ(TopFromThumb(16384, count, linesPerPage),
              static_cast<int>(std::llround((count + linesPerPage - 2) * 16384.0 / kSVScrollLimit)));
  }
  // Small lists are not scaled: the thumb position is the top line.
  const TSVScrollInfo small = VerticalScrollInfo(100, 10, 7);
  EXPECT_FALSE(small.Scaled);
  // Unscaled, Max is again count + linesPerPage - 2: 100 + 10 - 2 = 108.
  EXPECT_EQ(small.Max, 108);
  EXPECT_EQ(small.Position, 7);
  EXPECT_EQ(TopFromThumb(7, 100, 10), 7);

  // The control itself: dragging the thumb to either end.
  MemoryStrings lines = Numbered(count);
  ShownView shown(lines);
  QScrollBar* bar = shown.view.verticalScrollBar();
  // Qt's maximum is the highest slider position, which for a range up to Max with a page of Page
  // is Max - Page + 1.
  EXPECT_EQ(bar->maximum(), VerticalScrollInfo(count, shown.view.LinesPerPage(), 0).Max -
                                VerticalScrollInfo(count, shown.view.LinesPerPage(), 0).Page + 1);
  bar->setSliderPosition(bar->maximum());
  EXPECT_EQ(shown.view.TopIndex(), count - 1);
  bar->setSliderPosition(1);
  EXPECT_EQ(shown.view.TopIndex(), 0);
}

// x of the first character of the hit segment, as the default drawing puts
// it: hits of unequal width at unequal places all begin in the middle column.
TEST(StringsViewTest, CentredLinesDrawTheirHitsInOneColumn) {
  MemoryStrings lines({std::string(39, 'a') + "HIT" + std::string(38, 'b'), "cccc" + std::string("HIT") + "dd",
                       "ee eeeeee " + std::string("i") + " f", std::string(20, 'g') + "WWWWWW" + "h",
                       "jj" + std::string("Thi") + std::string(50, 'k')});
  const char* hits[] = {"HIT", "HIT", "i", "WWWWWW", "Thi"};
  TStringsView view;
  view.resize(700, 200);
  view.SetAlignment(TAlignment::taCenter);
  // One run per line: Start counts from 1, hence the + 1 after indexOf, and Centring = 1 marks the
  // run the line is centred on.
  view.OnFormatItem = [&](TStringsView&, int index, QString& text, TSVFormatArray& format, TSVLabelInfo&) {
    text = QString::fromStdString(lines.Get(index));
    TSVFormatInfo hit;
    hit.Start = text.indexOf(QString::fromLatin1(hits[index])) + 1;
    hit.Length = static_cast<std::int32_t>(std::strlen(hits[index]));
    hit.Centring = 1;
    hit.Font.Style = fsBold;
    // Drawn red, which is what the pixel scan below looks for.
    hit.Font.Color = 0x0000FF;
    format.push_back(hit);
  };
  view.SetSource(&lines);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));

  // The hit is drawn in red: its column is the leftmost reddish pixel.
  std::vector<int> hitColumns;
  for (const TSVScreenDrawInfo& info : view.Screen()) {
    // Each line is drawn alone into a white image, so only its own pixels are scanned.
    QImage image(view.viewport()->size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    view.DefaultDrawItem(painter, info.Rect, info.Format, 0, info.Lines, {});
    painter.end();
    int column = -1;
    for (int x = 0; x < image.width() && column < 0; ++x)
      for (int y = info.Rect.top(); y < info.Rect.top() + info.Rect.height(); ++y) {
        const QColor c = image.pixelColor(x, y);
        // Loose limits, so the reddish edge pixels of antialiased glyphs also count.
        if (c.red() > 200 && c.green() < 120 && c.blue() < 120) {
          column = x;
          break;
        }
      }
    hitColumns.push_back(column);
  }
  ASSERT_EQ(hitColumns.size(), std::size(hits));
  // The viewport width less 4 is also the text width the wrap test uses.
  const int middle = (view.viewport()->width() - 4) / 2 - 2;
  // A glyph's first inked pixel may sit a pixel or two right of its origin.
  for (std::size_t i = 0; i < hitColumns.size(); ++i) EXPECT_NEAR(hitColumns[i], middle, 2) << hits[i];
}

TEST(StringsViewTest, ShiftDownExtendsFromTheAnchor) {
  MemoryStrings lines = Numbered(20);
  TStringsView view;
  // Shift with arrow keys extends the selection only with all three switches on.
  view.SetEnableSelect(true);
  view.SetMultiSelect(true);
  view.SetExtendedSelect(true);
  view.resize(300, 200);
  view.SetSource(&lines);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  view.setFocus();
  std::vector<std::pair<bool, int>> events;
  view.OnItemSelection = [&](TStringsView&, bool selected, int index) { events.emplace_back(selected, index); };

  // A click selects line 3 and makes it the anchor.
  const QRect line3 = view.Screen()[3].Rect;
  QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, line3.center());
  EXPECT_EQ(view.Current(), 3);
  EXPECT_EQ(view.Anchor(), 3);
  EXPECT_EQ(view.Selection(), (std::vector<int>{3}));

  QTest::keyClick(&view, Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(view.Selection(), (std::vector<int>{3, 4}));
  EXPECT_EQ(view.Current(), 4);
  // Down reaches 5, and Up gives it back, so the events hold true 5 and then false 5.
  QTest::keyClick(&view, Qt::Key_Down, Qt::ShiftModifier);
  QTest::keyClick(&view, Qt::Key_Up, Qt::ShiftModifier);
  EXPECT_EQ(view.Selection(), (std::vector<int>{3, 4}));

  // Ctrl+click toggles without moving the anchor's range; a plain key starts again.
  QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::ControlModifier, view.Screen()[7].Rect.center());
  EXPECT_EQ(view.Selection(), (std::vector<int>{3, 4, 7}));
  EXPECT_EQ(view.Anchor(), 7);
  // A plain key clears 3, 4 and 7 in that order before selecting 8, as the expected events list.
  QTest::keyClick(&view, Qt::Key_Down);
  EXPECT_EQ(view.Selection(), (std::vector<int>{8}));
  const std::vector<std::pair<bool, int>> expected = {{true, 3},  {true, 4},  {true, 5},  {false, 5},
                                                      {true, 7},  {false, 3}, {false, 4}, {false, 7},
                                                      {true, 8}};
  EXPECT_EQ(events, expected);

  // Without ExtendedSelect a key moves a single selected line.
  view.SetExtendedSelect(false);
  view.SetMultiSelect(false);
  view.SetEnableSelect(true);
  // With a single selection, End moves both the current line and the selection to the last line
  // and scrolls it into view.
  QTest::keyClick(&view, Qt::Key_End);
  EXPECT_EQ(view.Current(), 19);
  EXPECT_EQ(view.Selection(), (std::vector<int>{19}));
  EXPECT_EQ(view.LastVisible(), 19);
}

TEST(StringsViewTest, KeysScrollWithoutSelection) {
  MemoryStrings lines = Numbered(100);
  ShownView shown(lines);
  TStringsView& view = shown.view;
  view.setFocus();
  const int page = view.LinesPerPage();
  const struct {
    Qt::Key key;
    int top;
  } steps[] = {{Qt::Key_Down, 1}, {Qt::Key_PageDown, 1 + page}, {Qt::Key_Up, page},
               {Qt::Key_Home, 0}, {Qt::Key_End, 100 - page},   {Qt::Key_PageUp, 100 - 2 * page}};
  for (const auto& s : steps) {
    QTest::keyClick(&view, s.key);
    EXPECT_EQ(view.TopIndex(), s.top) << "key " << s.key;
  }
  EXPECT_EQ(view.Current(), -1);
}

TEST(StringsViewTest, WrapsAWordWithoutSpacesExactlyAtTheRightEdge) {
  MemoryStrings lines({std::string(300, 'm'), "short words that wrap at a space when the line is long enough"});
  TStringsView view;
  view.resize(200, 300);
  view.SetWordWrap(true);
  view.SetSource(&lines);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  const QFontMetrics metrics(view.font());
  // The 4 pixels taken off the line's rectangle are left out of the text width.
  const int available = view.Screen()[0].Rect.width() - 4;
  const TSVStringsArray& parts = view.Screen()[0].Lines;
  ASSERT_GT(parts.size(), 1u);
  QString joined;
  for (const QString& part : parts) joined += part;
  EXPECT_EQ(joined, QString(300, QLatin1Char('m')));
  // Every part but the last fits, and one more "m" would not. So the break falls exactly at the
  // edge and not a character early.
  for (std::size_t k = 0; k + 1 < parts.size(); ++k) {
    EXPECT_LE(metrics.horizontalAdvance(parts[k]), available);
    EXPECT_GT(metrics.horizontalAdvance(parts[k] + QLatin1Char('m')), available);
  }
  // A wrapped line's rectangle grows by one line height for each part.
  EXPECT_EQ(view.Screen()[0].Rect.height(), static_cast<int>(parts.size()) * view.LineHeight());

  // With spaces the break falls after the last space that fits.
  const TSVStringsArray& words = view.Screen()[1].Lines;
  ASSERT_GT(words.size(), 1u);
  // Each part before the last ends with the space it broke after.
  for (std::size_t k = 0; k + 1 < words.size(); ++k) EXPECT_TRUE(words[k].endsWith(QLatin1Char(' '))) << k;
}

TEST(StringsViewTest, RunsInSelectedLinesTakeTheirColourXorTheSelectedTextColour) {
  const struct {
    QColor run;
    QColor selectedText;
    QColor drawn;
  } cases[] = {
      {QColor(255, 0, 0), QColor(255, 255, 255), QColor(0, 255, 255)},
      {QColor(0, 0, 255), QColor(255, 255, 255), QColor(255, 255, 0)},
      {QColor(0, 0, 0), QColor(0, 0, 0), QColor(0, 0, 0)},
  };
  for (const auto& c : cases) EXPECT_EQ(TStringsView::SelectedRunColor(c.run, c.selectedText), c.drawn);

  // In the focused control, a red collocate of the selected line is drawn in
  // red XOR the highlighted text colour.
  MemoryStrings lines({"a COLLOCATE b"});
  TStringsView view;
  QPalette palette = view.palette();
  palette.setColor(QPalette::HighlightedText, Qt::white);
  // White highlighted text makes the red run's colour the cyan searched for below.
  palette.setColor(QPalette::Highlight, Qt::black);
  view.setPalette(palette);
  view.SetEnableSelect(true);
  view.OnFormatItem = [&](TStringsView&, int, QString& text, TSVFormatArray& format, TSVLabelInfo&) {
    text = QStringLiteral("a MMMMMMMMMM b");
    TSVFormatInfo collocate;
    collocate.Start = 3;
    collocate.Length = 10;
    collocate.Font.Color = 0x0000FF;  // red
    format.push_back(collocate);
  };
  view.resize(300, 100);
  view.SetSource(&lines);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  view.activateWindow();
  view.setFocus();
  // The test is about the focused control, so it waits for the focus before clicking.
  ASSERT_TRUE(QTest::qWaitFor([&] { return view.hasFocus(); }, 2000));
  QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, view.Screen()[0].Rect.center());
  ASSERT_TRUE(view.IsSelected(0));
  const QImage image = view.viewport()->grab().toImage();
  bool cyan = false;
  for (int x = 0; x < image.width() && !cyan; ++x)
    for (int y = 0; y < view.LineHeight() && !cyan; ++y) cyan = image.pixelColor(x, y) == QColor(0, 255, 255);
  EXPECT_TRUE(cyan);
}

TEST(StringsViewTest, GrowingSourceFillsTheViewAndKeepsTheTopInRange) {
  MemoryStrings lines = Numbered(2);
  ShownView shown(lines);
  TStringsView& view = shown.view;
  // Two lines leave part of the view empty.
  EXPECT_FALSE(view.VisibleLinesFill());
  for (int i = 2; i < 50; ++i) lines.lines_.push_back("more " + std::to_string(i));
  // ItemsChanged re-reads the count, and the new lines show without a new SetSource.
  view.ItemsChanged();
  EXPECT_TRUE(view.VisibleLinesFill());
  EXPECT_EQ(view.Screen()[2].Lines[0], QStringLiteral("more 2"));
  view.SetTopIndex(45);
  lines.lines_.resize(10);
  view.ItemsChanged();
  // After the shrink to 10 lines, a top of 45 is out of range, and it is pulled back to the last
  // line, 9.
  EXPECT_EQ(view.TopIndex(), 9);
}

}  // namespace
}  // namespace korvane::gui
