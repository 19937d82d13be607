// The About box's spinning cube.
#include "gui/app/spinning_cube.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace korvane::gui {

namespace {

constexpr int kTickMilliseconds = 40;
constexpr double kDegreesPerTick = 3;
// The viewer's distance from the cube's centre, in cube half-widths.
constexpr double kViewDistance = 4;

struct Vec {
  double x, y, z;
};

// Turns the point about the y axis by ay first, then about the x axis by ax; both angles are in
// radians.
Vec Rotate(Vec v, double ax, double ay) {
  const double cy = std::cos(ay), sy = std::sin(ay);
  v = {v.x * cy + v.z * sy, v.y, -v.x * sy + v.z * cy};
  const double cx = std::cos(ax), sx = std::sin(ax);
  return {v.x, v.y * cx - v.z * sx, v.y * sx + v.z * cx};
}

}  // namespace

TSpinningCube::TSpinningCube(QWidget* parent) : QWidget(parent) {
  timer_.setInterval(kTickMilliseconds);
  connect(&timer_, &QTimer::timeout, this, [this] {
    angle_ += kDegreesPerTick;
    update();
  });
}

void TSpinningCube::showEvent(QShowEvent* event) {
  timer_.start();
  QWidget::showEvent(event);
}

void TSpinningCube::hideEvent(QHideEvent* event) {
  timer_.stop();
  QWidget::hideEvent(event);
}

void TSpinningCube::paintEvent(QPaintEvent*) {
  static constexpr std::array<Vec, 8> kCorners = {{{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                                                   {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}}};
  // Corners of each face, counter-clockwise seen from outside, and its colour.
  struct Face {
    std::array<int, 4> corners;
    QColor color;
  };
  static const std::array<Face, 6> kFaces = {{{{0, 3, 2, 1}, QColor(200, 40, 40)},
                                              {{4, 5, 6, 7}, QColor(40, 160, 60)},
                                              {{0, 1, 5, 4}, QColor(40, 80, 200)},
                                              {{2, 3, 7, 6}, QColor(220, 180, 30)},
                                              {{1, 2, 6, 5}, QColor(150, 60, 180)},
                                              {{0, 4, 7, 3}, QColor(30, 170, 190)}}};
  const double radians = angle_ * std::numbers::pi / 180;
  std::array<Vec, 8> turned{};
  for (std::size_t i = 0; i < kCorners.size(); ++i)
    turned[i] = Rotate(kCorners[i], radians * 0.7, radians);

  // The scale is 90% of the shorter side; with the 120 by 120 size hint it is 108.
  const double scale = std::min(width(), height()) * 0.9;
  const QPointF centre(width() / 2.0, height() / 2.0);
  const auto project = [&](const Vec& v) {
    // This is a perspective projection, so nearer corners (larger z) spread further from the
    // centre. With scale 108, a corner at z = 0 gets f = 118.8 / 4 = 29.7 pixels per unit. Rotated
    // corners stay within √3 ≈ 1.73 of the centre, so the divisor stays between about 2.27 and
    // 5.73 and never reaches zero. y is negated because screen y grows downwards.
    const double f = scale * 1.1 / (kViewDistance - v.z);
    return QPointF(centre.x() + v.x * f, centre.y() - v.y * f);
  };

  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // Light from the viewer's upper left.
  const Vec light{-0.4, 0.5, 0.77};
  for (const Face& face : kFaces) {
    const Vec& a = turned[static_cast<std::size_t>(face.corners[0])];
    const Vec& b = turned[static_cast<std::size_t>(face.corners[1])];
    const Vec& c = turned[static_cast<std::size_t>(face.corners[2])];
    const Vec u{b.x - a.x, b.y - a.y, b.z - a.z}, w{c.x - a.x, c.y - a.y, c.z - a.z};
    // The cross product of two edges of a face listed counter-clockwise from outside points
    // outwards. For the +z face, u = (2,0,0) and w = (2,2,0) give (0,0,4).
    Vec n{u.y * w.z - u.z * w.y, u.z * w.x - u.x * w.z, u.x * w.y - u.y * w.x};
    const double length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    n = {n.x / length, n.y / length, n.z / length};
    // The viewer looks along -z from z = kViewDistance: a face is seen when
    // its normal points towards the viewer.
    const Vec toViewer{-a.x, -a.y, kViewDistance - a.z};
    // Faces turned away from the viewer are skipped. On a convex cube the faces that remain never
    // overlap, so they need no depth sorting.
    if (n.x * toViewer.x + n.y * toViewer.y + n.z * toViewer.z <= 0) continue;
    // A face turned from the light keeps 35% of its colour. The light vector has a length of about
    // 1, so a face pointing straight at it gets its full colour.
    const double shade = 0.35 + 0.65 * std::max(0.0, n.x * light.x + n.y * light.y + n.z * light.z);
    QPolygonF polygon;
    for (int corner : face.corners) polygon << project(turned[static_cast<std::size_t>(corner)]);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(QColor::fromRgbF(face.color.redF() * shade, face.color.greenF() * shade,
                                      face.color.blueF() * shade));
    painter.drawPolygon(polygon);
  }
}

}  // namespace korvane::gui
