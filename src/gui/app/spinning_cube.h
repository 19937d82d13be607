// TSpinningCube: the About box's animation, a shaded cube turning about two
// axes. The program draws it itself: the eight corners are rotated,
// projected with perspective, and the faces that look towards the viewer
// are filled with a shade that follows how squarely they face the light. A
// timer turns it only while the widget is shown.
#pragma once

#include <QTimer>
#include <QWidget>

namespace korvane::gui {

class TSpinningCube : public QWidget {
  Q_OBJECT

 public:
  explicit TSpinningCube(QWidget* parent = nullptr);

  // The angle turned so far, in degrees; advances with every tick.
  double Angle() const { return angle_; }
  bool IsTurning() const { return timer_.isActive(); }
  QSize sizeHint() const override { return {120, 120}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  QTimer timer_;
  double angle_ = 0;
};

}  // namespace korvane::gui
