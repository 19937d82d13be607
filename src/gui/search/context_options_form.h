// TContextOptionsForm ("Context Options"): the unit of a concordance line's
// context and its size, for the concordance window and the batch search.
#pragma once

#include <QDialog>

#include "corpus/context_settings.h"

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace korvane {
class ProgramState;
}

namespace korvane::gui {

class TContextOptionsForm : public QDialog {
  Q_OBJECT

 public:
  explicit TContextOptionsForm(ProgramState& state, QWidget* parent = nullptr);

  // Shows settings; on OK stores the chosen unit and its size in them.
  bool Execute(ContextSettings& settings);

  QComboBox* TypeBox = nullptr;
  QLabel* SizeLabel = nullptr;
  QSpinBox* SizeEdit = nullptr;
  QPushButton* OptionsButton = nullptr;

 private:
  void TypeChanged(int type);

  ProgramState& state_;
  ContextSettings settings_;
};

}  // namespace korvane::gui
