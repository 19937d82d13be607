// TFreqConfigDlg: the "Frequency and Collocation Options" dialog. It shows
// the frequency settings, lets the numeric fields take digits only, clamps
// them to their ranges on OK, and hands the result to the core
// (ConfirmFreqOptions), which decides what must be discarded; the dialog
// returns that decision so that the main window can close and update its
// windows. "&Edit..." opens the stop-list editor with the dialog's case
// choice in force.
//
// User-interface thread.
#pragma once

#include <QDialog>

#include <functional>

#include "frequency/frequency_settings.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace korvane {
class ProgramState;
}

namespace korvane::gui {

class TUpDown;

class TFreqConfigDlg : public QDialog {
  Q_OBJECT

 public:
  // editStopList opens the stop-list editor (modal); the frequency option
  // IgnoreCase holds the dialog's case choice while it runs.
  TFreqConfigDlg(ProgramState& state, std::function<void()> editStopList, QWidget* parent = nullptr);

  // Shows the settings in force, runs the dialog, and on OK confirms the
  // options. Returns whether OK was chosen; effect receives what the windows
  // must do.
  bool Execute(TFreqOptionsEffect& effect);

  QLineEdit* MinFreqEdit = nullptr;
  TUpDown* MinFreqUpDown = nullptr;
  QLabel* MaxFreqLabel = nullptr;
  QLineEdit* MaxFreqEdit = nullptr;
  TUpDown* MaxFreqUpDown = nullptr;
  QLineEdit* MaxLinesEdit = nullptr;
  QComboBox* CollocSpanCombo = nullptr;
  QLineEdit* HighlightFirstEdit = nullptr;
  TUpDown* HighlightFirstUpDown = nullptr;
  QCheckBox* IgnoreCaseBox = nullptr;
  QCheckBox* TagsBox = nullptr;
  QRadioButton* CountAllButton = nullptr;
  QRadioButton* ContentWordsButton = nullptr;
  QPushButton* EditButton = nullptr;
  QPushButton* OKButton = nullptr;
  QPushButton* CancelButton = nullptr;

 private:
  void ShowSettings();
  // The settings the fields give, after clamping them.
  TFreqSettings ReadFields();
  void EditStopList();

  ProgramState& state_;
  std::function<void()> editStopList_;
  bool stopListEdited_ = false;
};

}  // namespace korvane::gui
