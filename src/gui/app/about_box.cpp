// The About box.
#include "gui/app/about_box.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

#include "base/host.h"
#include "base/version.h"
#include "gui/app/program_icon.h"
#include "gui/app/spinning_cube.h"

namespace korvane::gui {
namespace {

// The program's mark beside its name, in pixels.
constexpr int kMarkSize = 48;

}  // namespace

// The product version bytes are read as Latin-1 and placed after "Version ".
QString VersionText() { return QStringLiteral("Version ") + QString::fromLatin1(kProductVersion); }

QString BuildDateText() {
  // The date is the last-modified time of the running program file, not a value stored at build
  // time, so copying or touching the file changes what is shown.
  const QFileInfo program(QCoreApplication::applicationFilePath());
  return QLocale::system().toString(program.lastModified().date(), QLocale::ShortFormat);
}

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("About Korvane"));
  const QIcon icon = ProgramIcon();
  setWindowIcon(icon);
  auto* layout = new QVBoxLayout(this);
  cube_ = new TSpinningCube(this);
  // Fixed to its size hint so that the vertical layout neither stretches nor squeezes the cube.
  cube_->setFixedSize(cube_->sizeHint());
  auto* name = new QLabel(QString::fromLatin1(kProductName), this);
  QFont big = name->font();
  big.setPointSize(big.pointSize() * 2);
  big.setBold(true);
  name->setFont(big);
  auto* mark = new QLabel(this);
  mark->setObjectName(QStringLiteral("ProgramMark"));
  mark->setPixmap(icon.pixmap(kMarkSize, kMarkSize));
  auto* title = new QHBoxLayout;
  // Stretches on both sides keep the mark and the name together in the middle of the row.
  title->addStretch();
  title->addWidget(mark);
  title->addWidget(name);
  title->addStretch();
  auto* tagline = new QLabel(QStringLiteral("A concordancer for corpus linguistics"), this);
  auto* version = new QLabel(VersionText(), this);
  auto* built = new QLabel(QStringLiteral("Built ") + BuildDateText(), this);
  for (QLabel* label : {tagline, version, built}) label->setAlignment(Qt::AlignCenter);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(cube_, 0, Qt::AlignHCenter);
  layout->addLayout(title);
  // The casts give the initializer list one element type, since the labels and the button box
  // differ in type.
  for (QWidget* w : {static_cast<QWidget*>(tagline), static_cast<QWidget*>(version), static_cast<QWidget*>(built),
                     static_cast<QWidget*>(buttons)})
    layout->addWidget(w);
  // The dialog takes its layout's size hint and cannot be resized by the user.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace korvane::gui
