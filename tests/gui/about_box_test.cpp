// The About box: product name, version and build date, and a cube that
// turns only while the box is shown.
#include "gui/app/about_box.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include "gui/app/spinning_cube.h"

namespace korvane::gui {
namespace {

TEST(AboutBoxTest, ShowsNameVersionAndBuildDate) {
  TAboutBox box;
  QStringList texts;
  for (const QLabel* label : box.findChildren<QLabel*>()) texts << label->text();
  EXPECT_TRUE(texts.contains(QStringLiteral("Korvane")));
  EXPECT_TRUE(texts.contains(QStringLiteral("Version 2.2")));
  EXPECT_TRUE(texts.contains(QStringLiteral("Built ") + BuildDateText()));
  EXPECT_FALSE(BuildDateText().isEmpty());
}

TEST(AboutBoxTest, CubeTurnsWhileShownAndStopsWhenHidden) {
  TAboutBox box;
  TSpinningCube* cube = box.Cube();
  EXPECT_FALSE(cube->IsTurning());
  box.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
  EXPECT_TRUE(cube->IsTurning());
  const double start = cube->Angle();
  for (int wait = 0; wait < 100 && cube->Angle() <= start; ++wait) QTest::qWait(20);
  EXPECT_GT(cube->Angle(), start);
  box.hide();
  EXPECT_FALSE(cube->IsTurning());
  const double stopped = cube->Angle();
  QTest::qWait(150);
  EXPECT_EQ(cube->Angle(), stopped);
  // A rendered frame shows the cube: some pixels are neither the
  // background nor black.
  box.show();
  const QImage frame = cube->grab().toImage();
  int coloured = 0;
  for (int y = 0; y < frame.height(); y += 4)
    for (int x = 0; x < frame.width(); x += 4) {
      const QColor c = frame.pixelColor(x, y);
      coloured += c.saturation() > 60;
    }
  EXPECT_GT(coloured, 20);
}

}  // namespace
}  // namespace korvane::gui
