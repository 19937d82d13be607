// The column of buttons beside a dialog's list ("&Add...", "&Remove", ...).
#pragma once

#include <QBoxLayout>
#include <QPushButton>
#include <QString>

namespace korvane::gui {

// Adds a button to the column. Enter in the list does not press it: the
// list or the dialog's own default button answers Enter.
inline QPushButton* AddSideButton(QBoxLayout& column, QWidget* parent, const char* caption) {
  auto* button = new QPushButton(QString::fromLatin1(caption), parent);
  button->setAutoDefault(false);
  column.addWidget(button);
  return button;
}

}  // namespace korvane::gui
