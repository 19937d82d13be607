// Korvane's icon, rendered from its scalable picture.
#include "gui/app/program_icon.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace korvane::gui {
namespace {

// The resource path of the picture (data/icons/korvane.svg).
constexpr char kIconResource[] = ":/icons/korvane.svg";
// The sizes themes and window frames use; each is drawn from the picture
// rather than scaled from another, so small sizes stay sharp.
constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

}  // namespace

QIcon ProgramIcon() {
  QSvgRenderer renderer(QString::fromLatin1(kIconResource));
  QIcon icon;
  if (!renderer.isValid()) return icon;
  for (const int size : kIconSizes) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    icon.addPixmap(QPixmap::fromImage(image));
  }
  return icon;
}

}  // namespace korvane::gui
