// The program's icon: drawn from its own picture (not Qt's logo) and shown by
// the main window, its child windows and the About box.
#include "gui/app/program_icon.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "gui/app/about_box.h"
#include "gui_test_support.h"

namespace korvane::gui {
namespace {

QImage At16(const QIcon& icon) { return icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32); }

TEST(ProgramIconTest, IsTheMarkAtSmallSizes) {
  const QIcon icon = ProgramIcon();
  ASSERT_FALSE(icon.isNull()) << "the picture was not built into the program";
  const QImage small = At16(icon);
  ASSERT_EQ(small.size(), QSize(16, 16));
  // The middle of the middle line is a keyword: amber on the blue tile.
  const QColor keyword = small.pixelColor(8, 8);
  EXPECT_GT(keyword.red(), 200);
  EXPECT_LT(keyword.blue(), 80);
  const QColor tile = small.pixelColor(1, 8);
  EXPECT_GT(tile.blue(), tile.red());
  // Each size is drawn, not scaled from a neighbour.
  EXPECT_TRUE(icon.availableSizes().contains(QSize(16, 16)));
  EXPECT_TRUE(icon.availableSizes().contains(QSize(256, 256)));
}

TEST(ProgramIconTest, FrameChildrenAndAboutBoxShowIt) {
  test::FrameFixture f;
  const QImage mark = At16(ProgramIcon());
  EXPECT_EQ(At16(f.frame.windowIcon()), mark);
  f.LoadText("a.txt", "one two three\n");
  f.frame.ShowText(0);
  ASSERT_FALSE(f.frame.MdiArea()->subWindowList().isEmpty());
  EXPECT_EQ(At16(f.frame.MdiArea()->subWindowList().front()->windowIcon()), mark);

  TAboutBox box;
  EXPECT_EQ(At16(box.windowIcon()), mark);
  const auto* shown = box.findChild<QLabel*>(QStringLiteral("ProgramMark"));
  ASSERT_NE(shown, nullptr);
  EXPECT_FALSE(shown->pixmap().isNull());
}

}  // namespace
}  // namespace korvane::gui
