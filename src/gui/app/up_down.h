// TUpDown: a pair of arrow buttons tied to a numeric edit. It keeps a
// position within its range and writes it into the edit when an arrow (or
// the Up and Down keys in the edit) moves it; what is typed into the edit is
// read only when the owner validates it (ValidateEdit). The edit takes only
// digits and Backspace; any other character is dropped with a beep.
#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace korvane::gui {

class TUpDown : public QWidget {
  Q_OBJECT

 public:
  // edit: the associated edit, limited to maxLength characters.
  TUpDown(QLineEdit* edit, int minimum, int maximum, int maxLength, QWidget* parent = nullptr);

  int Position() const { return position_; }
  int Minimum() const { return minimum_; }
  int Maximum() const { return maximum_; }
  // Clamps position to the range and shows it in the edit.
  void SetPosition(int position);
  void SetRange(int minimum, int maximum);
  // The edit's number clamped to the range, or the position when the text is
  // not a number; it becomes the position and is written back.
  int ValidateEdit();

 signals:
  void PositionChanged(int position);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLineEdit* edit_;
  int minimum_;
  int maximum_;
  int position_;
};

// Drops every typed character but digits and Backspace from edit, with a
// beep; edit holds at most maxLength characters.
void AcceptDigitsOnly(QLineEdit* edit, int maxLength);

}  // namespace korvane::gui
