// The About box: a spinning cube, the program's mark and name, the version and
// the date the program file was built.
#pragma once

#include <QDialog>

namespace korvane::gui {

// "Version 2.2".
QString VersionText();
// The date of the program file, in the system's short date format.
QString BuildDateText();

class TSpinningCube;

class TAboutBox : public QDialog {
  Q_OBJECT

 public:
  explicit TAboutBox(QWidget* parent = nullptr);

  TSpinningCube* Cube() const { return cube_; }

 private:
  TSpinningCube* cube_ = nullptr;
};

}  // namespace korvane::gui
