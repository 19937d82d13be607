// The arrow pair of a numeric edit, and the digits-only key filter.
#include "gui/app/up_down.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace korvane::gui {
namespace {

// Drops characters other than digits and Backspace from the edits it watches.
class DigitsOnlyFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  // Only key presses are judged; returning true swallows the key, and false lets the edit have it.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    // Keys without a character (arrows, Home, Tab) and shortcuts pass.
    if (text.isEmpty() || key->modifiers().testFlag(Qt::ControlModifier)) return false;
    const QChar c = text.front();
    // isDigit also accepts digits of other scripts, so the < 128 test keeps only ASCII 0 to 9.
    if (c.isDigit() && c.unicode() < 128) return false;
    // Backspace and the keys below carry control characters as their text, so without these tests
    // they would be refused with a beep.
    if (key->key() == Qt::Key_Backspace) return false;
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Escape ||
        key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
      return false;
    QApplication::beep();
    return true;
  }
};

}  // namespace

void AcceptDigitsOnly(QLineEdit* edit, int maxLength) {
  edit->setMaxLength(maxLength);
  // The filter is a child of the edit and is destroyed with it.
  edit->installEventFilter(new DigitsOnlyFilter(edit));
}

TUpDown::TUpDown(QLineEdit* edit, int minimum, int maximum, int maxLength, QWidget* parent)
    : QWidget(parent), edit_(edit), minimum_(minimum), maximum_(maximum), position_(minimum) {
  AcceptDigitsOnly(edit, maxLength);
  edit->installEventFilter(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* up = new QToolButton(this);
  auto* down = new QToolButton(this);
  up->setArrowType(Qt::UpArrow);
  down->setArrowType(Qt::DownArrow);
  for (QToolButton* button : {up, down}) {
    // The arrows take no focus, so the keyboard stays in the edit; auto-repeat keeps stepping
    // while an arrow is held.
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRepeat(true);
    button->setFixedSize(16, 11);
    layout->addWidget(button);
  }
  // ValidateEdit runs first, so a typed number is the base: with position 3 and 7 typed, Up gives
  // 8.
  connect(up, &QToolButton::clicked, this, [this] { SetPosition(ValidateEdit() + 1); });
  connect(down, &QToolButton::clicked, this, [this] { SetPosition(ValidateEdit() - 1); });
}

void TUpDown::SetPosition(int position) {
  // For example, with a range of 1 to 10, a position of 25 is stored as 10. PositionChanged is
  // emitted even when the value did not change.
  position_ = std::clamp(position, minimum_, maximum_);
  edit_->setText(QString::number(position_));
  emit PositionChanged(position_);
}

void TUpDown::SetRange(int minimum, int maximum) {
  minimum_ = minimum;
  maximum_ = maximum;
  // Re-clamps the current position into the new range and writes it to the edit.
  SetPosition(position_);
}

int TUpDown::ValidateEdit() {
  bool ok = false;
  // toInt fails on empty text or on a number out of int range, and then the old position is kept.
  const int typed = edit_->text().toInt(&ok);
  SetPosition(ok ? typed : position_);
  return position_;
}

bool TUpDown::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edit_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
      SetPosition(ValidateEdit() + (key == Qt::Key_Up ? 1 : -1));
      // The key is consumed, so the edit does not act on Up or Down itself. Qt calls the filter
      // installed last first, so this filter sees the key before the digits filter does.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace korvane::gui
